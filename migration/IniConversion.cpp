/*
 * Carries old settings files into TIniFile. decode picks UTF-8 or CP949 for the whole file, and
 * convert walks its lines, tracking the current section and writing each key=value pair under it.
 */
#include "IniConversion.h"

#include "Cp949.h"
#include "IniFile.h"

#include <QFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

QString IniConversion::decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // One invalid sequence anywhere sends the whole file to CP949; plain ASCII text decodes the
    // same either way.
    if (!utf8.hasError())
        return text;
    return Cp949::decode(bytes);
}

int IniConversion::convert(const QString& oldFile, TIniFile& into)
{
    QFile file(oldFile);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = decode(file.readAll());
    QString section;
    int written = 0;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        // Trimming also drops the \r at the end of CRLF lines.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (section.isEmpty() || eq <= 0)
            continue; // a key outside any section means nothing to either program
        // The split is at the first =, so a value may itself contain =. When a write fails, the
        // keys already written stay in into.
        if (!into.writeString(section, line.left(eq).trimmed(), line.mid(eq + 1).trimmed()))
            return -1;
        ++written;
    }
    return written;
}

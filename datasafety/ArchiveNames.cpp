/*
 * Reduces an archive entry name to a plain file name, stopping at the first problem found, so the
 * order of checks decides which problem is reported. The order is control characters, then
 * absolute and drive forms, then any ".." step, then the last step's own characters and device
 * names. printable uses the same control test, so a message marks exactly the characters that were
 * refused.
 */
#include "ArchiveNames.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

bool isControl(QChar c)
{
    // Catches C0 controls, DEL and any other character Unicode classes as a control.
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control;
}

bool isReservedDevice(const QString& name)
{
    static const QRegularExpression device(u"^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\\..*)?$"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

} // namespace

ArchiveNames::Result ArchiveNames::plainName(const QString& entryName)
{
    if (entryName.isEmpty())
        return {{}, Problem::Empty};
    for (const QChar c : entryName) {
        if (isControl(c))
            return {{}, Problem::BadCharacter};
    }
    if (entryName.startsWith(u'/') || entryName.startsWith(u'\\'))
        return {{}, Problem::Absolute};
    // A letter followed by a colon, as in "C:x", counts as a drive even with no separator after
    // it.
    if (entryName.size() >= 2 && entryName.at(1) == u':' && entryName.at(0).isLetter())
        return {{}, Problem::Drive};

    // Both separators count: an archive made on Windows may use either.
    static const QRegularExpression separators(u"[/\\\\]"_s);
    const QStringList steps = entryName.split(separators);
    for (const QString& step : steps) {
        if (step == u".."_s)
            return {{}, Problem::Parent};
    }
    // The name is not empty here, so split gives at least one step; "x/" gives an empty last step
    // and is reported as a folder.
    const QString plain = steps.last();
    if (plain.isEmpty() || plain == u"."_s)
        return {{}, Problem::Folder};
    static const QString forbidden = u"<>:\"|?*"_s;
    for (const QChar c : plain) {
        if (forbidden.contains(c))
            return {{}, Problem::BadCharacter};
    }
    // Windows drops a trailing dot or blank, so "x.db." would land on "x.db".
    if (plain.endsWith(u'.') || plain.endsWith(u' '))
        return {{}, Problem::BadCharacter};
    // Matches a device name alone or with any extension, as in "com1.db"; "COM10" does not match,
    // because only one digit may follow COM.
    if (isReservedDevice(plain))
        return {{}, Problem::Reserved};
    return {plain, Problem::None};
}

QString ArchiveNames::printable(const QString& entryName)
{
    QString text = entryName;
    for (QChar& c : text) {
        if (isControl(c))
            c = u'?';
    }
    return text;
}

/*
 * Wraps a SimpleIni document behind TIniFile: the constructor loads the file once into memory,
 * reads answer from that copy, and each write changes the copy and then saves the whole document
 * through QSaveFile. A file that is too large, holds NUL bytes or is not valid UTF-8 loads as
 * empty. Reads then give their defaults, and the first write replaces it with only the keys
 * written since.
 */
#include "IniFile.h"

#include "SaveFileCommit.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

// Sections, keys and values are UTF-8 bytes that Qt converts; SimpleIni needs no converter of its own.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <list>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;

struct TIniFile::Impl
{
    // With multiKey off a key holds one value, so a later write replaces it rather than adding
    // another.
    CSimpleIniA ini{/*isUtf8*/ true, /*multiKey*/ false, /*multiLine*/ false};
};

namespace {
std::string utf8(const QString& s)
{
    return s.toStdString();
}

// The file's bytes when they can be settings text; nullopt when the file is there and damaged.
std::optional<QByteArray> settingsText(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    // Read no further than the limit: a huge file is not taken into memory whole.
    const QByteArray data = f.read(TIniFile::MaxBytes + 1);
    // Reading one byte past the limit is what tells a file of exactly MaxBytes from a larger one.
    if (data.size() > TIniFile::MaxBytes || data.contains('\0'))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoded text is discarded; decoding only checks that the bytes are UTF-8.
    [[maybe_unused]] const QString text = decoder.decode(data);
    if (decoder.hasError())
        return std::nullopt;
    return data;
}
} // namespace

TIniFile::TIniFile(QString fileName) : m_fileName(std::move(fileName)), d(std::make_unique<Impl>())
{
    if (const std::optional<QByteArray> data = settingsText(m_fileName); data && !data->isEmpty())
        d->ini.LoadData(data->constData(), size_t(data->size()));
}

bool TIniFile::isDamaged(const QString& fileName)
{
    return !settingsText(fileName).has_value();
}

TIniFile::~TIniFile() = default;

QString TIniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const char* v = d->ini.GetValue(utf8(section).c_str(), utf8(key).c_str(), nullptr);
    return v ? QString::fromUtf8(v) : defaultValue;
}

int TIniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    // Blanks around the number are allowed; any other text, or a missing key, gives the default.
    const int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

bool TIniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    const QString v = readString(section, key).trimmed();
    if (v.isEmpty())
        return defaultValue;
    // Only 0 and false in any case read as false; any other text, yes or no alike, reads as true.
    return v != u"0"_s && v.compare(u"false"_s, Qt::CaseInsensitive) != 0;
}

bool TIniFile::sectionExists(const QString& section) const
{
    return d->ini.GetSection(utf8(section).c_str()) != nullptr;
}

bool TIniFile::valueExists(const QString& section, const QString& key) const
{
    return d->ini.GetValue(utf8(section).c_str(), utf8(key).c_str(), nullptr) != nullptr;
}

QStringList TIniFile::sectionKeys(const QString& section) const
{
    CSimpleIniA::TNamesDepend keys;
    d->ini.GetAllKeys(utf8(section).c_str(), keys);
    // Sorted by load order, keys come out in the order they were read or added.
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList out;
    for (const auto& k : keys)
        out << QString::fromUtf8(k.pItem);
    return out;
}

QStringList TIniFile::sections() const
{
    CSimpleIniA::TNamesDepend names;
    d->ini.GetAllSections(names);
    names.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList out;
    for (const auto& n : names)
        out << QString::fromUtf8(n.pItem);
    return out;
}

bool TIniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    d->ini.SetValue(utf8(section).c_str(), utf8(key).c_str(), utf8(value).c_str());
    // Saving after every write means a caller changing several keys writes the file once per key.
    return save();
}

bool TIniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool TIniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? u"1"_s : u"0"_s);
}

bool TIniFile::eraseSection(const QString& section)
{
    d->ini.Delete(utf8(section).c_str(), nullptr);
    return save();
}

bool TIniFile::save()
{
    std::string out;
    if (d->ini.Save(out) < 0)
        return false;
    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels the QSaveFile, so the old file is not replaced by a partial one.
    if (f.write(out.data(), qint64(out.size())) != qint64(out.size()))
        f.cancelWriting();
    return CommitWhole(f);
}

#include "IniFile.h"

#include <QFile>
#include <QSaveFile>

// Sections, keys and values are UTF-8 bytes that Qt converts; SimpleIni needs no converter of its own.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <list>
#include <string>

using namespace Qt::StringLiterals;

struct TIniFile::Impl
{
    CSimpleIniA ini{/*isUtf8*/ true, /*multiKey*/ false, /*multiLine*/ false};
};

namespace {
std::string utf8(const QString& s)
{
    return s.toStdString();
}
} // namespace

TIniFile::TIniFile(QString fileName) : m_fileName(std::move(fileName)), d(std::make_unique<Impl>())
{
    QFile f(m_fileName);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray data = f.readAll();
        d->ini.LoadData(data.constData(), size_t(data.size()));
    }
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
    const int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

bool TIniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    const QString v = readString(section, key).trimmed();
    if (v.isEmpty())
        return defaultValue;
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
    f.write(out.data(), qint64(out.size()));
    return f.commit();
}

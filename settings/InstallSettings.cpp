/*
 * Serves installation-wide values from the install ini file beside the program, falling back key
 * by key to shipped defaults. Every public getter goes through read(). All of them trim the result
 * except the master password and the seller details.
 */
#include "InstallSettings.h"

#include "IniFile.h"
#include "ProgramFolder.h"

using namespace Qt::StringLiterals;

namespace {

// What the shipped Install.ini holds; a missing file or key falls back to these.
QString builtIn(const QString& section, const QString& key)
{
    // Only the master password, the sound path and the four seller keys have shipped values. Every
    // other key, such as the time and download servers, the CA file and the public key, gives an
    // empty string.
    if (section == u"Operators"_s && key == u"MasterPassword"_s)
        return u"1234"_s;
    if (section == u"Download"_s && key == u"SoundPath"_s)
        return u"/sound"_s;
    if (section == u"SalesInfo"_s) {
        if (key == u"Home"_s)
            return u"https://www.drivana.example"_s;
        if (key == u"Email"_s)
            return u"support@drivana.example"_s;
        if (key == u"Name"_s)
            return u"드리바나"_s;
        if (key == u"Tel"_s)
            return u"1588-0000"_s;
    }
    return {};
}

QString read(const QString& section, const QString& key)
{
    const TIniFile ini(ProgramFolder::file(InstallSettings::FileName));
    // A key that exists but is empty returns empty and does not fall back; only a missing key
    // takes the shipped value.
    return ini.valueExists(section, key) ? ini.readString(section, key) : builtIn(section, key);
}

} // namespace

QString InstallSettings::masterPassword()
{
    return read(u"Operators"_s, u"MasterPassword"_s);
}

QString InstallSettings::timeServer()
{
    return read(u"Time"_s, u"Server"_s).trimmed();
}

QString InstallSettings::saleInfoDefault(const QString& key)
{
    return read(u"SalesInfo"_s, key);
}

QString InstallSettings::downloadServer()
{
    return read(u"Download"_s, u"Server"_s).trimmed();
}

QString InstallSettings::soundPath()
{
    return read(u"Download"_s, u"SoundPath"_s).trimmed();
}

QString InstallSettings::caFile()
{
    return read(u"Download"_s, u"CaFile"_s).trimmed();
}

QString InstallSettings::publicKey()
{
    return read(u"Download"_s, u"PublicKey"_s).trimmed();
}

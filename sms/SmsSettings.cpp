/*
 * Reads the text message values from the [Sms] section of Install.ini, one value per call: each
 * getter opens the file again and falls back to its default when the key is absent or empty. The
 * gateway key is handed out only while neither group nor others may read the file.
 */
#include "SmsSettings.h"

#include "IniFile.h"
#include "ProgramFolder.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

const QString Section = u"Sms"_s;

QString installIni()
{
    // The same file the other installation values come from.
    return ProgramFolder::file(u"Install.ini"_s);
}

// A key that exists but is blank gives an empty string, not the default, so the getters below test
// isEmpty themselves.
QString read(const QString& key, const QString& defaultValue = {})
{
    const TIniFile ini(installIni());
    return ini.valueExists(Section, key) ? ini.readString(Section, key).trimmed() : defaultValue;
}

} // namespace

SmsSettings::Provider SmsSettings::provider()
{
    // Any value other than "gateway" in any letter case, an absent key included, selects the
    // library.
    return read(u"Provider"_s).compare(u"gateway"_s, Qt::CaseInsensitive) == 0 ? Provider::Gateway
                                                                               : Provider::Library;
}

QString SmsSettings::suremLibrary()
{
    const QString name = read(u"SuremLibrary"_s);
    return name.isEmpty() ? u"libsurem.so"_s : name;
}

QString SmsSettings::xroshotLibrary()
{
    const QString name = read(u"XroshotLibrary"_s);
    return name.isEmpty() ? u"libx_msggate_r.so"_s : name;
}

QString SmsSettings::partnerCode()
{
    const QString code = read(u"PartnerCode"_s);
    return code.isEmpty() ? u"QD-R4M-KT"_s : code;
}

QString SmsSettings::siteAddress()
{
    return read(u"SiteAddress"_s);
}

QString SmsSettings::xroshotDomain()
{
    return read(u"XroshotDomain"_s);
}

QString SmsSettings::xroshotPartnerCode()
{
    const QString code = read(u"XroshotPartnerCode"_s);
    return code.isEmpty() ? u"57128841"_s : code;
}

QString SmsSettings::xroshotSite()
{
    return read(u"XroshotSite"_s);
}

QString SmsSettings::gatewayUrl()
{
    return read(u"GatewayUrl"_s);
}

QString SmsSettings::gatewayUser()
{
    return read(u"GatewayUser"_s);
}

bool SmsSettings::gatewayKeyExposed()
{
    const QFile::Permissions others = QFile::ReadGroup | QFile::ReadOther;
    // All three must hold: the file exists, group or others may read it, and a key is set; a
    // missing file never counts as exposed.
    return QFile::exists(installIni()) && (QFile::permissions(installIni()) & others) &&
           !read(u"GatewayKey"_s).isEmpty();
}

QString SmsSettings::gatewayKey()
{
    return gatewayKeyExposed() ? QString() : read(u"GatewayKey"_s);
}

QString SmsSettings::gatewaySender()
{
    return read(u"GatewaySender"_s);
}

bool SmsSettings::gatewayTestMode()
{
    // Only the exact text "1" turns test mode on.
    return read(u"GatewayTestMode"_s) == u"1"_s;
}

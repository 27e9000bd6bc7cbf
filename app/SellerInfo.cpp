#include "SellerInfo.h"

#include "IniFile.h"
#include "ProgramFolder.h"

using namespace Qt::StringLiterals;

SellerInfo SellerInfo::builtIn()
{
    // An installation without SaleInfo.ini names the program's own maker and no outside address.
    return {QString(), QString(), u"드리바나"_s, QString()};
}

SellerInfo SellerInfo::read()
{
    const SellerInfo defaults = builtIn();
    TIniFile ini(ProgramFolder::file(u"SaleInfo.ini"_s));
    const QString section = u"SalesInfo"_s;
    return {ini.readString(section, u"Home"_s, defaults.home),
            ini.readString(section, u"Email"_s, defaults.email),
            ini.readString(section, u"Name"_s, defaults.name),
            ini.readString(section, u"Tel"_s, defaults.tel)};
}

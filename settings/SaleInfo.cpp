/*
 * Builds the seller's contact details from SaleInfo.ini. Each key missing there is taken from the
 * installation settings, which in turn fall back to the shipped values; the braces fill home,
 * email, name and tel in declaration order.
 */
#include "SaleInfo.h"

#include "IniFile.h"
#include "InstallSettings.h"
#include "ProgramFolder.h"

using namespace Qt::StringLiterals;

SaleInfo SaleInfo::read()
{
    const TIniFile ini(ProgramFolder::file(u"SaleInfo.ini"_s));
    const auto value = [&ini](const QString& key) {
        return ini.valueExists(u"SalesInfo"_s, key) ? ini.readString(u"SalesInfo"_s, key)
                                                    : InstallSettings::saleInfoDefault(key);
    };
    return {value(u"Home"_s), value(u"Email"_s), value(u"Name"_s), value(u"Tel"_s)};
}

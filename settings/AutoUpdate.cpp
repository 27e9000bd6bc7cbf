#include "AutoUpdate.h"

#include "IniFile.h"
#include "ProgramFolder.h"

using namespace Qt::StringLiterals;

std::optional<bool> AutoUpdate::read()
{
    const TIniFile ini(ProgramFolder::drivanaIni());
    if (!ini.valueExists(u"UPDATE"_s, u"AUTO"_s))
        return std::nullopt;
    return ini.readString(u"UPDATE"_s, u"AUTO"_s).trimmed() == u"1"_s;
}

void AutoUpdate::write(bool on)
{
    TIniFile ini(ProgramFolder::drivanaIni());
    ini.writeInteger(u"UPDATE"_s, u"AUTO"_s, on ? 1 : 0);
}

/*
 * Reads, writes and settles the automatic update switch in the program's ini file. decide() asks
 * the operator only while the key is missing, then writes the answer, so the question comes up
 * once.
 */
#include "AutoUpdate.h"

#include "Dialogs.h"
#include "IniFile.h"
#include "ProgramFolder.h"

using namespace Qt::StringLiterals;

std::optional<bool> AutoUpdate::read()
{
    const TIniFile ini(ProgramFolder::drivanaIni());
    if (!ini.valueExists(u"UPDATE"_s, u"AUTO"_s))
        return std::nullopt;
    // Only the trimmed text 1 counts as on. A key that is present but empty reads as off, not as
    // undecided.
    return ini.readString(u"UPDATE"_s, u"AUTO"_s).trimmed() == u"1"_s;
}

void AutoUpdate::write(bool on)
{
    TIniFile ini(ProgramFolder::drivanaIni());
    ini.writeInteger(u"UPDATE"_s, u"AUTO"_s, on ? 1 : 0);
}

bool AutoUpdate::decide()
{
    if (const std::optional<bool> on = read())
        return *on;
    const bool on =
        Dialogs::confirm(Dialogs::Kind::Question, u"프로그램 실행시 새로운 버전을\r\n확인하시겠습니까?"_s);
    write(on);
    return on;
}

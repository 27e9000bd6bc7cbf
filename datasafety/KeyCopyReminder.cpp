/*
 * Keeps one yes/no flag in the program's ini file. due reads it with false as the default, and ask
 * writes true only on a Yes, so any other answer asks again next time.
 */
#include "KeyCopyReminder.h"

#include "Dialogs.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "ResidentSeal.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

const QString Section = u"Security"_s;
const QString Key = u"KeyCopyConfirmed"_s;

} // namespace

bool KeyCopyReminder::due()
{
    return !TIniFile(ProgramFolder::drivanaIni()).readBool(Section, Key, false);
}

QString KeyCopyReminder::question()
{
    return u"백업 파일에는 주민번호 암호 키가 들어 있지 않습니다.\r키가 없으면 백업으로 주민번호를 되살릴 수 "
           u"없습니다.\r\r키 파일 : %1\r\r이 키 파일의 사본을 따로 보관하셨습니까?"_s.arg(
               QDir::toNativeSeparators(ResidentSeal::keyFile()));
}

void KeyCopyReminder::ask()
{
    if (!due())
        return;
    if (Dialogs::confirm({Dialogs::Kind::Warning, {}, question(), true}))
        TIniFile(ProgramFolder::drivanaIni()).writeBool(Section, Key, true);
}

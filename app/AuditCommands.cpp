/*
 * Guards the audit trail's commands so only the master may use them, and runs the purge. The purge
 * checks permission, then asks for a date with one year before today proposed, then checks the
 * date's format, then confirms the deletion and finally calls the engine. Every refusal or
 * cancellation along the way answers false.
 */
#include "AuditCommands.h"

#include "AppState.h"
#include "AuditTrail.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"
#include "Operators.h"

using namespace Qt::StringLiterals;

bool AuditCommands::isMaster()
{
    // Both must hold. An operator name that still equals the master's after a log-off does not
    // count while LoggedIn is false.
    return LoggedIn && OperatorName == Operators::MasterName;
}

bool AuditCommands::masterOnly()
{
    if (isMaster())
        return true;
    Dialogs::message(u"사용할 권한이 없습니다.\r\r마스터 관리자만 허용되는 기능입니다."_s);
    return false;
}

bool AuditCommands::purge(TDm& dm)
{
    if (!masterOnly())
        return false;
    // The proposal is written in the same yyyy-MM-dd form that IsValidDateText accepts below, so
    // taking it unchanged passes the check.
    const QString proposed = Clock::today().addYears(-1).toString(u"yyyy-MM-dd"_s);
    const auto answer =
        Dialogs::input(u"감사 기록 정리"_s, u"이 날짜 이전의 감사 기록을 지웁니다."_s, proposed);
    if (!answer)
        return false;
    const QString day = answer->trimmed();
    if (!IsValidDateText(day)) {
        Dialogs::message(u"날짜를 YYYY-MM-DD 형식으로 입력하세요."_s);
        return false;
    }
    if (!Dialogs::confirmDeletion(u"%1 이전의 감사 기록이 삭제됩니다.\r\r삭제할까요?"_s.arg(day)))
        return false;
    try {
        // The date text has already passed IsValidDateText. An EngineError shows its message and
        // answers false, so the caller treats the purge as not done.
        const int count = AuditTrail::purgeBefore(dm.Database, QDate::fromString(day, u"yyyy-MM-dd"_s));
        Dialogs::message(u"%1건을 삭제하였습니다."_s.arg(count));
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return false;
    }
    return true;
}

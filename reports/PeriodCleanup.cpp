/*
 * Pairs each clean-up command with its SQL statement and table, builds the confirmation and result
 * texts, and runs the statement on the data module's shared total query. confirmAndRun asks first
 * and then calls run. run executes the statement and writes the audit record in one transaction,
 * then refreshes the table's component.
 */
#include "PeriodCleanup.h"

#include "AuditTrail.h"
#include "Dm.h"
#include "EngineError.h"

using namespace Qt::StringLiterals;

namespace PeriodCleanup {

namespace {

// Holds a command's statement and the table name used both for the audit record and for finding
// the component to refresh.
struct Def
{
    QString statement;
    QString table;
};

Def defOf(Command command)
{
    switch (command) {
    case Command::Visit:
        // Both bounds are inclusive, so a one-day period has equal start and end.
        return {u"DELETE FROM Visit WHERE (InDate >= :sDate) AND (InDate <= :eDate)"_s, u"Visit"_s};
    case Command::Registry:
        return {
            u"UPDATE Registry SET OutPay = 0, InPay = 0, MiPay = 0, Point = 0 WHERE (GDate >= :sDate) AND "
            "(GDate <= :eDate)"_s,
            u"Registry"_s};
    case Command::Ticket:
        return {u"DELETE FROM Inout2 WHERE (GDate >= :sDate) AND (GDate <= :eDate)"_s, u"Inout2"_s};
    case Command::Sale:
        return {u"DELETE FROM Inout WHERE (GDate >= :sDate) AND (GDate <= :eDate)"_s, u"Inout"_s};
    case Command::CustomerSale:
        // This statement has no WHERE and no parameters, so every member's row is reset; that is
        // why run skips binding for this command.
        return {u"UPDATE Gomast SET OutPay = 0"_s, u"Gomast"_s};
    }
    return {};
}

} // namespace

bool hasPeriod(Command command)
{
    return command != Command::CustomerSale;
}

QString confirmationText(Command command, const QString& start, const QString& end)
{
    const QString period = u"["_s + start + u"~"_s + end + u"]"_s;
    switch (command) {
    case Command::Visit:
        return u"방문 자료 "_s + period + u"을 삭제합니다.\r\n삭제할까요?"_s;
    case Command::Registry:
        return u"등록 자료 "_s + period + u"의 금액을 \"0\" 으로 초기화 합니다.\r\n실행할까요?"_s;
    case Command::Ticket:
        return u"입장권 판매 자료 "_s + period + u"를 삭제합니다.\r\n삭제할까요?"_s;
    case Command::Sale:
        return u"상품 판매 자료 "_s + period + u"를 삭제합니다.\r\n삭제할까요?"_s;
    case Command::CustomerSale:
        return u"고객의 매출금액 \"0\"으로 초기화합니다.\r\r초기화 할까요?"_s;
    }
    return {};
}

Dialogs::Kind confirmationKind(Command command)
{
    // Only the full reset is asked as a question; the period clean-ups come as warnings.
    return command == Command::CustomerSale ? Dialogs::Kind::Question : Dialogs::Kind::Warning;
}

int run(TDm& dm, Command command, const QString& start, const QString& end)
{
    const Def def = defOf(command);
    TQuery& q = *dm.QrTotal;
    // QrTotal is shared, so it is closed before its statement is replaced.
    q.close();
    q.setSql(def.statement);
    if (hasPeriod(command)) {
        // An empty box compares as empty text (from the first row on, or up to none), never as NULL.
        q.setParam(u"sDate"_s, start.isNull() ? u""_s : start);
        q.setParam(u"eDate"_s, end.isNull() ? u""_s : end);
    }
    int touched = 0;
    {
        TTransaction tx(dm.Database);
        // The audit record is written inside the same transaction, so a throw from either call
        // leaves commit unreached.
        touched = q.execSql();
        const bool deletes =
            command == Command::Visit || command == Command::Ticket || command == Command::Sale;
        AuditTrail::record(dm.Database, deletes ? AuditTrail::Deleted : AuditTrail::Changed, def.table,
                           hasPeriod(command) ? start + u" ~ "_s + end : QString(), u"%1건"_s.arg(touched));
        tx.commit();
    }
    // The table is refreshed only after the transaction's scope has closed; a table name with no
    // component is skipped.
    if (TTable* t = dm.table(def.table))
        t->refresh();
    return touched;
}

QString doneText(Command command, int touched)
{
    const bool deletes = command == Command::Visit || command == Command::Ticket || command == Command::Sale;
    // For example, 12 Visit rows give "12건을 삭제하였습니다.", while Registry and CustomerSale end in
    // "초기화하였습니다.".
    return u"%1건을 "_s.arg(touched) + (deletes ? u"삭제하였습니다."_s : u"초기화하였습니다."_s);
}

bool confirmAndRun(TDm& dm, Command command, const QString& start, const QString& end, const Busy& busy)
{
    // A period of rows goes for good: Enter alone answers No.
    const Dialogs::Question question{
        confirmationKind(command), {}, confirmationText(command, start, end), true};
    if (!Dialogs::confirm(question))
        return false;
    int touched = 0;
    // The job writes touched by reference, so the count is read only after busy or the direct call
    // has returned.
    const auto job = [&] { touched = run(dm, command, start, end); };
    try {
        if (busy)
            busy(job);
        else
            job();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        // Returns true even after an engine error, because false means only that the operator said
        // No.
        return true;
    }
    Dialogs::message(doneText(command, touched));
    return true;
}

} // namespace PeriodCleanup

/*
 * Deletes the current row of one of the desk's tables and, in the same transaction, takes its
 * amounts and counts off the current member row. `run` picks the delete method for a Target, and
 * `table` and `question` give the grid and the prompt for that same Target. Each delete method
 * returns false when its table has no row, then does its work inside `inTransaction`, which
 * commits or cancels the member row's edit and throws on. Deleting a member frees the member's
 * lockers, deletes the member's history rows, and writes an audit entry for them. It then reads
 * the touched components anew and removes the photo file last.
 */
#include "MemberDeletion.h"

#include "AuditTrail.h"
#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"
#include "MemberKinds.h"
#include "MemberStatus.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Adds `delta` to a numeric field of the member row, which must be in edit state.
void addTo(TTable* members, const QString& field, double delta)
{
    // Reads the current value and writes back the sum. For example, OutPay 50000 with a delta of
    // -20000 becomes 30000.
    members->field(field).setAsFloat(members->field(field).asFloat() + delta);
}

// Runs `work` in one transaction; on any failure the tables are as they were and the member row is out
// of edit state.
template <typename Work> void inTransaction(TDm& dm, Work work)
{
    // `commit` is reached only when `work` returned; a throw leaves `tx` uncommitted when it goes
    // out of scope.
    TTransaction tx(dm.Database);
    try {
        work();
        tx.commit();
    } catch (...) {
        // Drops the member row's pending edit so the grid does not keep values the failed
        // transaction never stored; `throw;` passes the original exception on unchanged.
        dm.DbGomast->cancel();
        throw;
    }
}

// Only the member number is bound; the callers build the table part of `sql` from fixed lists of
// names.
void execWithGono(TDm& dm, const QString& sql, const QString& gono)
{
    TQuery q(dm.Database);
    q.setSql(sql);
    q.setParam(u"gono"_s, gono);
    q.execSql();
}

} // namespace

QString MemberDeletion::memberTitle(TDm& dm)
{
    // Both fields are trimmed so padding stored with the number or name does not show in the
    // title.
    return u"회원 삭제 : %1 %2"_s.arg(dm.DbGomast->field(u"Gono"_s).asString().trimmed(),
                                      dm.DbGomast->field(u"Name"_s).asString().trimmed());
}

TTable* MemberDeletion::table(TDm& dm, Target target)
{
    switch (target) {
    case Target::Member:
        return dm.DbGomast;
    case Target::Registration:
        return dm.DbRegistry;
    case Target::Visit:
        return dm.DbVisit;
    case Target::Sale:
        return dm.DbInout;
    case Target::Ticket:
        return dm.DbInout2;
    case Target::Coupon:
        return dm.DbInout3;
    case Target::LockerSale:
        return dm.DbRacaUsed;
    }
    // Reached only for a value outside the enum, such as one made by a cast; it falls back to the
    // member table.
    return dm.DbGomast;
}

QString MemberDeletion::question(Target target)
{
    switch (target) {
    case Target::Member:
        return u"고객의 모든 자료가 삭제됩니다.\r\r삭제 할까요?"_s;
    case Target::Registration:
        return u"프로그램 등록 자료가 삭제됩니다.\r\r삭제 할까요?"_s;
    case Target::Visit:
        return u"방문내역이 삭제됩니다.\r\r삭제 할까요?"_s;
    case Target::Sale:
        return u"상품 판매 자료가 삭제됩니다.\r\r삭제 할까요?"_s;
    case Target::Ticket:
        return u"일일 입장권 판매 자료가 삭제됩니다.\r\r삭제 할까요?"_s;
    case Target::Coupon:
        return u"쿠폰 판매 자료가 삭제됩니다.\r\r삭제 할까요?"_s;
    case Target::LockerSale:
        return u"라카 판매 자료가 삭제됩니다.\r\r삭제 할까요?"_s;
    }
    // An unlisted Target gets an empty question.
    return {};
}

bool MemberDeletion::run(TDm& dm, Target target, const QString& photoFile)
{
    switch (target) {
    case Target::Member:
        return deleteMember(dm, photoFile);
    case Target::Registration:
        return deleteRegistration(dm);
    case Target::Visit:
        return deleteVisit(dm);
    case Target::Sale:
        return deleteSale(dm);
    case Target::Ticket:
        return deleteTicket(dm);
    case Target::Coupon:
        return deleteCoupon(dm);
    case Target::LockerSale:
        return deleteLockerSale(dm);
    }
    // An unlisted Target deletes nothing.
    return false;
}

bool MemberDeletion::deleteMember(TDm& dm, const QString& photoFile)
{
    TTable* members = dm.DbGomast;
    if (members->isEmpty())
        return false;
    // Drops any unsaved edit, so the number read next is the stored one and pending changes are
    // not posted along with the deletion.
    members->cancel();
    const QString gono = members->field(u"Gono"_s).asString();
    inTransaction(dm, [&] {
        // A member may hold a locker of each kind, and either kind may go to anyone: every locker row in
        // the member's name is freed, in both banks, so no locker stays held by a member who is gone.
        for (const QString& bank : {u"Raca1"_s, u"Raca2"_s}) {
            execWithGono(
                dm,
                u"UPDATE "_s + bank +
                    u" SET Gono = NULL, Name = NULL, sDate = NULL, eDate = NULL, Pay = 0, prePay = 0, "
                    u"Status = False WHERE Gono = :gono"_s,
                gono);
        }
        QStringList cascade;
        // The member's rows in these five tables go in the same transaction as the member row, so
        // no history row keeps a number that no longer exists.
        for (const QString& table : {u"RacaUsed"_s, u"Registry"_s, u"Inout"_s, u"Inout3"_s, u"Visit"_s}) {
            // The count is taken before the delete so the audit text can say how many rows went,
            // for example "Visit 3건".
            const int rows =
                dm.Database.scalar(u"SELECT count(*) FROM "_s + table + u" WHERE Gono = ?"_s, {gono}).toInt();
            // Tables with no rows for the member are left out of the audit text.
            if (rows > 0)
                cascade << u"%1 %2건"_s.arg(table).arg(rows);
            execWithGono(dm, u"DELETE FROM "_s + table + u" WHERE Gono = :gono"_s, gono);
        }
        // A member with no history rows leaves no cascade entry here.
        if (!cascade.isEmpty())
            AuditTrail::record(dm.Database, AuditTrail::Deleted, u"GoMast"_s, gono, cascade.join(u", "_s));
        // The member row is removed last, after every row that refers to it.
        members->remove();
    });
    // The statements went past the components: they read their rows anew.
    for (TTable* t :
         {dm.DbRaca1, dm.DbRaca2, dm.DbVisit, dm.DbRegistry, dm.DbInout, dm.DbInout3, dm.DbRacaUsed})
        t->refresh();
    // A file cannot take part in the transaction, so it goes once the rows are gone for good.
    if (!photoFile.isEmpty() && QFile::exists(photoFile))
        QFile::remove(photoFile);
    // The return value is not affected by whether the photo file was there to remove.
    return true;
}

void MemberDeletion::recomputeStatus(TDm& dm)
{
    TTable* members = dm.DbGomast;
    // The row is put in edit state even when only Status may change; the caller posts it.
    members->edit();
    const QString kind = members->field(u"Gubun"_s).asString();
    if (kind == MemberKinds::Period) {
        // The period becomes the span of the registrations still running.
        const QString today = TodayText();
        TQuery q(dm.Database);
        q.setSql(u"SELECT Min(StartDate) AS L, Max(EndDate) AS H FROM Registry "
                 u"WHERE Gono = :gono AND EndDate >= :today"_s);
        q.setParam(u"gono"_s, members->field(u"Gono"_s).asString());
        q.setParam(u"today"_s, today);
        q.open();
        // When no row comes back, both bounds are set to empty strings.
        const QString low = q.isEmpty() ? QString() : q.field(0).asString();
        const QString high = q.isEmpty() ? QString() : q.field(1).asString();
        // Dates are compared as text against TodayText, so a registration ending today still
        // counts as running.
        q.close();
        members->field(u"StartDate"_s).setAsString(low);
        members->field(u"EndDate"_s).setAsString(high);
    }
    const QString status =
        MemberStatus::of(kind, members->field(u"Jancount"_s).asFloat(),
                         members->field(u"StartDate"_s).asString(), members->field(u"EndDate"_s).asString());
    // When MemberStatus::of gives an empty status, the stored Status is kept as it is.
    if (!status.isEmpty())
        members->field(u"Status"_s).setAsString(status);
}

bool MemberDeletion::deleteRegistration(TDm& dm)
{
    TTable* reg = dm.DbRegistry;
    TTable* members = dm.DbGomast;
    if (reg->isEmpty() || members->isEmpty())
        return false;
    // The totals are posted first, and the registration is removed before recomputeStatus runs.
    // That order lets its query see only the registrations that remain, so the deleted one's dates
    // no longer shape the period. The second post stores the recomputed period and Status.
    inTransaction(dm, [&] {
        members->edit();
        // For example, OutPay 300000 and MiPay 50000 with a registration of 100000 and 20000
        // become 200000 and 30000.
        addTo(members, u"OutPay"_s, -reg->field(u"Outpay"_s).asFloat());
        addTo(members, u"MiPay"_s, -reg->field(u"MiPay"_s).asFloat());
        members->post();
        reg->remove();
        recomputeStatus(dm);
        members->post();
    });
    return true;
}

bool MemberDeletion::deleteVisit(TDm& dm)
{
    TTable* visits = dm.DbVisit;
    TTable* members = dm.DbGomast;
    if (visits->isEmpty() || members->isEmpty())
        return false;
    inTransaction(dm, [&] {
        visits->remove();
        members->edit();
        // For example, an Incount of 12 becomes 11.
        addTo(members, u"Incount"_s, -1);
        members->post();
    });
    return true;
}

bool MemberDeletion::deleteSale(TDm& dm)
{
    TTable* sales = dm.DbInout;
    TTable* members = dm.DbGomast;
    if (sales->isEmpty() || members->isEmpty())
        return false;
    inTransaction(dm, [&] {
        const QString kind = sales->field(u"Gjong"_s).asString();
        // A goods sale added to both sales and unpaid amount, so deleting it takes its amounts off
        // both.
        if (kind == u"매출"_s) {
            members->edit();
            addTo(members, u"OutPay"_s, -sales->field(u"OutPay"_s).asFloat());
            addTo(members, u"MiPay"_s, -sales->field(u"MiPay"_s).asFloat());
            members->post();
        } else if (kind == u"입금"_s) {
            members->edit();
            addTo(members, u"MiPay"_s, sales->field(u"InPay"_s).asFloat());
            members->post();
        }
        sales->remove();
    });
    return true;
}

bool MemberDeletion::deleteTicket(TDm& dm)
{
    TTable* tickets = dm.DbInout2;
    if (tickets->isEmpty())
        return false;
    // Only the ticket row goes; no member total is touched.
    inTransaction(dm, [&] { tickets->remove(); });
    return true;
}

bool MemberDeletion::deleteCoupon(TDm& dm)
{
    TTable* coupons = dm.DbInout3;
    TTable* members = dm.DbGomast;
    if (coupons->isEmpty() || members->isEmpty())
        return false;
    inTransaction(dm, [&] {
        // Cnt is the number of uses the coupon sale gave. Outcount 20 and Jancount 15 with a Cnt
        // of 10 become 10 and 5.
        const double uses = coupons->field(u"Cnt"_s).asFloat();
        members->edit();
        addTo(members, u"OutPay"_s, -coupons->field(u"OutPay"_s).asFloat());
        addTo(members, u"Outcount"_s, -uses);
        addTo(members, u"Jancount"_s, -uses);
        members->post();
        coupons->remove();
    });
    return true;
}

bool MemberDeletion::deleteLockerSale(TDm& dm)
{
    TTable* used = dm.DbRacaUsed;
    if (used->isEmpty())
        return false;
    // Only the log row is removed; the Raca tables are not touched.
    inTransaction(dm, [&] { used->remove(); });
    return true;
}

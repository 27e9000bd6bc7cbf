/*
 * Starts and stores a coupon sale. appendNew puts a new `Inout3` row in insert state for the
 * current `Gomast` member. confirm checks the typed amount and uses, then fills and posts that row
 * and adds the same amount and uses to the member's totals inside one transaction. Both tables are
 * shared through the data module, so confirm posts whatever sale row is current. On an engine
 * error the member's edit is cancelled and the sale row gets back what was typed; the same putBack
 * is also handed to RetryOnConflict.
 */
#include "CouponSale.h"

#include "Conflict.h"
#include "DisplayFormat.h"
#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"
#include "MemberKinds.h"
#include "PendingRow.h"

using namespace Qt::StringLiterals;

void CouponSale::appendNew(TDm& dm)
{
    TTable* members = dm.DbGomast;
    TTable* sales = dm.DbInout3;
    sales->append();
    sales->field(u"Gono"_s).setAsString(members->field(u"Gono"_s).asString());
    sales->field(u"Name"_s).setAsString(members->field(u"Name"_s).asString());
    sales->field(u"OutPay"_s).setAsFloat(0);
    sales->field(u"Cnt"_s).setAsInteger(0);
    sales->field(u"PayGubun"_s).setAsString(u"현금"_s);
}

QString CouponSale::confirm(TDm& dm, const Input& in, const QDateTime& now)
{
    bool ok = false;
    // Commas are removed before the empty check, so "1,000" parses as 1000 and a text of only
    // commas counts as empty rather than as zero.
    const QString amountText = RemoveText(in.outPay, u","_s).trimmed();
    const double outPay = ParseAmount(amountText, &ok);
    if (amountText.isEmpty() || !ok)
        return u"판매금액을 정확히 입력하세요"_s;
    const QString usesText = RemoveText(in.cnt, u","_s).trimmed();
    // toInt fails on an empty text, so no separate empty check is needed; with its commas removed,
    // "1,5" is read as 15.
    const int uses = usesText.toInt(&ok);
    if (!ok)
        return u"이용횟수를 정확히 입력하세요"_s;

    TTable* sales = dm.DbInout3;
    TTable* members = dm.DbGomast;
    // Holds what the sale row has now, so a failure can put the typed values back into the row in
    // its edit state.
    PendingRow pending(*sales);
    const auto putBack = [&] {
        members->cancel();
        pending.restore();
    };
    try {
        // Made again whole when the server breaks the transaction off for another desk's sake.
        RetryOnConflict(
            dm.Database,
            [&] {
                TTransaction tx(dm.Database);
                sales->field(u"GDate"_s).setAsString(in.gDate);
                // The first seven characters of the typed date serve as the month key.
                sales->field(u"GMonth"_s).setAsString(in.gDate.left(7));
                sales->field(u"GWeek"_s).setAsString(WeekdayLetter(DateFromText(in.gDate)));
                sales->field(u"GTime"_s).setAsString(now.time().toString(u"hh:mm"_s));
                sales->field(u"SangPumName"_s).setAsString(in.sangPumName);
                sales->field(u"OutPay"_s).setAsFloat(outPay);
                sales->field(u"Cnt"_s).setAsInteger(uses);
                sales->field(u"PayGubun"_s).setAsString(in.payGubun);
                sales->post();

                // The member as the file holds it now: another screen may have changed its counts meanwhile.
                members->refreshRow();
                members->edit();
                members->field(u"OutPay"_s).setAsFloat(members->field(u"OutPay"_s).asFloat() + outPay);
                members->field(u"Outcount"_s).setAsFloat(members->field(u"Outcount"_s).asFloat() + uses);
                // Uses are added to the remaining count as well as to the total: with 3 left and
                // 10 sold, the member has 13 left and is marked active. Status is only ever set
                // here, never cleared.
                const double left = members->field(u"Jancount"_s).asFloat() + uses;
                members->field(u"Jancount"_s).setAsFloat(left);
                if (left > 0)
                    members->field(u"Status"_s).setAsString(MemberKinds::StatusTrue);
                members->post();
                // Both rows are committed together here; an exception thrown before this line
                // never reaches the commit.
                tx.commit();
            },
            putBack);
    } catch (const EngineError& e) {
        // A failure that is not retried ends here: the member's edit is dropped and the sale row
        // gets its typed values back before the engine's message is returned.
        putBack();
        return e.message();
    }
    return {};
}

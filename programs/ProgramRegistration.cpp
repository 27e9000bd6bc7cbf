/*
 * Registers a member for a program. appendNew starts a `Registry` row with defaults, and
 * chooseProgram and chooseTrainer copy fields from the current program or trainer row. confirm
 * checks the typed dates and amounts, stores the row, then recomputes the member's period, time
 * window and status with runningSpan over all of the member's registrations that have not ended.
 * The member's OutPay and MiPay change only by the difference from the amounts the screen opened
 * with, so editing a registration does not count it twice. A failure restores the typed row and
 * cancels the member's edit.
 */
#include "ProgramRegistration.h"

#include "Conflict.h"
#include "DisplayFormat.h"
#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"
#include "MemberKinds.h"
#include "MemberStatus.h"
#include "PendingRow.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// An amount as typed; nothing for an empty text or one that is not a number.
std::optional<double> amount(const QString& typed)
{
    // Commas are removed only for the empty check; ParseAmount receives the text as typed, commas
    // included.
    if (RemoveText(typed, u","_s).trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = ParseAmount(typed, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

void copy(TTable* to, TTable* from, const QStringList& fields)
{
    // The same field name is read on one side and written on the other; values are copied as they
    // are.
    for (const QString& f : fields)
        to->field(f).setValue(from->field(f).value());
}

} // namespace

void ProgramRegistration::appendNew(TDm& dm)
{
    TTable* members = dm.DbGomast;
    TTable* reg = dm.DbRegistry;
    reg->append();
    reg->field(u"Gono"_s).setAsString(members->field(u"Gono"_s).asString());
    reg->field(u"Name"_s).setAsString(members->field(u"Name"_s).asString());
    reg->field(u"Outpay"_s).setAsFloat(0);
    reg->field(u"InPay"_s).setAsFloat(0);
    reg->field(u"MiPay"_s).setAsFloat(0);
    reg->field(u"GDate"_s).setAsString(TodayText());
    reg->field(u"PayGubun"_s).setAsString(u"현금"_s);
    // The default time window is the whole day.
    reg->field(u"StartTime"_s).setAsString(u"00:00"_s);
    reg->field(u"EndTime"_s).setAsString(u"24:00"_s);
}

QDate ProgramRegistration::endDate(const QDate& start, int months)
{
    // An invalid start gives an invalid date rather than a shifted one. Starting on the 15th with
    // 3 months ends on the 14th three months later; starting on the 31st with 1 month lands on the
    // last day of a shorter month, and the period ends the day before.
    if (!start.isValid())
        return {};
    // QDate::addMonths keeps the day, or takes the last day of a shorter month.
    return start.addMonths(months).addDays(-1);
}

void ProgramRegistration::chooseProgram(TDm& dm)
{
    TTable* programs = dm.DbProgram;
    if (programs->isEmpty())
        return;
    TTable* reg = dm.DbRegistry;
    copy(reg, programs,
         {u"ProgramCode"_s, u"ProgramName"_s, u"GubunCode"_s, u"Gubun"_s, u"WeekCode"_s, u"Week"_s,
          u"TimeCode"_s, u"ProgramTime"_s, u"DaesangCode"_s, u"Daesang"_s});
    // The price goes to both Outpay and InPay; MiPay is left as it was, 0 for a new row.
    const double pay = programs->field(u"Pay"_s).asFloat();
    reg->field(u"Outpay"_s).setAsFloat(pay);
    reg->field(u"InPay"_s).setAsFloat(pay);
}

void ProgramRegistration::chooseTrainer(TDm& dm)
{
    TTable* trainers = dm.DbDamdang;
    if (trainers->isEmpty())
        return;
    // An empty trainer table leaves the registration's trainer fields as they were.
    copy(dm.DbRegistry, trainers, {u"DamdangNo"_s, u"DamdangName"_s});
}

ProgramRegistration::Span ProgramRegistration::runningSpan(TDatabase& db, const QString& gono,
                                                           const QString& today)
{
    TQuery q(db);
    // Dates and times are compared and aggregated as stored text, so they order like the calendar
    // only in a fixed-width, year-first form.
    q.setSql(u"SELECT Min(StartDate), Max(EndDate), Min(StartTime), Max(EndTime) FROM Registry "
             u"WHERE Gono = :gono AND EndDate >= :today"_s);
    q.setParam(u"gono"_s, gono);
    q.setParam(u"today"_s, today);
    q.open();
    Span s;
    if (!q.isEmpty())
        s = {q.field(0).asString(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString()};
    return s;
}

QString ProgramRegistration::confirm(TDm& dm, const Input& in, Amounts old, const QDate& today)
{
    // The checks run in screen order and stop at the first error, so only one message is shown.
    if (!IsValidDateText(in.startDate))
        return u"기간시작일을 정확히 입력하세요"_s;
    if (!IsValidDateText(in.endDate))
        return u"기간만료일를 정확히 입력하세요"_s;
    const std::optional<double> outPay = amount(in.outPay);
    if (!outPay)
        return u"금액을 정확히 입력하세요"_s;
    const std::optional<double> inPay = amount(in.inPay);
    if (!inPay)
        return u"입금액을 정확히 입력하세요"_s;
    const std::optional<double> miPay = amount(in.miPay);
    if (!miPay)
        return u"잔금을 정확히 입력하세요"_s;

    TTable* reg = dm.DbRegistry;
    TTable* members = dm.DbGomast;
    // Keeps what the registration row holds now, so a failure can put the typed values back into
    // the row in its edit state.
    PendingRow pending(*reg);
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
                reg->field(u"GDate"_s).setAsString(in.gDate);
                reg->field(u"GMonth"_s).setAsString(in.gDate.left(7));
                reg->field(u"StartDate"_s).setAsString(in.startDate);
                reg->field(u"EndDate"_s).setAsString(in.endDate);
                reg->field(u"StartTime"_s).setAsString(in.startTime);
                reg->field(u"EndTime"_s).setAsString(in.endTime);
                reg->field(u"Outpay"_s).setAsFloat(*outPay);
                reg->field(u"InPay"_s).setAsFloat(*inPay);
                reg->field(u"MiPay"_s).setAsFloat(*miPay);
                reg->field(u"PayGubun"_s).setAsString(in.payGubun);
                reg->field(u"DamdangName"_s).setAsString(in.damdangName);
                // Posted before runningSpan runs, so the query made within the same transaction
                // can include this registration.
                reg->post();

                // The member as the file holds it now: another screen may have changed its totals meanwhile.
                members->refreshRow();
                members->edit();
                const Span span =
                    runningSpan(dm.Database, members->field(u"Gono"_s).asString(), DateText(today));
                members->field(u"StartDate"_s).setAsString(span.startDate);
                members->field(u"EndDate"_s).setAsString(span.endDate);
                members->field(u"StartTime"_s).setAsString(span.startTime);
                members->field(u"EndTime"_s).setAsString(span.endTime);
                members->field(u"Status"_s)
                    .setAsString(
                        MemberStatus::of(MemberKinds::Period, 0, span.startDate, span.endDate, today));
                members->field(u"OutPay"_s)
                    .setAsFloat(members->field(u"OutPay"_s).asFloat() + *outPay - old.outPay);
                members->field(u"MiPay"_s)
                    .setAsFloat(members->field(u"MiPay"_s).asFloat() + *miPay - old.miPay);
                members->post();
                tx.commit();
            },
            putBack);
    } catch (const EngineError& e) {
        // A failure that is not retried ends here: the member's edit is dropped and the
        // registration row gets its typed values back before the engine's message is returned.
        putBack();
        return e.message();
    }
    return {};
}

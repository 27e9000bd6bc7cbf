/*
 * Decides and records a member's check-in at the desk. run looks at the current member row, shows
 * a birthday greeting when due, and sends the member to the goods sale, the period rules or the
 * coupon rules by member kind. period and coupon read the row into a Member and test the refusals
 * in a fixed order. An accepted visit writes the Visit row and the member's counters in one
 * retried transaction, then adds the locker lines. Each result comes back as an Outcome for a
 * screen callback to show.
 */
#include "CheckIn.h"

#include "Clock.h"
#include "Conflict.h"
#include "Database.h"
#include "Dialogs.h"
#include "Dm.h"
#include "Helpers.h"
#include "MemberKinds.h"
#include "TDTCalc.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A snapshot of the current GoMast row, taken once so the rules and the visit writes all see the
// same values.
struct Member
{
    QString gono;
    QString name;
    QString startDate, endDate, startTime, endTime;
    double jancount = 0;
    QVariant racaNo1, racaNo2;
    bool clothRented = false;
};

Member currentMember(TDm& dm)
{
    TTable& m = *dm.DbGomast;
    Member r;
    r.gono = m.field(u"Gono"_s).asString();
    r.name = m.field(u"Name"_s).asString();
    r.startDate = m.field(u"StartDate"_s).asString();
    r.endDate = m.field(u"EndDate"_s).asString();
    r.startTime = m.field(u"StartTime"_s).asString().trimmed();
    r.endTime = m.field(u"EndTime"_s).asString().trimmed();
    r.jancount = m.field(u"Jancount"_s).asFloat();
    r.racaNo1 = m.field(u"RacaNo1"_s).value();
    r.racaNo2 = m.field(u"RacaNo2"_s).value();
    // Only the exact text "대여" counts as a rented cloth.
    r.clothRented = m.field(u"Cloth"_s).asString() == u"대여"_s;
    return r;
}

bool severalVisitsAllowed(TDm& dm)
{
    TTable& s = *dm.DbSetUp;
    // Several visits a day are allowed only when the setup table is open on a row whose PrinterUse
    // is true. With no setup row, a member gets one visit a day.
    return s.active() && s.recNo() >= 0 && s.field(u"PrinterUse"_s).asBoolean();
}

qint64 wholeDays(const QDate& from, const QDate& to)
{
    // Both dates are taken at midnight, so the count is in whole calendar days whatever the time
    // of day.
    return TDTCalc(QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0))).days();
}

QString remainingText(double value)
{
    // Whole counts show no decimals and others show two: 5 gives "5" and 2.5 gives "2.50".
    const QString count = QString::number(value, 'f', value == std::floor(value) ? 0 : 2);
    return u"잔여횟수는 "_s + count + u" 회 입니다."_s;
}

// A registration of the member that covers today and names today's week day: one look-up through the
// member's index that stops at the first registration that fits. Registration dates are stored in the one
// form "YYYY-MM-DD", in which text order is date order; a row without a date in that form never fits.
QString weekdaySql(const SqlDialect& d)
{
    return u"SELECT 1 FROM Registry WHERE Gono = ? AND "_s + d.isDateText(u"StartDate"_s) + u" AND "_s +
           d.isDateText(u"EndDate"_s) + u" AND StartDate <= ? AND EndDate >= ? AND "_s +
           d.position(u"Week"_s, u"?"_s) + u" > 0 LIMIT 1"_s;
}

bool weekdayAllowed(TDm& dm, const QString& gono, const QDate& today)
{
    // Each dialect's statement is built once and kept. The bound values are the member number,
    // today's date text twice (start and end bounds) and today's week day letter.
    static const QString onFile = weekdaySql(SqlDialect::sqlite());
    static const QString onServer = weekdaySql(SqlDialect::server());
    const QString day = DateText(today);
    // A valid scalar means some registration matched. A null result means no registration covers
    // today's date and week day.
    return dm.Database
        .scalar(dm.Database.isServer() ? onServer : onFile, {gono, day, day, WeekdayLetter(today)})
        .isValid();
}

// The locker lines of an accepted check-in: a locker in use shows its number and expiry, red when it has
// expired, and an expired locker changes the prompt.
void lockerNotices(TDm& dm, const Member& m, const QString& today, CheckIn::Outcome& out)
{
    // Fills one locker line and its red flag. Both are cleared first, so a member without a locker
    // number, or whose locker row is not in use, leaves the line empty.
    auto notice = [&](const QVariant& number, const QString& table, const QString& caption, QString& line,
                      bool& red) {
        line.clear();
        red = false;
        if (number.isNull())
            return;
        // The member's first locker row of the table (a fixed name); the member's number is bound.
        const QString first = u" FROM "_s + table + u" WHERE Gono = ? ORDER BY RacaNo LIMIT 1"_s;
        const QVariant status = dm.Database.scalar(u"SELECT Status"_s + first, {m.gono});
        // Status may come back as text or as a typed value. As text, only "true" in any letter
        // case or "1" means in use.
        const bool inUse = status.typeId() == QMetaType::QString
                               ? status.toString().compare(u"true"_s, Qt::CaseInsensitive) == 0 ||
                                     status.toString() == u"1"_s
                               : status.toBool();
        if (!inUse)
            return;
        const QString eDate = dm.Database.scalar(u"SELECT eDate"_s + first, {m.gono}).toString();
        line = caption + u" : "_s + number.toString() + u" ["_s + eDate + u']';
        // The expiry and today are compared as text, which matches date order only while both keep
        // the same zero-padded year-month-day form.
        if (eDate < today) {
            red = true;
            out.prompt = VoicePrompt::LockerExpired;
        }
    };
    notice(m.racaNo1, u"Raca1"_s, u"개인라카"_s, out.line2, out.line2Red);
    notice(m.racaNo2, u"Raca2"_s, u"클럽라카"_s, out.line3, out.line3Red);
}

// The visit row and the member's counters, together or not at all; written again whole when the server
// breaks the transaction off for another desk's sake.
void writeVisit(TDm& dm, const Member& m, const QDateTime& now, bool coupon)
{
    // The lambda may run more than once, so it appends a fresh Visit row and rereads the member's
    // counters on every attempt.
    RetryOnConflict(dm.Database, [&] {
        TTable& visit = *dm.DbVisit;
        TTable& member = *dm.DbGomast;
        // The commit comes only after both posts. A throw from either write leaves this attempt
        // uncommitted.
        TTransaction tx(dm.Database);
        visit.append();
        visit.field(u"Gono"_s).setAsString(m.gono);
        visit.field(u"Name"_s).setAsString(m.name);
        visit.field(u"Incount"_s).setAsFloat(1);
        visit.field(u"InDate"_s).setAsString(DateText(now.date()));
        visit.field(u"InMonth"_s).setAsString(now.date().toString(u"yyyy-MM"_s));
        visit.field(u"InTime"_s).setAsString(now.time().toString(u"hh:mm:ss"_s));
        visit.field(u"InWeek"_s).setAsString(WeekdayLetter(now.date()));
        visit.post();
        member.edit();
        // Incount rises by one on every visit. Jancount falls by one only for a coupon visit.
        member.field(u"Incount"_s).setAsFloat(member.field(u"Incount"_s).asFloat() + 1);
        if (coupon)
            member.field(u"Jancount"_s).setAsFloat(member.field(u"Jancount"_s).asFloat() - 1);
        member.field(u"LastDate"_s).setAsString(DateText(now.date()));
        member.post();
        tx.commit();
    });
}

} // namespace

std::optional<CheckIn::Greeting> CheckIn::greeting(TDm& dm)
{
    TTable& m = *dm.DbGomast;
    const QString birthday = m.field(u"yBirthDay"_s).asString();
    const QDate date = DateFromText(birthday);
    if (!date.isValid())
        return std::nullopt;
    TTable& s = *dm.DbSetUp;
    // Without a setup row the window is 0 days, so only an exact match with today greets.
    const double window = s.active() && s.recNo() >= 0 ? s.field(u"BirthChk"_s).asFloat() : 0;
    // The distance counts in either direction. With BirthChk 3, a gap of 2 days greets and a gap
    // of 4 does not.
    if (double(std::llabs(wholeDays(Clock::today(), date))) > window)
        return std::nullopt;
    const QString name = m.field(u"Name"_s).asString();
    return Greeting{name + u"님의"_s, u"생일["_s + birthday + u"] 을 축하드립니다."_s};
}

bool CheckIn::visitedOn(TDm& dm, const QString& gono, const QString& date)
{
    return dm.Database.scalar(u"SELECT 1 FROM Visit WHERE Gono = ? AND InDate = ? LIMIT 1"_s, {gono, date})
        .isValid();
}

CheckIn::Outcome CheckIn::period(TDm& dm)
{
    const Member m = currentMember(dm);
    const QDateTime now = Clock::now();
    const QDate today = now.date();
    const QString todayText = DateText(today);
    Outcome out;
    out.clothRented = m.clothRented;
    out.line1 = m.name + u" 회원님"_s;
    auto refuse = [&](const QString& text, VoicePrompt prompt) {
        out.line2 = text;
        out.line2Red = true;
        out.prompt = prompt;
        return out;
    };

    const QDate start = DateFromText(m.startDate);
    const QDate end = DateFromText(m.endDate);
    // The checks run in order: period, once a day, time of day, then week day. The first one that
    // fails gives the refusal.
    if (!start.isValid() || !end.isValid() || today < start || today > end)
        return refuse(u"이용할 수 없는 기간입니다."_s, VoicePrompt::OutOfPeriod);
    if (!severalVisitsAllowed(dm) && visitedOn(dm, m.gono, todayText))
        return refuse(u"오늘은 이용하셨습니다. "_s, VoicePrompt::AlreadyToday);
    // The time window applies only when both times are set. The times are compared as "hh:mm"
    // text: with 06:00 to 22:00, a visit at 22:30 is refused.
    if (!m.startTime.isEmpty() && !m.endTime.isEmpty()) {
        const QString time = now.time().toString(u"hh:mm"_s);
        if (time < m.startTime || time > m.endTime)
            return refuse(u"이용할 수 없는 시간입니다. "_s, VoicePrompt::OutOfTime);
    }
    if (!weekdayAllowed(dm, m.gono, today))
        return refuse(u"이용하실 수 없는 요일입니다."_s, VoicePrompt::WrongWeekday);

    const qint64 daysLeft = wholeDays(today, end);
    // Fewer than seven days left shows the count: an end date three days from today gives "3일
    // 남았습니다.", and the last day gives 0.
    out.line1 = daysLeft < 7
                    ? QString(m.name + u" 회원님 "_s + QString::number(daysLeft) + u"일 남았습니다."_s)
                    : QString(m.name + u" 회원님 환영합니다."_s);
    out.prompt = VoicePrompt::Ok;
    // The locker lines come after the prompt is set to Ok, so an expired locker can still replace
    // it with LockerExpired.
    lockerNotices(dm, m, todayText, out);
    writeVisit(dm, m, now, false);
    out.accepted = true;
    return out;
}

CheckIn::Outcome CheckIn::coupon(TDm& dm)
{
    const Member m = currentMember(dm);
    const QDateTime now = Clock::now();
    Outcome out;
    out.clothRented = m.clothRented;
    out.line1 = m.name + u" 회원님"_s;
    out.remaining = m.jancount;
    // A balance of zero or less is refused before the daily check. The refusal still reports the
    // unchanged balance as remaining.
    if (m.jancount <= 0) {
        out.line2 = u"이용 하실 수 없습니다."_s;
        out.line2Red = true;
        out.prompt = VoicePrompt::NoCoupon;
    } else if (!severalVisitsAllowed(dm) && visitedOn(dm, m.gono, DateText(now.date()))) {
        out.line2 = u"오늘은 이미 이용하셨습니다."_s;
        out.line2Red = true;
        out.prompt = VoicePrompt::AlreadyToday;
    } else {
        writeVisit(dm, m, now, true);
        out.accepted = true;
        // The remaining count is computed from the snapshot, so a balance of 3 reports 2 after the
        // visit.
        out.remaining = m.jancount - 1;
        out.line1 = m.name + u" 회원님 환영합니다."_s;
        out.prompt = VoicePrompt::Ok;
        lockerNotices(dm, m, DateText(now.date()), out);
    }
    // The remaining line is filled on every path, refused or accepted.
    out.remainingLine = remainingText(out.remaining);
    return out;
}

void CheckIn::run(TDm& dm, const Screens& screens)
{
    TTable& m = *dm.DbGomast;
    // Nothing happens unless the member table is open on a row.
    if (!m.active() || m.recNo() < 0)
        return;
    // The greeting is shown before the kind is checked, whatever the member kind.
    if (const std::optional<Greeting> g = greeting(dm); g && screens.greeting)
        screens.greeting(*g);
    const QString kind = m.field(u"Gubun"_s).asString();
    if (kind == MemberKinds::General) {
        if (screens.sellGoods)
            screens.sellGoods();
    } else if (kind == MemberKinds::Period) {
        // A period member's dates must be valid date text before any rule runs. Otherwise the
        // operator gets a message and no screen opens. A kind outside the three listed does
        // nothing.
        if (!IsValidDateText(m.field(u"StartDate"_s).asString())) {
            Dialogs::message(u"등록된 프로그램이 없거나.\r\r회원의 시작일에 문제가 있습니다."_s);
            return;
        }
        if (!IsValidDateText(m.field(u"EndDate"_s).asString())) {
            Dialogs::message(u"등록된 프로그램이 없거나.\r\r회원의 종료일에 문제가 있습니다."_s);
            return;
        }
        const Outcome out = period(dm);
        if (screens.showPeriod)
            screens.showPeriod(out);
    } else if (kind == MemberKinds::Coupon) {
        const Outcome out = coupon(dm);
        if (screens.showCoupon)
            screens.showCoupon(out);
    }
}

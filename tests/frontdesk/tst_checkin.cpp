/*
 * Checks the front desk's check-in against a test database whose clock the fixture fixes on
 * Wednesday 2024-05-15. Each test puts member, registration, visit and locker rows straight into
 * the tables, reloads the components and calls one CheckIn entry point: period, coupon, greeting
 * or run. It then compares the returned Outcome or Greeting with the expected lines, red flags and
 * VoicePrompt. It also reads the Visit and GoMast tables back to tell an accepted visit, which
 * adds one row and moves the counters, from a refusal or failure, which must leave them exactly as
 * they were.
 */
#include "CheckIn.h"
#include "CheckInFixture.h"
#include "Dialogs.h"
#include "DiskFull.h"
#include "EngineError.h"
#include "JoinedRow.h"
#include "RefuseTrigger.h"
#include "TestServer.h"

using namespace Qt::StringLiterals;

// VoicePrompt is used as a QTest data column and fetched with QFETCH, which need it registered as
// a metatype.
Q_DECLARE_METATYPE(VoicePrompt)

// The check-in rules of a period and a coupon member, what an accepted visit writes, and that a refusal
// or a failed write leaves the tables as they were.
class TestCheckIn : public QObject
{
    Q_OBJECT

    std::unique_ptr<CheckInFixture> f;

    // Member 000010 is always a period member with five past visits, no coupon uses and a last
    // visit on 2024-05-01. An accepted period check-in must therefore end at Incount 6, Jancount 0
    // and LastDate 2024-05-15.
    void periodMember(const QString& start, const QString& end, const QString& startTime = {},
                      const QString& endTime = {})
    {
        f->member(u"000010"_s, u"김민준"_s, u"기간회원"_s,
                  {{u"StartDate"_s, start},
                   {u"EndDate"_s, end},
                   {u"StartTime"_s, startTime},
                   {u"EndTime"_s, endTime},
                   {u"Incount"_s, 5},
                   {u"Jancount"_s, 0},
                   {u"LastDate"_s, u"2024-05-01"_s}});
    }
    // Registry rows give the period member the week days on which it may come; period() decides
    // the week-day rule from these rows.
    void registration(const QString& start, const QString& end, const QString& week)
    {
        f->insert(
            u"Registry"_s,
            {{u"Gono"_s, u"000010"_s}, {u"StartDate"_s, start}, {u"EndDate"_s, end}, {u"Week"_s, week}});
    }
    // One Visit row dated today, which the "already visited" rules look for.
    void visitedToday(const QString& gono)
    {
        f->insert(u"Visit"_s, {{u"Gono"_s, gono}, {u"InDate"_s, u"2024-05-15"_s}, {u"Incount"_s, 1}});
    }

private Q_SLOTS:
    // A fresh fixture per test function, so rows one test inserts are never seen by the next.
    void init()
    {
        f = std::make_unique<CheckInFixture>();
        QVERIFY(f->dm);
    }
    void cleanup() { f.reset(); }

    // Each row fixes one member, one time of day and one registry layout, and gives the two screen
    // lines and voice prompt that period() must return.
    void periodRules_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("window"); // "09:00-18:00", either end may be empty
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("visited");
        QTest::addColumn<bool>("several"); // "일일중복방문 허용"
        QTest::addColumn<QString>("week"); // the registration's week days; "ended" for one that ended
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::addColumn<VoicePrompt>("prompt");

        // `welcome` is line1 for an accepted check-in; `name` alone is line1 whenever line2
        // carries a refusal.
        const QString welcome = u"김민준 회원님 환영합니다."_s;
        const QString name = u"김민준 회원님"_s;
        const QString all = u"월화수목금토일"_s;
        // Shortens the repeated QTest::newRow calls; the reference is needed so the chained <<
        // lands on the new row.
        auto row = [](const char* tag) -> QTestData& { return QTest::newRow(tag); };
        row("first day") << u"2024-05-15"_s << u"2024-12-31"_s << QString() << u"10:00:00"_s << false << false
                         << all << welcome << QString() << VoicePrompt::Ok;
        // Days left are the end date minus today: 2024-05-15 minus 2024-05-15 is 0, and a count is
        // still shown.
        row("last day: 0 days left") << u"2024-01-01"_s << u"2024-05-15"_s << QString() << u"10:00:00"_s
                                     << false << false << all << u"김민준 회원님 0일 남았습니다."_s
                                     << QString() << VoicePrompt::Ok;
        // 2024-05-22 minus 2024-05-15 is 7 days, which gets the plain welcome. Together with the
        // next row at 6 days, this pins where the count starts to be shown.
        row("7 days left: welcome") << u"2024-01-01"_s << u"2024-05-22"_s << QString() << u"23:59:59"_s
                                    << false << false << all << welcome << QString() << VoicePrompt::Ok;
        row("6 days left") << u"2024-01-01"_s << u"2024-05-21"_s << QString() << u"00:00:01"_s << false
                           << false << all << u"김민준 회원님 6일 남았습니다."_s << QString()
                           << VoicePrompt::Ok;
        // A start one day after today refuses the visit with the out-of-period prompt.
        row("before the period") << u"2024-05-16"_s << u"2024-12-31"_s << QString() << u"10:00:00"_s << false
                                 << false << all << name << u"이용할 수 없는 기간입니다."_s
                                 << VoicePrompt::OutOfPeriod;
        // The member is both past the period and already visited today, and the period refusal is
        // the one returned, so the period is checked before the daily visit.
        row("after the period and visited: the period wins")
            << u"2024-01-01"_s << u"2024-05-14"_s << QString() << u"10:00:00"_s << true << false << all
            << name << u"이용할 수 없는 기간입니다."_s << VoicePrompt::OutOfPeriod;
        // With several visits a day not allowed, an earlier visit today refuses this one.
        row("visited today, once a day")
            << u"2024-01-01"_s << u"2024-12-31"_s << QString() << u"10:00:00"_s << true << false << all
            << name << u"오늘은 이용하셨습니다. "_s << VoicePrompt::AlreadyToday;
        row("visited today, several allowed")
            << u"2024-01-01"_s << u"2024-12-31"_s << QString() << u"10:00:00"_s << true << true << all
            << welcome << QString() << VoicePrompt::Ok;
        // The window is compared to the minute. 18:00:59 is still within 18:00 and is accepted,
        // while 18:01:00 in the next row is refused.
        row("end of the window") << u"2024-01-01"_s << u"2024-12-31"_s << u"09:00-18:00"_s << u"18:00:59"_s
                                 << false << false << all << welcome << QString() << VoicePrompt::Ok;
        row("start of the window") << u"2024-01-01"_s << u"2024-12-31"_s << u"09:00-18:00"_s << u"09:00:00"_s
                                   << false << false << all << welcome << QString() << VoicePrompt::Ok;
        row("a minute after the window")
            << u"2024-01-01"_s << u"2024-12-31"_s << u"09:00-18:00"_s << u"18:01:00"_s << false << false
            << all << name << u"이용할 수 없는 시간입니다. "_s << VoicePrompt::OutOfTime;
        // One second before the window opens is refused, while exactly 09:00:00 in the row above
        // is accepted.
        row("before the window") << u"2024-01-01"_s << u"2024-12-31"_s << u"09:00-18:00"_s << u"08:59:59"_s
                                 << false << false << all << name << u"이용할 수 없는 시간입니다. "_s
                                 << VoicePrompt::OutOfTime;
        // A window with one empty end sets no time limit at all, not a half-open one: 23:30 passes
        // even though the start is 09:00.
        row("empty end: no time limit") << u"2024-01-01"_s << u"2024-12-31"_s << u"09:00-"_s << u"23:30:00"_s
                                        << false << false << all << welcome << QString() << VoicePrompt::Ok;
        row("empty start: no time limit")
            << u"2024-01-01"_s << u"2024-12-31"_s << u"-18:00"_s << u"23:30:00"_s << false << false << all
            << welcome << QString() << VoicePrompt::Ok;
        // Today is Wednesday (수), which is missing from 월화목금, so the current registration refuses
        // the day.
        row("not a week day of the registration")
            << u"2024-01-01"_s << u"2024-12-31"_s << QString() << u"10:00:00"_s << false << false
            << u"월화목금"_s << name << u"이용하실 수 없는 요일입니다."_s << VoicePrompt::WrongWeekday;
        // The only registration ended yesterday, so no week days apply today. This is refused with
        // the same week-day message and prompt.
        row("registrations ended") << u"2024-01-01"_s << u"2024-12-31"_s << QString() << u"10:00:00"_s
                                   << false << false << u"ended"_s << name
                                   << u"이용하실 수 없는 요일입니다."_s << VoicePrompt::WrongWeekday;
        // A registration allowing only Wednesday is enough on this Wednesday.
        row("one week day among others")
            << u"2024-01-01"_s << u"2024-12-31"_s << QString() << u"10:00:00"_s << false << false << u"수"_s
            << welcome << QString() << VoicePrompt::Ok;
    }
    void periodRules()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, window);
        QFETCH(QString, now);
        QFETCH(bool, visited);
        QFETCH(bool, several);
        QFETCH(QString, week);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        QFETCH(VoicePrompt, prompt);

        // Every window in the data is either empty or holds a dash, so the split always gives two
        // entries. For example, "09:00-" splits into "09:00" and an empty end time.
        const QStringList times = window.isEmpty() ? QStringList{QString(), QString()} : window.split(u'-');
        periodMember(start, end, times[0], times[1]);
        // In the "ended" case the member's only registration closed on 2024-05-14, so no
        // registration covers today.
        if (week == u"ended"_s) {
            registration(u"2024-01-01"_s, u"2024-05-14"_s, u"월화수목금토일"_s);
        } else {
            // A registration that has not begun does not count, whatever its days.
            registration(u"2024-05-16"_s, u"2024-12-31"_s, u"월화수목금토일"_s);
            registration(u"2024-01-01"_s, u"2024-12-31"_s, week);
        }
        if (visited)
            visitedToday(u"000010"_s);
        // The setup field PrinterUse is what the "several" column switches; the rows above show it
        // allows a second visit on the same day.
        f->setup({{u"PrinterUse"_s, several}});
        // Sets the fixed clock to `now` on 2024-05-15 before reload, so the components read the
        // rows at that time.
        f->at(now);
        f->reload();
        QVERIFY(f->go(u"000010"_s));
        // Snapshots taken before the call, so a refusal can be checked as writing nothing at all.
        const int visitsBefore = f->visits(u"000010"_s);
        const QVariantList rowBefore = f->memberRow(u"000010"_s);

        const CheckIn::Outcome out = CheckIn::period(*f->dm);
        QCOMPARE(out.line1, line1);
        QCOMPARE(out.line2, line2);
        QCOMPARE(out.prompt, prompt);
        // Ok is the only prompt for an accepted check-in, and any refusal shows line2 in red.
        const bool accepted = prompt == VoicePrompt::Ok;
        QCOMPARE(out.accepted, accepted);
        QCOMPARE(out.line2Red, !accepted);
        if (accepted) {
            QCOMPARE(f->visits(u"000010"_s), visitsBefore + 1);
            // Incount goes from 5 to 6 and LastDate becomes today. Jancount stays 0, since a
            // period member uses no coupons.
            QCOMPARE(f->memberRow(u"000010"_s), (QVariantList{6.0, 0.0, u"2024-05-15"_s}));
            // The newest Visit row carries the name, a count of 1 (printed as 1.0), the month, the
            // clock time and the week day. For example, at 10:00:00 it reads
            // 김민준|1.0|2024-05|10:00:00|수.
            QCOMPARE(
                joinedRow(f->dm->Database,
                          u"Name || '|' || Incount || '|' || InMonth || '|' || InTime || '|' || InWeek"_s,
                          u"FROM Visit WHERE Gono = ? ORDER BY No DESC"_s, {u"000010"_s}),
                u"김민준|1.0|2024-05|"_s + now + u"|수"_s);
            // The desk's components show the new visit and counters at once.
            QCOMPARE(f->dm->DbVisit->recordCount(), visitsBefore + 1);
            // The open DbVisit and DbGomast components must reflect the new visit without a
            // reload.
            QCOMPARE(f->dm->DbGomast->field(u"Incount"_s).asFloat(), 6.0);
        } else {
            QCOMPARE(f->visits(u"000010"_s), visitsBefore);
            QCOMPARE(f->memberRow(u"000010"_s), rowBefore);
        }
    }

    // Coupon rows fix the uses left, whether the member visited today and whether several visits a
    // day are allowed.
    void couponRules_data()
    {
        QTest::addColumn<double>("jancount");
        QTest::addColumn<bool>("visited");
        QTest::addColumn<bool>("several");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<VoicePrompt>("prompt");

        // With one use left, an accepted visit reports the count after using it: 1 - 1 = 0.
        QTest::newRow("last use") << 1.0 << false << false << u"이서연 회원님 환영합니다."_s << QString()
                                  << u"잔여횟수는 0 회 입니다."_s << VoicePrompt::Ok;
        QTest::newRow("no uses left")
            << 0.0 << false << false << u"이서연 회원님"_s << u"이용 하실 수 없습니다."_s
            << u"잔여횟수는 0 회 입니다."_s << VoicePrompt::NoCoupon;
        // A negative count still refuses, and takes precedence over today's visit; the remaining
        // line shows the stored -1 unchanged.
        QTest::newRow("below zero, visited: no uses wins")
            << -1.0 << true << false << u"이서연 회원님"_s << u"이용 하실 수 없습니다."_s
            << u"잔여횟수는 -1 회 입니다."_s << VoicePrompt::NoCoupon;
        // A refusal leaves the count unchanged, so the remaining line shows the stored 3.
        QTest::newRow("visited today")
            << 3.0 << true << false << u"이서연 회원님"_s << u"오늘은 이미 이용하셨습니다."_s
            << u"잔여횟수는 3 회 입니다."_s << VoicePrompt::AlreadyToday;
        // When a second visit is allowed it uses a coupon like any other: 3 becomes 2.
        QTest::newRow("visited today, several allowed")
            << 3.0 << true << true << u"이서연 회원님 환영합니다."_s << QString()
            << u"잔여횟수는 2 회 입니다."_s << VoicePrompt::Ok;
    }
    void couponRules()
    {
        QFETCH(double, jancount);
        QFETCH(bool, visited);
        QFETCH(bool, several);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        QFETCH(QString, remaining);
        QFETCH(VoicePrompt, prompt);

        // No period, time or week day applies to a coupon member.
        f->member(u"000020"_s, u"이서연"_s, u"쿠폰회원"_s,
                  {{u"Jancount"_s, jancount},
                   {u"Incount"_s, 9},
                   {u"StartDate"_s, u"2020-01-01"_s},
                   {u"EndDate"_s, u"2020-01-02"_s},
                   {u"StartTime"_s, u"06:00"_s},
                   {u"EndTime"_s, u"07:00"_s}});
        // The member's dates and window in the call above are all in the past, so an acceptance
        // proves coupon() ignores them.
        if (visited)
            visitedToday(u"000020"_s);
        f->setup({{u"PrinterUse"_s, several}});
        f->reload();
        QVERIFY(f->go(u"000020"_s));
        const int visitsBefore = f->visits(u"000020"_s);
        const QVariantList rowBefore = f->memberRow(u"000020"_s);

        const CheckIn::Outcome out = CheckIn::coupon(*f->dm);
        QCOMPARE(out.line1, line1);
        QCOMPARE(out.line2, line2);
        QCOMPARE(out.remainingLine, remaining);
        QCOMPARE(out.prompt, prompt);
        if (prompt == VoicePrompt::Ok) {
            QCOMPARE(f->visits(u"000020"_s), visitsBefore + 1);
            // An accepted coupon visit adds one to Incount (9 to 10), takes one from Jancount and
            // stamps today as LastDate.
            QCOMPARE(f->memberRow(u"000020"_s), (QVariantList{10.0, jancount - 1, u"2024-05-15"_s}));
        } else {
            QCOMPARE(f->visits(u"000020"_s), visitsBefore);
            QCOMPARE(f->memberRow(u"000020"_s), rowBefore);
        }
    }

    // The coupon member's last use, then the next swipe: refused with NO1.
    void couponRunsOut()
    {
        // Starts with one use left and no visits.
        f->member(u"000020"_s, u"이서연"_s, u"쿠폰회원"_s, {{u"Jancount"_s, 1}, {u"Incount"_s, 0}});
        f->setup({{u"PrinterUse"_s, true}});
        f->reload();
        QVERIFY(f->go(u"000020"_s));
        // PrinterUse is on, so the second call on the same day is not refused for the visit alone;
        // only the exhausted count can refuse it.
        QCOMPARE(CheckIn::coupon(*f->dm).prompt, VoicePrompt::Ok);
        // The second swipe finds Jancount at 0 and is refused; the visit count shows only the
        // first call wrote a row.
        const CheckIn::Outcome next = CheckIn::coupon(*f->dm);
        QCOMPARE(next.prompt, VoicePrompt::NoCoupon);
        QCOMPARE(next.remainingLine, u"잔여횟수는 0 회 입니다."_s);
        QCOMPARE(f->visits(u"000020"_s), 1);
    }

    void lockers_data()
    {
        QTest::addColumn<QVariant>("racaNo1");
        QTest::addColumn<QString>("eDate1");
        QTest::addColumn<bool>("inUse1");
        QTest::addColumn<QVariant>("racaNo2");
        QTest::addColumn<QString>("eDate2");
        QTest::addColumn<QString>("line2");
        QTest::addColumn<bool>("red2");
        QTest::addColumn<QString>("line3");
        QTest::addColumn<bool>("red3");
        QTest::addColumn<VoicePrompt>("prompt");

        // An end date of yesterday has expired: the personal locker line is red and the prompt
        // becomes LockerExpired, yet the check-in is still accepted.
        QTest::newRow("personal expired yesterday")
            << QVariant(12) << u"2024-05-14"_s << true << QVariant() << QString()
            << u"개인라카 : 12 [2024-05-14]"_s << true << QString() << false << VoicePrompt::LockerExpired;
        // A locker ending today has not expired yet.
        QTest::newRow("personal ends today")
            << QVariant(12) << u"2024-05-15"_s << true << QVariant() << QString()
            << u"개인라카 : 12 [2024-05-15]"_s << false << QString() << false << VoicePrompt::Ok;
        // Only the club locker (Raca2) is expired: line2 stays normal, line3 is red and the prompt
        // still reports the expired locker.
        QTest::newRow("club expired, personal fine")
            << QVariant(3) << u"2024-06-30"_s << true << QVariant(40) << u"2024-05-01"_s
            << u"개인라카 : 3 [2024-06-30]"_s << false << u"클럽라카 : 40 [2024-05-01]"_s << true
            << VoicePrompt::LockerExpired;
        // A locker row whose Status is false produces no locker line, even with a past end date.
        QTest::newRow("locker not in use")
            << QVariant(12) << u"2024-05-01"_s << false << QVariant() << QString() << QString() << false
            << QString() << false << VoicePrompt::Ok;
        // With no locker number on the member, no locker line is shown, even though Raca1 holds a
        // row for the member.
        QTest::newRow("no locker number") << QVariant() << u"2024-05-01"_s << true << QVariant() << QString()
                                          << QString() << false << QString() << false << VoicePrompt::Ok;
    }
    void lockers()
    {
        QFETCH(QVariant, racaNo1);
        QFETCH(QString, eDate1);
        QFETCH(bool, inUse1);
        QFETCH(QVariant, racaNo2);
        QFETCH(QString, eDate2);
        QFETCH(QString, line2);
        QFETCH(bool, red2);
        QFETCH(QString, line3);
        QFETCH(bool, red3);
        QFETCH(VoicePrompt, prompt);

        f->member(u"000030"_s, u"박지훈"_s, u"쿠폰회원"_s,
                  {{u"Jancount"_s, 5}, {u"RacaNo1"_s, racaNo1}, {u"RacaNo2"_s, racaNo2}});
        // Raca1 always gets a row. It takes number 1 when the member has no locker number, so the
        // "no locker number" row tests the member field and not a missing row.
        f->insert(u"Raca1"_s, {{u"RacaNo"_s, racaNo1.isNull() ? 1 : racaNo1.toInt()},
                               {u"Gono"_s, u"000030"_s},
                               {u"Status"_s, inUse1},
                               {u"eDate"_s, eDate1}});
        if (!racaNo2.isNull())
            f->insert(u"Raca2"_s, {{u"RacaNo"_s, racaNo2},
                                   {u"Gono"_s, u"000030"_s},
                                   {u"Status"_s, true},
                                   {u"eDate"_s, eDate2}});
        f->reload();
        QVERIFY(f->go(u"000030"_s));
        const CheckIn::Outcome out = CheckIn::coupon(*f->dm);
        QVERIFY(out.accepted);
        QCOMPARE(out.line2, line2);
        QCOMPARE(out.line2Red, red2);
        QCOMPARE(out.line3, line3);
        QCOMPARE(out.line3Red, red3);
        QCOMPARE(out.prompt, prompt);
    }

    // BirthChk 3 sets how many days around the birthday the greeting shows. Today is 2024-05-15,
    // so 05-12 and 05-18 are inside and 05-11 and 05-19 are outside.
    void greetingWindow_data()
    {
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<bool>("shown");
        QTest::newRow("3 days ago") << u"2024-05-12"_s << true;
        QTest::newRow("4 days ago") << u"2024-05-11"_s << false;
        QTest::newRow("in 3 days") << u"2024-05-18"_s << true;
        QTest::newRow("in 4 days") << u"2024-05-19"_s << false;
        // A birthday that is not a date gets no greeting and must not fail.
        QTest::newRow("not a date") << u" "_s << false;
    }
    void greetingWindow()
    {
        QFETCH(QString, birthday);
        QFETCH(bool, shown);
        f->member(u"000040"_s, u"최유나"_s, u"일반회원"_s, {{u"yBirthDay"_s, birthday}});
        f->setup({{u"BirthChk"_s, 3}});
        f->reload();
        QVERIFY(f->go(u"000040"_s));
        const std::optional<CheckIn::Greeting> g = CheckIn::greeting(*f->dm);
        QCOMPARE(g.has_value(), shown);
        if (shown) {
            QCOMPARE(g->line1, u"최유나님의"_s);
            QCOMPARE(g->line2, u"생일["_s + birthday + u"] 을 축하드립니다."_s);
        }
    }

    // The command: greeting first, then by kind; a period member without valid dates gets the message
    // and no popup; a general member goes to the goods sale.
    void command_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("message");

        // Every member in command() has today as birthday, so "greeting" is always the first step;
        // what follows depends on the kind.
        QTest::newRow("general") << u"일반회원"_s << QString() << QString() << u"greeting sellGoods"_s
                                 << QString();
        QTest::newRow("period") << u"기간회원"_s << u"2024-01-01"_s << u"2024-12-31"_s << u"greeting period"_s
                                << QString();
        // A start date that is not a date shows a message in a dialog and does not call
        // showPeriod, so no visit is written.
        QTest::newRow("period without a start")
            << u"기간회원"_s << u" "_s << u"2024-12-31"_s << u"greeting"_s
            << u"등록된 프로그램이 없거나.\r\r회원의 시작일에 문제가 있습니다."_s;
        // Month 13 makes the end date invalid, which gives the message about the end date instead.
        QTest::newRow("period without an end")
            << u"기간회원"_s << u"2024-01-01"_s << u"2024-13-01"_s << u"greeting"_s
            << u"등록된 프로그램이 없거나.\r\r회원의 종료일에 문제가 있습니다."_s;
        QTest::newRow("coupon") << u"쿠폰회원"_s << QString() << QString() << u"greeting coupon"_s
                                << QString();
        // An unknown kind gets only the greeting: nothing is sold and no visit is written.
        QTest::newRow("another kind") << u"VIP"_s << QString() << QString() << u"greeting"_s << QString();
    }
    void command()
    {
        QFETCH(QString, kind);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, steps);
        QFETCH(QString, message);
        f->member(u"000050"_s, u"정하늘"_s, kind,
                  {{u"StartDate"_s, start},
                   {u"EndDate"_s, end},
                   {u"Jancount"_s, 2},
                   {u"yBirthDay"_s, u"2024-05-15"_s}});
        f->insert(u"Registry"_s, {{u"Gono"_s, u"000050"_s},
                                  {u"StartDate"_s, u"2024-01-01"_s},
                                  {u"EndDate"_s, u"2024-12-31"_s},
                                  {u"Week"_s, u"수"_s}});
        f->reload();
        QVERIFY(f->go(u"000050"_s));
        // The Screens callbacks record which screens run() calls and in what order. A refused
        // outcome is recorded as "refused" so it cannot be mistaken for an accepted one.
        QStringList seen;
        CheckIn::Screens screens;
        screens.greeting = [&](const CheckIn::Greeting&) { seen << u"greeting"_s; };
        screens.showPeriod = [&](const CheckIn::Outcome& o) {
            seen << (o.accepted ? u"period"_s : u"refused"_s);
        };
        screens.showCoupon = [&](const CheckIn::Outcome& o) {
            seen << (o.accepted ? u"coupon"_s : u"refused"_s);
        };
        screens.sellGoods = [&] { seen << u"sellGoods"_s; };
        Dialogs::clearShown();
        CheckIn::run(*f->dm, screens);
        QCOMPARE(seen.join(u' '), steps);
        QCOMPARE(Dialogs::shownTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        // Only an accepted period or coupon step writes a visit; "refused" contains neither word.
        const bool wrote = steps.contains(u"period"_s) || steps.contains(u"coupon"_s);
        QCOMPARE(f->visits(u"000050"_s), wrote ? 1 : 0);
    }

    // A failure after the visit row is written (the member row cannot be updated) leaves neither: the visit
    // is not counted without its row, nor the row kept without its count.
    void failedWriteLeavesNothing()
    {
        f->member(u"000060"_s, u"한결"_s, u"쿠폰회원"_s,
                  {{u"Jancount"_s, 3}, {u"Incount"_s, 1}, {u"LastDate"_s, u"2024-05-01"_s}});
        f->reload();
        QVERIFY(f->go(u"000060"_s));
        // From here on every UPDATE of GoMast fails, so the Visit insert succeeds and the member
        // update after it fails.
        refuseWrites(f->dm->Database, u"NoMemberUpdate"_s, u"GoMast"_s, u"UPDATE"_s, {}, u"disk I/O error"_s);
        // The failure reaches the caller as an EngineError, and the visit row written before it
        // must be undone.
        QVERIFY_THROWS_EXCEPTION(EngineError, CheckIn::coupon(*f->dm));
        QCOMPARE(f->visits(u"000060"_s), 0);
        QCOMPARE(f->memberRow(u"000060"_s), (QVariantList{1.0, 3.0, u"2024-05-01"_s}));
        // The components hold no half-written visit either, and the next check-in goes through.
        QCOMPARE(f->dm->DbVisit->recordCount(), 0);
        // The member component must not be left in edit state, or the next check-in would start
        // from a half-made edit.
        QCOMPARE(f->dm->DbGomast->state(), TDataSet::State::Browse);
        // With writes allowed again, a normal check-in must succeed: Incount 1 to 2, Jancount 3 to
        // 2.
        allowWrites(f->dm->Database, u"NoMemberUpdate"_s, u"GoMast"_s);
        QVERIFY(f->go(u"000060"_s));
        QVERIFY(CheckIn::coupon(*f->dm).accepted);
        QCOMPARE(f->visits(u"000060"_s), 1);
        QCOMPARE(f->memberRow(u"000060"_s), (QVariantList{2.0, 2.0, u"2024-05-15"_s}));
    }

    // The server breaks the check-in off once for another desk's sake, after the visit row was written:
    // it is made again whole and counts once.
    void brokenOffByTheServerIsMadeAgain()
    {
        // Only a server engine can break a transaction off, so this test runs there alone.
        if (!f->dm->Database.isServer())
            QSKIP("the server breaks transactions off");
        f->member(u"000060"_s, u"한결"_s, u"쿠폰회원"_s,
                  {{u"Jancount"_s, 3}, {u"Incount"_s, 1}, {u"LastDate"_s, u"2024-05-01"_s}});
        f->reload();
        QVERIFY(f->go(u"000060"_s));
        // Breaks off only the first GoMast update. The check-in must then be made again in full,
        // so one visit is counted, not two and not none.
        breakOffOnce(f->dm->Database, u"break_once"_s, u"GoMast"_s, u"UPDATE"_s);
        QVERIFY(CheckIn::coupon(*f->dm).accepted);
        QCOMPARE(f->visits(u"000060"_s), 1);
        QCOMPARE(f->memberRow(u"000060"_s), (QVariantList{2.0, 2.0, u"2024-05-15"_s}));
        // After the retry, DbGomast must still stand on the member that was checked in.
        QCOMPARE(f->dm->DbGomast->field(u"Gono"_s).asString(), u"000060"_s);
    }

    // A full disk: the check-in says so in Korean, writes nothing, and the next one after goes through.
    void diskFullLeavesNothingAndWorksAfter()
    {
        // The simulated full disk affects only the local database file.
        if (TestServer::active())
            QSKIP("the server writes to a disk of its own");
        f->member(u"000070"_s, u"가득"_s, u"쿠폰회원"_s,
                  {{u"Jancount"_s, 3}, {u"Incount"_s, 1}, {u"LastDate"_s, u"2024-05-01"_s}});
        f->reload();
        QVERIFY(f->go(u"000070"_s));
        QString message;
        {
            // The full disk lasts only while `full` is in scope, so the check-in after the block
            // runs with space again.
            DiskFull full;
            QVERIFY(full.isSet());
            try {
                CheckIn::coupon(*f->dm);
            } catch (const EngineError& e) {
                message = e.message();
            }
        }
        // The message must be the Korean notice that nothing was saved because the disk could not
        // be written.
        QVERIFY2(message.startsWith(u"디스크에 쓰지 못해 저장하지 않았습니다."_s), qPrintable(message));
        QCOMPARE(f->visits(u"000070"_s), 0);
        QCOMPARE(f->memberRow(u"000070"_s), (QVariantList{1.0, 3.0, u"2024-05-01"_s}));
        QCOMPARE(f->dm->DbVisit->recordCount(), 0);
        // The same member checks in again with nothing left over from the failure: one visit and
        // counters moved once.
        QVERIFY(f->go(u"000070"_s));
        QVERIFY(CheckIn::coupon(*f->dm).accepted);
        QCOMPARE(f->visits(u"000070"_s), 1);
        QCOMPARE(f->memberRow(u"000070"_s), (QVariantList{2.0, 2.0, u"2024-05-15"_s}));
    }
};

// Runs the tests without a GUI application object; the .moc include supplies the meta-object code
// for TestCheckIn.
QTEST_GUILESS_MAIN(TestCheckIn)
#include "tst_checkin.moc"

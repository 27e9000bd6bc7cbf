/*
 * Qt Test cases for ProgramRegistration with no screen shown. They cover the end date rule, the
 * member's derived period, window and status, the money added to the member, refusals and a failed
 * write. Each test starts with member 000001 at OutPay 10,000 and MiPay 5,000, program 0001 at
 * 150,000 for 3 months, and trainer 0001. They call reload, appendNew and confirm in that order;
 * confirm returns an empty string on success or the message to show. GDate defaults to 2024-05-15,
 * and the status cases treat that day as today.
 */
#include "Helpers.h"
#include "MemberKinds.h"
#include "ProgramRegistration.h"
#include "ProgramsFixture.h"

using namespace Qt::StringLiterals;
using ProgramRegistration::Input;

namespace {

// A whole screen's worth of a registration: the period and window, price 150,000 paid 100,000.
Input typed(const QString& start, const QString& end, const QString& startTime = u"00:00"_s,
            const QString& endTime = u"24:00"_s)
{
    // Times from 00:00 to 24:00 mean no limit on the window. Amounts are given as typed, with
    // thousands separators, and miPay 50,000 equals 150,000 less 100,000.
    return {.gDate = u"2024-05-15"_s,
            .startDate = start,
            .endDate = end,
            .startTime = startTime,
            .endTime = endTime,
            .outPay = u"150,000"_s,
            .inPay = u"100,000"_s,
            .miPay = u"50,000"_s,
            .payGubun = u"신용카드"_s,
            .damdangName = u"김코치"_s};
}

} // namespace

// Registering a period member: the end date rule, the member's period, window, status and money derived
// from the registrations, and the row and the member stored together or not at all.
class TestRegistration : public QObject
{
    Q_OBJECT
    ProgramsFixture f;

    // Inserts a Registry row for member 000001 directly into the table, bypassing confirm, so it
    // gives dates and times but adds no money to the member.
    void registration(const QString& start, const QString& end, const QString& startTime,
                      const QString& endTime)
    {
        f.insert(u"Registry"_s, {{u"Gono"_s, u"000001"_s},
                                 {u"StartDate"_s, start},
                                 {u"EndDate"_s, end},
                                 {u"StartTime"_s, startTime},
                                 {u"EndTime"_s, endTime}});
    }

    // The member's derived fields as stored.
    QStringList period()
    {
        // Status is the fifth value; after a failed write all five read as empty.
        return {f.memberText(u"000001"_s, u"StartDate"_s), f.memberText(u"000001"_s, u"EndDate"_s),
                f.memberText(u"000001"_s, u"StartTime"_s), f.memberText(u"000001"_s, u"EndTime"_s),
                f.memberText(u"000001"_s, u"Status"_s)};
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(f.open());
        f.member(u"000001"_s, MemberKinds::Period, {{u"OutPay"_s, 10'000}, {u"MiPay"_s, 5'000}});
        f.program(u"0001"_s, u"3개월 레슨"_s, 3, 150'000);
        f.trainer(u"0001"_s, u"김코치"_s);
    }
    void cleanup() { f.close(); }

    // Each expected end is the start moved by the months, with the day lowered to the last day of
    // a shorter month, then less one day.
    void endDate_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("end");
        // 2024-01-15 plus 3 months is 2024-04-15; less a day gives 2024-04-14.
        QTest::newRow("day kept") << QDate(2024, 1, 15) << 3 << QDate(2024, 4, 14);
        // 2024-01-31 plus 1 month lands on 29 February in a leap year; less a day gives 28
        // February.
        QTest::newRow("into a leap February") << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 28);
        // Without a leap day the month ends on the 28th, so the end is the 27th.
        QTest::newRow("into a common February") << QDate(2023, 1, 31) << 1 << QDate(2023, 2, 27);
        // 2025 has no 29 February, so the start lands on 2025-02-28; less a day gives 2025-02-27.
        QTest::newRow("29 February a year on") << QDate(2024, 2, 29) << 12 << QDate(2025, 2, 27);
        QTest::newRow("31st into a 30-day month") << QDate(2024, 3, 31) << 1 << QDate(2024, 4, 29);
        // 2024-11-30 plus 3 months is lowered to 2025-02-28; less a day gives 2025-02-27.
        QTest::newRow("across the year") << QDate(2024, 11, 30) << 3 << QDate(2025, 2, 27);
        // 2024-12-01 plus 1 month is 2025-01-01; less a day gives the last day of December.
        QTest::newRow("first of the month") << QDate(2024, 12, 1) << 1 << QDate(2024, 12, 31);
        // An invalid start gives an invalid end, not a date.
        QTest::newRow("no start") << QDate() << 3 << QDate();
    }
    void endDate()
    {
        QFETCH(QDate, start);
        QFETCH(int, months);
        QFETCH(QDate, end);
        QCOMPARE(ProgramRegistration::endDate(start, months), end);
    }

    // The member's period spans the running registrations: earliest start, latest end, earliest
    // start time and latest end time. Status is True while 2024-05-15 falls within it.
    void memberPeriodFromRunningRegistrations_data()
    {
        QTest::addColumn<QStringList>("earlier"); // start, end, start time, end time; empty: none
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("member"); // start, end, start time, end time, status
        // Windows of 09:00-18:00 and 06:00-22:00 widen to 06:00-22:00, and the dates to 2024-01-01
        // through 2024-12-31.
        QTest::newRow("a second registration widens the window")
            << QStringList{u"2024-01-01"_s, u"2024-06-30"_s, u"09:00"_s, u"18:00"_s}
            << QStringList{u"2024-03-01"_s, u"2024-12-31"_s, u"06:00"_s, u"22:00"_s}
            << QStringList{u"2024-01-01"_s, u"2024-12-31"_s, u"06:00"_s, u"22:00"_s, u"True"_s};
        QTest::newRow("no limit stays no limit")
            << QStringList{u"2024-04-01"_s, u"2024-06-30"_s, u"00:00"_s, u"24:00"_s}
            << QStringList{u"2024-05-01"_s, u"2024-07-31"_s, u"00:00"_s, u"24:00"_s}
            << QStringList{u"2024-04-01"_s, u"2024-07-31"_s, u"00:00"_s, u"24:00"_s, u"True"_s};
        // The 2023 registration ended before today, so its earlier start and wider 05:00-23:00
        // hours are ignored.
        QTest::newRow("an ended registration does not count")
            << QStringList{u"2023-01-01"_s, u"2023-12-31"_s, u"05:00"_s, u"23:00"_s}
            << QStringList{u"2024-05-01"_s, u"2024-07-31"_s, u"09:00"_s, u"18:00"_s}
            << QStringList{u"2024-05-01"_s, u"2024-07-31"_s, u"09:00"_s, u"18:00"_s, u"True"_s};
        // A start of 2024-05-22 is after today, so the period is filled in but status is False.
        QTest::newRow("starting next week")
            << QStringList() << QStringList{u"2024-05-22"_s, u"2024-08-21"_s, u"00:00"_s, u"24:00"_s}
            << QStringList{u"2024-05-22"_s, u"2024-08-21"_s, u"00:00"_s, u"24:00"_s, u"False"_s};
        // The end date itself still counts as running.
        QTest::newRow("ending today still runs")
            << QStringList() << QStringList{u"2024-02-16"_s, u"2024-05-15"_s, u"00:00"_s, u"24:00"_s}
            << QStringList{u"2024-02-16"_s, u"2024-05-15"_s, u"00:00"_s, u"24:00"_s, u"True"_s};
        // With no running registration, all four period fields are cleared and status is False.
        QTest::newRow("the only registration has ended")
            << QStringList() << QStringList{u"2024-01-01"_s, u"2024-05-14"_s, u"00:00"_s, u"24:00"_s}
            << QStringList{QString(), QString(), QString(), QString(), u"False"_s};
    }
    void memberPeriodFromRunningRegistrations()
    {
        QFETCH(QStringList, earlier);
        QFETCH(QStringList, added);
        QFETCH(QStringList, member);
        if (!earlier.isEmpty())
            registration(earlier[0], earlier[1], earlier[2], earlier[3]);
        f.reload();
        ProgramRegistration::appendNew(*f.dm);
        // An empty string means confirm stored both the registration and the member. The empty {}
        // passes no old amounts, since the row is new.
        QCOMPARE(ProgramRegistration::confirm(*f.dm, typed(added[0], added[1], added[2], added[3]), {}),
                 QString());
        QCOMPARE(period(), member);
        QCOMPARE(f.count(u"Registry"_s), earlier.isEmpty() ? 1 : 2);
    }

    // Checks a new row's defaults, then what chooseProgram and chooseTrainer copy into it, then
    // the stored row after confirm, where the typed values replace the defaults.
    void newRowAndItsStoredFields()
    {
        f.reload();
        ProgramRegistration::appendNew(*f.dm);
        TTable* reg = f.dm->DbRegistry;
        QCOMPARE(reg->state(), TDataSet::State::Insert);
        QCOMPARE(reg->field(u"GDate"_s).asString(), u"2024-05-15"_s);
        // This default is replaced by typed's 신용카드 at confirm.
        QCOMPARE(reg->field(u"PayGubun"_s).asString(), u"현금"_s);
        QCOMPARE(reg->field(u"StartTime"_s).asString() + reg->field(u"EndTime"_s).asString(),
                 u"00:0024:00"_s);

        f.dm->DbProgram->first();
        // chooseProgram copies from the current Program row, so first() moves to 0001 beforehand.
        ProgramRegistration::chooseProgram(*f.dm);
        QCOMPARE(reg->field(u"Outpay"_s).asFloat(), 150'000.0);
        QCOMPARE(reg->field(u"InPay"_s).asFloat(), 150'000.0);
        QCOMPARE(reg->field(u"ProgramTime"_s).asInteger(), 3);
        f.dm->DbDamdang->first();
        ProgramRegistration::chooseTrainer(*f.dm);
        QCOMPARE(ProgramRegistration::confirm(*f.dm, typed(u"2024-05-15"_s, u"2024-08-14"_s), {}), QString());

        // GMonth is the year and month of GDate, 2024-05; Week comes from the chosen program.
        QCOMPARE(
            f.joined(u"Gono || '|' || Name || '|' || GDate || '|' || GMonth || '|' || ProgramCode || "
                     u"'|' || ProgramName || '|' || Week || '|' || DamdangNo || '|' || DamdangName || '|' || "
                     u"PayGubun || '|' || Outpay || '|' || InPay || '|' || MiPay"_s,
                     u"FROM Registry"_s),
            u"000001|회원000001|2024-05-15|2024-05|0001|3개월 "
            u"레슨|월수금|0001|김코치|신용카드|150000.0|100000.0|"
            u"50000.0"_s);
        // The member's totals take the whole registration: its price and what is still owed.
        QCOMPARE(f.memberNumber(u"000001"_s, u"OutPay"_s), 160'000.0);
        // MiPay 5,000 + 50,000 = 55,000, the amount still owed.
        QCOMPARE(f.memberNumber(u"000001"_s, u"MiPay"_s), 55'000.0);
        // Both tables are left in browse state after a successful confirm.
        QCOMPARE(reg->state(), TDataSet::State::Browse);
        QCOMPARE(f.dm->DbGomast->state(), TDataSet::State::Browse);
    }

    // An edit passes the row's old amounts, so the member gets only the difference.
    void editAppliesTheMoneyDifference()
    {
        f.reload();
        ProgramRegistration::appendNew(*f.dm);
        QCOMPARE(ProgramRegistration::confirm(*f.dm, typed(u"2024-05-15"_s, u"2024-08-14"_s), {}), QString());
        TTable* reg = f.dm->DbRegistry;
        reg->edit();
        // Read after the first confirm, these old amounts are 150,000 and 50,000.
        const ProgramRegistration::Amounts old{reg->field(u"Outpay"_s).asFloat(),
                                               reg->field(u"MiPay"_s).asFloat()};
        Input changed = typed(u"2024-05-15"_s, u"2024-08-14"_s);
        // A plain number without separators is accepted, just like 20,000.
        changed.outPay = u"120000"_s;
        changed.miPay = u"20,000"_s;
        QCOMPARE(ProgramRegistration::confirm(*f.dm, changed, old), QString());
        QCOMPARE(f.count(u"Registry"_s), 1);
        // OutPay is 160,000 - 150,000 + 120,000 = 130,000, and MiPay is 55,000 - 50,000 + 20,000 =
        // 25,000; the edit adds no row.
        QCOMPARE(f.memberNumber(u"000001"_s, u"OutPay"_s), 10'000.0 + 120'000.0);
        QCOMPARE(f.memberNumber(u"000001"_s, u"MiPay"_s), 5'000.0 + 20'000.0);
    }

    // Each row blanks or spoils one field of otherwise valid input and gives the message confirm
    // must return.
    void refusedBeforeAnythingIsStored_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("no start") << u"start"_s << QString() << u"기간시작일을 정확히 입력하세요"_s;
        QTest::newRow("start not a date")
            << u"start"_s << u"2024-02-30"_s << u"기간시작일을 정확히 입력하세요"_s;
        // A single space counts as no end date.
        QTest::newRow("no end") << u"end"_s << u" "_s << u"기간만료일를 정확히 입력하세요"_s;
        QTest::newRow("no price") << u"outPay"_s << QString() << u"금액을 정확히 입력하세요"_s;
        QTest::newRow("price not a number") << u"outPay"_s << u"15만"_s << u"금액을 정확히 입력하세요"_s;
        // A lone comma leaves no digits, so the payment counts as missing.
        QTest::newRow("no payment") << u"inPay"_s << u","_s << u"입금액을 정확히 입력하세요"_s;
        QTest::newRow("rest not a number") << u"miPay"_s << u"-"_s << u"잔금을 정확히 입력하세요"_s;
    }
    void refusedBeforeAnythingIsStored()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        f.reload();
        ProgramRegistration::appendNew(*f.dm);
        Input in = typed(u"2024-05-15"_s, u"2024-08-14"_s);
        // Any field name not listed falls through to miPay.
        QString* target = field == u"start"_s    ? &in.startDate
                          : field == u"end"_s    ? &in.endDate
                          : field == u"outPay"_s ? &in.outPay
                          : field == u"inPay"_s  ? &in.inPay
                                                 : &in.miPay;
        *target = value;
        QCOMPARE(ProgramRegistration::confirm(*f.dm, in, {}), message);
        QCOMPARE(f.count(u"Registry"_s), 0);
        // OutPay is still the starting 10,000, so the refusal changed nothing on the member.
        QCOMPARE(f.memberNumber(u"000001"_s, u"OutPay"_s), 10'000.0);
        QCOMPARE(f.dm->DbRegistry->state(), TDataSet::State::Insert); // the screen stays open on it
    }

    // The database refuses the member update. confirm must return that refusal's text and store
    // neither the registration nor the member change.
    void failedPostLeavesRowAndMemberUnchanged()
    {
        // Makes UPDATEs on GoMast fail with the given text until allowWrites removes the refusal
        // named refuse_member.
        refuseWrites(f.dm->Database, u"refuse_member"_s, u"GoMast"_s, u"UPDATE"_s, {},
                     u"회원을 기록할 수 없습니다"_s);
        f.reload();
        ProgramRegistration::appendNew(*f.dm);
        f.dm->DbProgram->first();
        ProgramRegistration::chooseProgram(*f.dm);
        const Input in = typed(u"2024-05-15"_s, u"2024-08-14"_s);
        QCOMPARE(ProgramRegistration::confirm(*f.dm, in, {}), u"회원을 기록할 수 없습니다"_s);
        QCOMPARE(f.count(u"Registry"_s), 0);
        // The member's five derived fields stay as seeded, all empty.
        QCOMPARE(period(), (QStringList{QString(), QString(), QString(), QString(), QString()}));
        QCOMPARE(f.memberNumber(u"000001"_s, u"OutPay"_s), 10'000.0);
        QCOMPARE(f.dm->DbGomast->state(), TDataSet::State::Browse);
        // The registration is as it was before "적용", so it can be confirmed again once the cause is gone.
        TTable* reg = f.dm->DbRegistry;
        QCOMPARE(reg->state(), TDataSet::State::Insert);
        QCOMPARE(reg->field(u"ProgramName"_s).asString(), u"3개월 레슨"_s);
        QCOMPARE(reg->field(u"Gono"_s).asString(), u"000001"_s);
        allowWrites(f.dm->Database, u"refuse_member"_s, u"GoMast"_s);
        // Confirming the same Input again succeeds, and OutPay becomes 10,000 + 150,000.
        QCOMPARE(ProgramRegistration::confirm(*f.dm, in, {}), QString());
        QCOMPARE(f.scalar(u"SELECT ProgramName FROM Registry"_s).toString(), u"3개월 레슨"_s);
        QCOMPARE(f.memberNumber(u"000001"_s, u"OutPay"_s), 160'000.0);
    }

    // The member that confirm updates comes from the stored table, not from the copy DbGomast read
    // at reload.
    void memberChangedMeanwhileIsReadAnew()
    {
        f.reload();
        QCOMPARE(f.dm->DbGomast->field(u"OutPay"_s).asFloat(), 10'000.0); // read by the desk
        // Another screen's statement changes the member behind the component.
        f.dm->Database.exec(
            u"UPDATE GoMast SET OutPay = 70000, MiPay = 0, Memo = 'x' WHERE Gono = '000001'"_s);
        ProgramRegistration::appendNew(*f.dm);
        QCOMPARE(ProgramRegistration::confirm(*f.dm, typed(u"2024-05-15"_s, u"2024-08-14"_s), {}), QString());
        // The totals start from the 70,000 written behind the component, not the 10,000 it read:
        // 70,000 + 150,000, and 0 + 50,000 for MiPay.
        QCOMPARE(f.memberNumber(u"000001"_s, u"OutPay"_s), 70'000.0 + 150'000.0);
        QCOMPARE(f.memberNumber(u"000001"_s, u"MiPay"_s), 50'000.0);
        // The Memo set by the other statement survives, so confirm does not write back the stale
        // copy's columns.
        QCOMPARE(f.memberText(u"000001"_s, u"Memo"_s), u"x"_s);
    }
};

QTEST_MAIN(TestRegistration)
#include "tst_registration.moc"

/*
 * Tests the member number allocator, the fields a new member starts with, the status rule for each
 * member kind, and how a changed name is copied into the member's other tables. Each test opens a
 * fresh fixture in init and closes it in cleanup, so rows added by one test never reach the next.
 * Each data-driven test pairs a _data method, which declares columns and rows, with a method that
 * fetches them by the same column names and checks one result per row. The copy tests expect
 * postWithName to leave DbGomast in Browse after success, and in its Insert or Edit state after a
 * failure, with GoMast and Inout unchanged.
 */
#include "MemberFixture.h"

#include "Dialogs.h"
#include "EngineError.h"
#include "Helpers.h"
#include "MemberNumber.h"
#include "MemberRecord.h"
#include "MemberStatus.h"

using namespace Qt::StringLiterals;

// Numbering, the defaults of a new member, the status rules and the name copy.
class TestMemberRecord : public QObject
{
    Q_OBJECT
    MemberFixture f;

private Q_SLOTS:
    // A failed open in init makes QtTest skip the test function, so no test runs against a closed
    // database.
    void init() { QVERIFY(f.open()); }
    void cleanup() { f.close(); }

    void nextNumber_data()
    {
        // readEnd is the number width set before any member is added. The rows show three cases:
        // width 6 pads with zeros (000123 gives 000124), 0 and 30 give the bare number, and 25
        // gives twenty digits.
        QTest::addColumn<int>("readEnd");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty register") << 6 << QStringList() << u"000001"_s;
        // The highest of 000007, 000123 and 000050 is 000123, whatever the insertion order, so the
        // next number is 000124.
        QTest::newRow("after 000123")
            << 6 << QStringList{u"000007"_s, u"000123"_s, u"000050"_s} << u"000124"_s;
        QTest::newRow("no width") << 0 << QStringList{u"41"_s} << u"42"_s;
        QTest::newRow("width above 25") << 30 << QStringList{u"41"_s} << u"42"_s;
        QTest::newRow("width 25 kept to the field") << 25 << QStringList() << u"00000000000000000001"_s;
        // Without a width "9" sorts after "10": the number in use is skipped, not handed out again.
        QTest::newRow("mixed widths") << 0 << QStringList{u"10"_s, u"9"_s} << u"11"_s;
    }
    void nextNumber()
    {
        QFETCH(int, readEnd);
        QFETCH(QStringList, existing);
        QFETCH(QString, next);
        f.setReadEnd(readEnd);
        for (const QString& n : existing)
            f.addMember(n);
        // next reads the register through DbGomast, and the last check requires that DbGomast is
        // left on the IGono index afterwards.
        const MemberNumber::Next got = MemberNumber::next(*f.dm);
        QVERIFY(got.ok());
        QCOMPARE(got.number, next);
        QCOMPARE(f.dm->DbGomast->indexName(), u"IGono"_s);
    }

    // "VIP-1" is the highest number here and is not a whole number. next therefore fails with the
    // conversion message naming it, and the count staying at 2 shows that no row was appended.
    void highestNumberNotWholeAddsNoMember()
    {
        f.addMember(u"000003"_s);
        f.addMember(u"VIP-1"_s);
        const MemberNumber::Next got = MemberNumber::next(*f.dm);
        QVERIFY(!got.ok());
        QCOMPARE(got.error, ConversionErrorText(u"VIP-1"_s));
        QCOMPARE(f.dm->DbGomast->recordCount(), 2);
    }

    void newMemberDefaults()
    {
        // appendNew leaves the row in Insert without posting, so it reaches the database only
        // after the explicit post below.
        MemberRecord::appendNew(*f.dm, u"000009"_s, u"홍길동"_s);
        QCOMPARE(f.dm->DbGomast->state(), TDataSet::State::Insert);
        f.dm->DbGomast->post();
        QVERIFY(f.dm->DbGomast->locate(u"Gono"_s, u"000009"_s));
        const auto s = [&](const QString& name) { return f.dm->DbGomast->field(name).asString(); };
        QCOMPARE(s(u"Name"_s), u"홍길동"_s);
        QCOMPARE(s(u"Gubun"_s), u"기간회원"_s);
        QCOMPARE(s(u"Status"_s), u"F"_s);
        // FirstDate and LastDate both take today's date. StartDate and EndDate are a single blank
        // rather than an empty string.
        QCOMPARE(s(u"FirstDate"_s), u"2024-05-15"_s);
        QCOMPARE(s(u"LastDate"_s), u"2024-05-15"_s);
        QCOMPARE(s(u"StartDate"_s), u" "_s);
        QCOMPARE(s(u"EndDate"_s), u" "_s);
        QCOMPARE(s(u"Dmto"_s), u"자택"_s);
        QCOMPARE(s(u"Dmyn"_s), u"발송함"_s);
        // isNull is checked apart from the value, so a missing default fails even if a null field
        // reads back as 0.0.
        for (const QString& n : {u"Incount"_s, u"Outcount"_s, u"Jancount"_s, u"OutPay"_s, u"BonusJanPay"_s,
                                 u"MiPay"_s, u"Nai"_s}) {
            QVERIFY2(!f.dm->DbGomast->field(n).isNull(), qPrintable(n));
            QCOMPARE(f.dm->DbGomast->field(n).asFloat(), 0.0);
        }
    }

    // Per the rows, 일반회원 gives Anyall whatever its dates. 쿠폰회원 is True only for a positive
    // Jancount (3 gives True, 0 and -7 give False). 기간회원 is True when today lies between start and
    // end, both ends included. An unknown kind gives an empty string.
    void status_data()
    {
        QTest::addColumn<QString>("gubun");
        QTest::addColumn<double>("jancount");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("status");
        // Today is 2024-05-15.
        QTest::newRow("general, any dates")
            << u"일반회원"_s << 0.0 << u"2020-01-01"_s << u"2020-02-01"_s << u"Anyall"_s;
        QTest::newRow("coupon, none left") << u"쿠폰회원"_s << 0.0 << QString() << QString() << u"False"_s;
        QTest::newRow("coupon, three left") << u"쿠폰회원"_s << 3.0 << QString() << QString() << u"True"_s;
        QTest::newRow("coupon, overdrawn") << u"쿠폰회원"_s << -7.0 << QString() << QString() << u"False"_s;
        QTest::newRow("period, running")
            << u"기간회원"_s << 0.0 << u"2024-05-01"_s << u"2024-06-30"_s << u"True"_s;
        QTest::newRow("period, ends today")
            << u"기간회원"_s << 0.0 << u"2024-04-15"_s << u"2024-05-15"_s << u"True"_s;
        QTest::newRow("period, starts today")
            << u"기간회원"_s << 0.0 << u"2024-05-15"_s << u"2024-05-20"_s << u"True"_s;
        QTest::newRow("period, starts tomorrow")
            << u"기간회원"_s << 0.0 << u"2024-05-16"_s << u"2024-06-30"_s << u"False"_s;
        QTest::newRow("period, ended yesterday")
            << u"기간회원"_s << 0.0 << u"2024-04-01"_s << u"2024-05-14"_s << u"False"_s;
        // Blank dates make a period member False even with 5 left, so Jancount plays no part for
        // this kind.
        QTest::newRow("period, blank dates") << u"기간회원"_s << 5.0 << u" "_s << u" "_s << u"False"_s;
        // 2024-02-30 is not a real date, and the row expects plain False rather than an error.
        QTest::newRow("period, broken date")
            << u"기간회원"_s << 0.0 << u"2024-02-30"_s << u"2024-06-30"_s << u"False"_s;
        QTest::newRow("unknown kind") << u"VIP"_s << 3.0 << QString() << QString() << QString();
    }
    void status()
    {
        QFETCH(QString, gubun);
        QFETCH(double, jancount);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, status);
        QCOMPARE(MemberStatus::of(gubun, jancount, start, end), status);
    }

    // Two rows for 000001 in each table check that every row of the member is renamed, and the
    // 000002 row checks that other members keep their names.
    void nameCopiedToEveryTableOfTheMember()
    {
        f.addMember(u"000001"_s, u"김철수"_s);
        f.addMember(u"000002"_s, u"이영희"_s);
        for (const QString& t : MemberRecord::nameTables()) {
            f.addRow(t, u"000001"_s, u"김철수"_s);
            f.addRow(t, u"000001"_s, u"김철수"_s);
            f.addRow(t, u"000002"_s, u"이영희"_s);
        }
        QVERIFY(f.dm->DbGomast->locate(u"Gono"_s, u"000001"_s));
        f.dm->DbGomast->edit();
        f.dm->DbGomast->field(u"Name"_s).setAsString(u"김민수"_s);
        // postWithName posts DbGomast and then writes its Name into every table in nameTables for
        // the rows with the same Gono.
        MemberRecord::postWithName(*f.dm);

        QCOMPARE(f.dm->DbGomast->state(), TDataSet::State::Browse);
        QCOMPARE(f.dm->DbGomast->field(u"Name"_s).asString(), u"김민수"_s);
        for (const QString& t : MemberRecord::nameTables()) {
            QCOMPARE(f.scalar(u"SELECT COUNT(*) FROM "_s + t + u" WHERE Name = \"김민수\""_s).toInt(), 2);
            QCOMPARE(f.scalar(u"SELECT Name FROM "_s + t + u" WHERE Gono = :G"_s, u"000002"_s).toString(),
                     u"이영희"_s);
        }
        // The open detail components show the new name at once.
        QCOMPARE(f.dm->DbVisit->field(u"Name"_s).asString(), u"김민수"_s);
    }

    // The test runs once for an edited member and once for a newly appended one, because the two
    // leave DbGomast in different states after a failure.
    void failedCopyStoresNothingAndKeepsTheEdit_data()
    {
        QTest::addColumn<bool>("newMember");
        QTest::newRow("edited member") << false;
        QTest::newRow("new member") << true;
    }
    void failedCopyStoresNothingAndKeepsTheEdit()
    {
        QFETCH(bool, newMember);
        f.addMember(u"000001"_s, u"김철수"_s);
        // Visit holds rows for both numbers, so each path reaches the broken table: the edit
        // renames 000001's rows and the new member renames the old 000002 row.
        f.addRow(u"Inout"_s, u"000001"_s, u"김철수"_s);
        f.addRow(u"Visit"_s, u"000001"_s, u"김철수"_s);
        f.addRow(u"Visit"_s, u"000002"_s, u"옛 이름"_s); // left by an earlier member of that number
        f.breakUpdatesOf(u"Visit"_s);                    // the last table copied
        if (newMember) {
            MemberRecord::appendNew(*f.dm, u"000002"_s, u"새회원"_s);
        } else {
            QVERIFY(f.dm->DbGomast->locate(u"Gono"_s, u"000001"_s));
            f.dm->DbGomast->edit();
            f.dm->DbGomast->field(u"Name"_s).setAsString(u"김민수"_s);
        }
        // Visit is copied last, so the failure comes after Inout's copy. The checks below show
        // that neither that copy nor the GoMast row was kept.
        QVERIFY_THROWS_EXCEPTION(EngineError, MemberRecord::postWithName(*f.dm));

        // After the failure the record keeps its unposted state and its edited values, so a second
        // postWithName can store them, as the end of the test does.
        QCOMPARE(f.dm->DbGomast->state(), newMember ? TDataSet::State::Insert : TDataSet::State::Edit);
        QCOMPARE(f.dm->DbGomast->field(u"Name"_s).asString(), newMember ? u"새회원"_s : u"김민수"_s);
        QCOMPARE(f.dm->DbGomast->field(u"Gono"_s).asString(), newMember ? u"000002"_s : u"000001"_s);
        // One row in GoMast means 000002 was not inserted, and the name 김철수 means the edit was not
        // stored.
        QCOMPARE(f.scalar(u"SELECT COUNT(*) FROM GoMast"_s).toInt(), 1);
        QCOMPARE(f.scalar(u"SELECT Name FROM GoMast"_s).toString(), u"김철수"_s);
        QCOMPARE(f.scalar(u"SELECT Name FROM Inout"_s).toString(), u"김철수"_s);

        // Once the cause is gone the same row goes through.
        allowWrites(f.dm->Database, u"broken_Visit"_s, u"Visit"_s);
        // The record still pending in DbGomast is posted by this second call. It adds a second
        // member in the new-member case and keeps one row in the edit case.
        MemberRecord::postWithName(*f.dm);
        QCOMPARE(f.scalar(u"SELECT COUNT(*) FROM GoMast"_s).toInt(), newMember ? 2 : 1);
    }
};

// QTEST_GUILESS_MAIN runs the class without a widget application, since these tests touch only
// data.
QTEST_GUILESS_MAIN(TestMemberRecord)
#include "tst_memberrecord.moc"

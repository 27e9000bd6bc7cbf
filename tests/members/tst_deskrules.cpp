/*
 * A fresh DeskFixture is built by init before each test function and dropped by cleanup, so no
 * rows carry over between tests. Most tests insert rows through the fixture, reload it and act
 * through the desk's static commands on the data module. They then check both the stored rows,
 * read back one value at a time with SQL, and the data module's tables. Each _data function pairs
 * inputs with expected outcomes for the test of the same name.
 */
#include "DeskCommands.h"
#include "DeskCounts.h"
#include "DeskFixture.h"
#include "EngineError.h"
#include "LockerPage.h"
#include "MemberDeletion.h"
#include "MemberRowColour.h"
#include "MemberSearch.h"
#include "OperatorLimits.h"
#include "RefuseTrigger.h"

#include <QFile>

using namespace Qt::StringLiterals;

// Registers MemberRowColour as a metatype so QTest::addColumn and QFETCH can carry it in
// rowColour's data table.
Q_DECLARE_METATYPE(MemberRowColour)

// The member desk's rules without its window: colours, counts, deletions and their cascades, the
// clothing toggle, the name search and the locker pages.
class TestDeskRules : public QObject
{
    Q_OBJECT

    std::unique_ptr<DeskFixture> f;

    // Runs a one-value query with bound values and returns it as text; number and rows below do
    // the same as a double and an int.
    QString text(const QString& sql, const QVariantList& values = {})
    {
        return f->scalar(sql, values).toString();
    }
    double number(const QString& sql, const QVariantList& values = {})
    {
        return f->scalar(sql, values).toDouble();
    }
    int rows(const QString& table, const QString& gono)
    {
        // The table name is joined into the SQL text and only the member number is bound, so
        // callers pass table names written in the test itself.
        return f->scalar(u"SELECT count(*) FROM "_s + table + u" WHERE Gono = ?"_s, {gono}).toInt();
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<DeskFixture>();
        QVERIFY(f->dm);
    }
    void cleanup() { f.reset(); }

    // rowColour compares against 2024-05-15. 일반회원 is Blue whatever its dates. 기간회원 is Normal only
    // when that day lies from start to end, both ends included, and Red otherwise, blank or empty
    // dates included whatever the uses. 쿠폰회원 is Normal only with uses above 0, whatever its dates.
    // Any other kind, the empty one included, is Normal.
    void rowColour_data()
    {
        QTest::addColumn<QString>("gubun");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<double>("jancount");
        QTest::addColumn<MemberRowColour>("colour");
        const auto N = MemberRowColour::Normal;
        const auto B = MemberRowColour::Blue;
        const auto R = MemberRowColour::Red;
        QTest::newRow("general, no dates") << u"일반회원"_s << QString() << QString() << 0.0 << B;
        QTest::newRow("general, expired period")
            << u"일반회원"_s << u"2020-01-01"_s << u"2020-02-01"_s << 0.0 << B;
        QTest::newRow("period running") << u"기간회원"_s << u"2024-05-01"_s << u"2024-06-01"_s << 0.0 << N;
        QTest::newRow("period ends today") << u"기간회원"_s << u"2024-04-15"_s << u"2024-05-15"_s << 0.0 << N;
        QTest::newRow("period starts today")
            << u"기간회원"_s << u"2024-05-15"_s << u"2024-08-15"_s << 0.0 << N;
        QTest::newRow("period ended yesterday")
            << u"기간회원"_s << u"2024-04-14"_s << u"2024-05-14"_s << 0.0 << R;
        QTest::newRow("period starts tomorrow")
            << u"기간회원"_s << u"2024-05-16"_s << u"2024-08-16"_s << 0.0 << R;
        QTest::newRow("period blank dates") << u"기간회원"_s << u" "_s << u" "_s << 5.0 << R;
        QTest::newRow("period empty dates") << u"기간회원"_s << QString() << QString() << 5.0 << R;
        QTest::newRow("coupon with uses") << u"쿠폰회원"_s << QString() << QString() << 1.0 << N;
        QTest::newRow("coupon used up") << u"쿠폰회원"_s << u"2024-05-01"_s << u"2024-06-01"_s << 0.0 << R;
        QTest::newRow("coupon overdrawn") << u"쿠폰회원"_s << QString() << QString() << -7.0 << R;
        QTest::newRow("unknown kind") << u"VIP"_s << QString() << QString() << 0.0 << N;
        QTest::newRow("empty kind") << QString() << QString() << QString() << 0.0 << N;
    }
    void rowColour()
    {
        QFETCH(QString, gubun);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(double, jancount);
        QFETCH(MemberRowColour, colour);
        QCOMPARE(memberRowColour(gubun, start, end, jancount, u"2024-05-15"_s), colour);
    }

    void counts()
    {
        f->member(u"000001"_s, u"가"_s, u"기간회원"_s,
                  {{u"StartDate"_s, u"2024-05-01"_s}, {u"EndDate"_s, u"2024-05-15"_s}});
        f->member(u"000002"_s, u"나"_s, u"기간회원"_s,
                  {{u"StartDate"_s, u"2024-04-01"_s}, {u"EndDate"_s, u"2024-05-14"_s}});
        f->member(u"000003"_s, u"다"_s, u"기간회원"_s, {{u"StartDate"_s, u" "_s}, {u"EndDate"_s, u" "_s}});
        f->member(u"000004"_s, u"라"_s, u"쿠폰회원"_s, {{u"Jancount"_s, 3}});
        f->member(u"000005"_s, u"마"_s, u"쿠폰회원"_s, {{u"Jancount"_s, 0}});
        // A general member with a running period and uses counts under neither.
        f->member(u"000006"_s, u"바"_s, u"일반회원"_s,
                  {{u"StartDate"_s, u"2024-05-01"_s}, {u"EndDate"_s, u"2024-06-01"_s}, {u"Jancount"_s, 4}});
        f->reload();

        // Switched on, period counts only 000001, ending on 2024-05-15, not 000002 ending the day
        // before or 000003 with blank dates; coupon counts 000004 with 3 uses but not 000005 with
        // 0.
        const DeskCounts on = DeskCounts::compute(*f->dm, true);
        QCOMPARE(on.totalText(), u"총 고객수 : 6"_s);
        QCOMPARE(on.periodText(), u"기간 인원 : 1"_s);
        QCOMPARE(on.couponText(), u"쿠폰 인원 : 1"_s);

        // Switched off, the period and coupon labels end after the colon with no number while the
        // total is still given.
        const DeskCounts off = DeskCounts::compute(*f->dm, false);
        QCOMPARE(off.totalText(), u"총 고객수 : 6"_s);
        QCOMPARE(off.periodText(), u"기간 인원 : "_s);
        QCOMPARE(off.couponText(), u"쿠폰 인원 : "_s);

        DeskCounts many;
        many.total = 123456;
        many.period = 0;
        // Totals get thousands separators, and a zero shows as 0, so a blank label means switched
        // off rather than none.
        QCOMPARE(many.totalText(), u"총 고객수 : 123,456"_s);
        QCOMPARE(many.periodText(), u"기간 인원 : 0"_s);
    }

    void deleteMemberCascades()
    {
        // 000001 holds locker 3 in one bank and 7 in the other; 000002 holds locker 4.
        f->member(u"000001"_s, u"홍길동"_s, u"기간회원"_s,
                  {{u"Sex"_s, u"남"_s}, {u"RacaNo1"_s, 3}, {u"RacaNo2"_s, 7}});
        f->member(u"000002"_s, u"김철수"_s, u"기간회원"_s, {{u"RacaNo1"_s, 4}});
        // Two rows for 000001 and one for 000002 in each detail table, so the checks can tell the
        // deleted member's rows from the other member's.
        for (const QString& table : {u"Visit"_s, u"Registry"_s, u"Inout"_s, u"Inout3"_s, u"RacaUsed"_s}) {
            f->insert(table, {{u"Gono"_s, u"000001"_s}, {u"Name"_s, u"홍길동"_s}});
            f->insert(table, {{u"Gono"_s, u"000001"_s}, {u"Name"_s, u"홍길동"_s}});
            f->insert(table, {{u"Gono"_s, u"000002"_s}, {u"Name"_s, u"김철수"_s}});
        }
        // An Inout2 row with no member number, which must survive the deletion.
        f->insert(u"Inout2"_s, {{u"GDate"_s, u"2024-05-15"_s}, {u"OutPay"_s, 15000}});
        // Lockers of both kinds in the member's name, and one of another member.
        const QVariantMap held{{u"Gono"_s, u"000001"_s},
                               {u"Name"_s, u"홍길동"_s},
                               {u"sDate"_s, u"2024-01-01"_s},
                               {u"eDate"_s, u"2024-12-31"_s},
                               {u"Pay"_s, 60000},
                               {u"prePay"_s, 10000},
                               {u"Status"_s, true}};
        QVariantMap personal = held;
        personal.insert(u"RacaNo"_s, 3);
        f->insert(u"Raca1"_s, personal);
        QVariantMap club = held;
        club.insert(u"RacaNo"_s, 7);
        f->insert(u"Raca2"_s, club);
        f->insert(
            u"Raca1"_s,
            {{u"RacaNo"_s, 4}, {u"Gono"_s, u"000002"_s}, {u"Name"_s, u"김철수"_s}, {u"Status"_s, true}});
        // A photo file for the member in the fixture's folder; deleteMember removes it when given
        // its path.
        const QString photo = f->folder->file(u"000001.jpg"_s);
        {
            QFile file(photo);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("jpeg");
        }
        f->reload();
        QVERIFY(f->go(u"000001"_s));
        // Visit shows only the current member's two rows, so the detail tables follow the member
        // cursor.
        QCOMPARE(f->dm->DbVisit->recordCount(), 2);

        QVERIFY(MemberDeletion::deleteMember(*f->dm, photo));

        QCOMPARE(rows(u"GoMast"_s, u"000001"_s), 0);
        for (const QString& table : {u"Visit"_s, u"Registry"_s, u"Inout"_s, u"Inout3"_s, u"RacaUsed"_s}) {
            QCOMPARE(rows(table, u"000001"_s), 0);
            QCOMPARE(rows(table, u"000002"_s), 1);
        }
        QCOMPARE(number(u"SELECT count(*) FROM Inout2"_s), 1.0);
        // Each locker in the member's name keeps its row but reads back with no holder or dates,
        // Pay plus prePay as 0 and Status as 0; the joined coalesced text is empty only when all
        // four columns are null or empty.
        for (const auto& [table, locker] : {std::pair{u"Raca1"_s, 3}, std::pair{u"Raca2"_s, 7}}) {
            const QString where = u" FROM "_s + table + u" WHERE RacaNo = ?"_s;
            QCOMPARE(text(u"SELECT coalesce(Gono, '') || coalesce(Name, '') || coalesce(sDate, '') || "
                          u"coalesce(eDate, '')"_s +
                              where,
                          {locker}),
                     QString());
            QCOMPARE(number(u"SELECT Pay + prePay"_s + where, {locker}), 0.0);
            QCOMPARE(number(u"SELECT Status"_s + where, {locker}), 0.0);
        }
        // Locker 4 of the other member keeps its holder.
        QCOMPARE(text(u"SELECT Gono FROM Raca1 WHERE RacaNo = 4"_s), u"000002"_s);
        QVERIFY(!QFile::exists(photo));
        // The desk now shows the other member with that member's rows.
        QCOMPARE(f->dm->DbGomast->recordCount(), 1);
        QCOMPARE(f->dm->DbGomast->field(u"Gono"_s).asString(), u"000002"_s);
        QCOMPARE(f->dm->DbVisit->recordCount(), 1);
        QCOMPARE(f->dm->DbRaca1->recordCount(), 2);
    }

    void deleteMemberIsAllOrNothing()
    {
        f->member(u"000001"_s, u"홍길동"_s, u"기간회원"_s);
        f->insert(u"Raca1"_s, {{u"RacaNo"_s, 1}, {u"Gono"_s, u"000001"_s}, {u"Status"_s, true}});
        f->insert(u"Registry"_s, {{u"Gono"_s, u"000001"_s}});
        f->insert(u"Visit"_s, {{u"Gono"_s, u"000001"_s}});
        // The last table of the cascade refuses.
        refuseWrites(f->dm->Database, u"refuse"_s, u"Visit"_s, u"DELETE"_s, {}, u"locked"_s);
        f->reload();
        // The refused Visit delete surfaces as EngineError, and none of the member's rows are gone
        // or changed: GoMast, Registry and Raca1 still hold them and the data module's tables
        // still show them.
        QVERIFY_THROWS_EXCEPTION(EngineError, MemberDeletion::deleteMember(*f->dm));
        QCOMPARE(rows(u"GoMast"_s, u"000001"_s), 1);
        QCOMPARE(rows(u"Registry"_s, u"000001"_s), 1);
        QCOMPARE(rows(u"Raca1"_s, u"000001"_s), 1);
        QCOMPARE(f->dm->DbGomast->recordCount(), 1);
        QCOMPARE(f->dm->DbRegistry->recordCount(), 1);
    }

    // The member starts with dates 2024-05-01 to 2024-05-31 and status Old. For 기간회원 the dates
    // come from the member's remaining registrations: one ended by 2024-05-14 is ignored, the
    // others give the earliest start and latest end, and status is True only if that start has
    // already come; with none left the dates go empty and status False. Other kinds keep their own
    // dates: 일반회원 gets Anyall, 쿠폰회원 True with uses above 0 and False without, and any other kind
    // keeps Old.
    void deleteRegistration_data()
    {
        QTest::addColumn<QVariantList>("registrations"); // per row: start, end, outpay, mipay
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("jancount");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("status");
        // The first registration is the one deleted.
        QTest::newRow("a second one runs on to next month")
            << QVariantList{QStringList{u"2024-05-01"_s, u"2024-05-31"_s},
                            QStringList{u"2024-05-10"_s, u"2024-06-10"_s}}
            << u"기간회원"_s << 0.0 << u"2024-05-10"_s << u"2024-06-10"_s << u"True"_s;
        QTest::newRow("the only running one") << QVariantList{QStringList{u"2024-05-01"_s, u"2024-05-31"_s}}
                                              << u"기간회원"_s << 0.0 << QString() << QString() << u"False"_s;
        QTest::newRow("only ended ones remain")
            << QVariantList{QStringList{u"2024-05-01"_s, u"2024-05-31"_s},
                            QStringList{u"2024-01-01"_s, u"2024-05-14"_s}}
            << u"기간회원"_s << 0.0 << QString() << QString() << u"False"_s;
        QTest::newRow("the remaining one starts later")
            << QVariantList{QStringList{u"2024-05-01"_s, u"2024-05-31"_s},
                            QStringList{u"2024-06-01"_s, u"2024-08-31"_s}}
            << u"기간회원"_s << 0.0 << u"2024-06-01"_s << u"2024-08-31"_s << u"False"_s;
        QTest::newRow("earliest start and latest end of those running")
            << QVariantList{QStringList{u"2024-05-01"_s, u"2024-05-31"_s},
                            QStringList{u"2024-05-10"_s, u"2024-06-10"_s},
                            QStringList{u"2024-04-01"_s, u"2024-05-20"_s},
                            QStringList{u"2023-01-01"_s, u"2023-12-31"_s}}
            << u"기간회원"_s << 0.0 << u"2024-04-01"_s << u"2024-06-10"_s << u"True"_s;
        QTest::newRow("general member")
            << QVariantList{QStringList{u"2024-05-01"_s, u"2024-05-31"_s}} << u"일반회원"_s << 0.0
            << u"2024-05-01"_s << u"2024-05-31"_s << u"Anyall"_s;
        QTest::newRow("coupon member with uses")
            << QVariantList{QStringList{u"2024-05-01"_s, u"2024-05-31"_s}} << u"쿠폰회원"_s << 2.0
            << u"2024-05-01"_s << u"2024-05-31"_s << u"True"_s;
        QTest::newRow("coupon member without uses")
            << QVariantList{QStringList{u"2024-05-01"_s, u"2024-05-31"_s}} << u"쿠폰회원"_s << 0.0
            << u"2024-05-01"_s << u"2024-05-31"_s << u"False"_s;
        QTest::newRow("other kind keeps its status")
            << QVariantList{QStringList{u"2024-05-01"_s, u"2024-05-31"_s}} << u"VIP"_s << 0.0
            << u"2024-05-01"_s << u"2024-05-31"_s << u"Old"_s;
    }
    void deleteRegistration()
    {
        QFETCH(QVariantList, registrations);
        QFETCH(QString, kind);
        QFETCH(double, jancount);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, status);
        f->member(u"000001"_s, u"홍길동"_s, kind,
                  {{u"OutPay"_s, 500000},
                   {u"MiPay"_s, 80000},
                   {u"Jancount"_s, jancount},
                   {u"Status"_s, u"Old"_s},
                   {u"StartDate"_s, u"2024-05-01"_s},
                   {u"EndDate"_s, u"2024-05-31"_s}});
        // Every registration carries Outpay 300000 and MiPay 50000, so deleting one takes the
        // member from 500000 to 200000 and from 80000 to 30000.
        for (const QVariant& r : registrations) {
            const QStringList period = r.toStringList();
            f->insert(u"Registry"_s, {{u"Gono"_s, u"000001"_s},
                                      {u"StartDate"_s, period[0]},
                                      {u"EndDate"_s, period[1]},
                                      {u"Outpay"_s, 300000},
                                      {u"MiPay"_s, 50000}});
        }
        // Another member's registration never counts.
        f->insert(
            u"Registry"_s,
            {{u"Gono"_s, u"000002"_s}, {u"StartDate"_s, u"2020-01-01"_s}, {u"EndDate"_s, u"2030-01-01"_s}});
        f->reload();
        QVERIFY(f->go(u"000001"_s));
        // Registry shows only this member's registrations, never 000002's.
        QCOMPARE(f->dm->DbRegistry->recordCount(), registrations.size());

        QVERIFY(MemberDeletion::deleteRegistration(*f->dm));

        TTable* m = f->dm->DbGomast;
        QCOMPARE(m->state(), TDataSet::State::Browse);
        QCOMPARE(m->field(u"OutPay"_s).asFloat(), 200000.0);
        QCOMPARE(m->field(u"MiPay"_s).asFloat(), 30000.0);
        QCOMPARE(m->field(u"StartDate"_s).asString(), start);
        QCOMPARE(m->field(u"EndDate"_s).asString(), end);
        QCOMPARE(m->field(u"Status"_s).asString(), status);
        QCOMPARE(f->dm->DbRegistry->recordCount(), registrations.size() - 1);
        // The status is checked in the stored row too, so it was posted and not only set on the
        // open record.
        QCOMPARE(text(u"SELECT Status FROM GoMast WHERE Gono = '000001'"_s), status);
    }

    void deleteVisitCountsDown()
    {
        f->member(u"000001"_s, u"홍길동"_s, u"쿠폰회원"_s, {{u"Incount"_s, 5}, {u"Jancount"_s, 2}});
        f->insert(u"Visit"_s, {{u"Gono"_s, u"000001"_s}, {u"InDate"_s, u"2024-05-14"_s}});
        f->reload();
        // Deleting the visit lowers Incount by one, 5 to 4, and leaves Jancount at 2.
        QVERIFY(MemberDeletion::deleteVisit(*f->dm));
        QCOMPARE(f->dm->DbGomast->field(u"Incount"_s).asFloat(), 4.0);
        QCOMPARE(f->dm->DbGomast->field(u"Jancount"_s).asFloat(), 2.0);
        QCOMPARE(rows(u"Visit"_s, u"000001"_s), 0);
        // Nothing left to delete: nothing changes.
        QVERIFY(!MemberDeletion::deleteVisit(*f->dm));
        QCOMPARE(f->dm->DbGomast->field(u"Incount"_s).asFloat(), 4.0);
    }

    // The member starts with OutPay 100000 and MiPay 20000. Deleting a 입금 row adds its InPay back
    // onto MiPay, 20000 + 10000 = 30000; a 매출 row takes its OutPay and MiPay off the member,
    // 100000 - 30000 = 70000 and 20000 - 5000 = 15000; a 기타 row changes neither.
    void deleteSale_data()
    {
        QTest::addColumn<QString>("gjong");
        QTest::addColumn<double>("outPay");
        QTest::addColumn<double>("inPay");
        QTest::addColumn<double>("miPay");
        QTest::addColumn<double>("memberOutPay");
        QTest::addColumn<double>("memberMiPay");
        QTest::newRow("payment of 10,000") << u"입금"_s << 0.0 << 10000.0 << 0.0 << 100000.0 << 30000.0;
        QTest::newRow("sale of 30,000, 5,000 unpaid")
            << u"매출"_s << 30000.0 << 25000.0 << 5000.0 << 70000.0 << 15000.0;
        QTest::newRow("other kind") << u"기타"_s << 30000.0 << 10000.0 << 5000.0 << 100000.0 << 20000.0;
    }
    void deleteSale()
    {
        QFETCH(QString, gjong);
        QFETCH(double, outPay);
        QFETCH(double, inPay);
        QFETCH(double, miPay);
        QFETCH(double, memberOutPay);
        QFETCH(double, memberMiPay);
        f->member(u"000001"_s, u"홍길동"_s, u"일반회원"_s, {{u"OutPay"_s, 100000}, {u"MiPay"_s, 20000}});
        f->insert(u"Inout"_s, {{u"Gono"_s, u"000001"_s},
                               {u"Gjong"_s, gjong},
                               {u"OutPay"_s, outPay},
                               {u"InPay"_s, inPay},
                               {u"MiPay"_s, miPay}});
        f->reload();
        QVERIFY(MemberDeletion::deleteSale(*f->dm));
        QCOMPARE(f->dm->DbGomast->field(u"OutPay"_s).asFloat(), memberOutPay);
        QCOMPARE(f->dm->DbGomast->field(u"MiPay"_s).asFloat(), memberMiPay);
        QCOMPARE(rows(u"Inout"_s, u"000001"_s), 0);
    }

    void deleteCouponLeavesUsesOverdrawn()
    {
        f->member(u"000001"_s, u"홍길동"_s, u"쿠폰회원"_s,
                  {{u"OutPay"_s, 150000}, {u"Outcount"_s, 13}, {u"Jancount"_s, 3}, {u"Status"_s, u"True"_s}});
        f->insert(u"Inout3"_s, {{u"Gono"_s, u"000001"_s}, {u"OutPay"_s, 100000}, {u"Cnt"_s, 10}});
        f->reload();
        // Deleting the 10-use coupon sale takes 100000 off OutPay and 10 off both Outcount, 13 to
        // 3, and Jancount, 3 to -7, with no floor at zero.
        QVERIFY(MemberDeletion::deleteCoupon(*f->dm));
        TTable* m = f->dm->DbGomast;
        QCOMPARE(m->field(u"OutPay"_s).asFloat(), 50000.0);
        QCOMPARE(m->field(u"Outcount"_s).asFloat(), 3.0);
        QCOMPARE(m->field(u"Jancount"_s).asFloat(), -7.0);
        QCOMPARE(m->field(u"Status"_s).asString(), u"True"_s); // not recomputed
        // An overdrawn coupon member is coloured Red.
        QCOMPARE(memberRowColour(m->field(u"Gubun"_s).asString(), {}, {}, m->field(u"Jancount"_s).asFloat(),
                                 u"2024-05-15"_s),
                 MemberRowColour::Red);
        QCOMPARE(rows(u"Inout3"_s, u"000001"_s), 0);
    }

    void deleteTicketAndLockerSaleTouchNothingElse()
    {
        f->member(u"000001"_s, u"홍길동"_s, u"일반회원"_s, {{u"OutPay"_s, 1000}, {u"RacaNo1"_s, 2}});
        f->insert(u"Inout2"_s, {{u"GDate"_s, u"2024-05-15"_s}, {u"OutPay"_s, 15000}});
        f->insert(u"Inout2"_s, {{u"GDate"_s, u"2024-05-16"_s}, {u"OutPay"_s, 30000}});
        f->insert(u"RacaUsed"_s, {{u"Gono"_s, u"000001"_s}, {u"RacaNo"_s, 2}, {u"Pay"_s, 60000}});
        f->insert(u"Raca1"_s, {{u"RacaNo"_s, 2}, {u"Gono"_s, u"000001"_s}, {u"Status"_s, true}});
        f->reload();
        // deleteTicket removes one of the two Inout2 rows and changes nothing on the member.
        QVERIFY(MemberDeletion::deleteTicket(*f->dm));
        QCOMPARE(number(u"SELECT count(*) FROM Inout2"_s), 1.0);
        // Deleting the locker sale removes the RacaUsed row only; the Raca1 assignment, the
        // member's RacaNo1 and OutPay all stay.
        QVERIFY(MemberDeletion::deleteLockerSale(*f->dm));
        QCOMPARE(rows(u"RacaUsed"_s, u"000001"_s), 0);
        QCOMPARE(rows(u"Raca1"_s, u"000001"_s), 1);
        QCOMPARE(f->dm->DbGomast->field(u"RacaNo1"_s).asInteger(), 2);
        QCOMPARE(f->dm->DbGomast->field(u"OutPay"_s).asFloat(), 1000.0);
    }

    void emptyTablesDeleteNothing()
    {
        using T = MemberDeletion::Target;
        // On the empty fixture, run returns false for each of the seven targets.
        for (T t : {T::Member, T::Registration, T::Visit, T::Sale, T::Ticket, T::Coupon, T::LockerSale})
            QVERIFY(!MemberDeletion::run(*f->dm, t));
    }

    // Empty becomes 대여, 대여 becomes empty, any other value stays, and in each case a second toggle
    // restores the start.
    void clothToggle_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("empty") << QString() << u"대여"_s;
        QTest::newRow("rented") << u"대여"_s << QString();
        QTest::newRow("other value") << u"반납"_s << u"반납"_s;
    }
    void clothToggle()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        f->member(u"000001"_s, u"홍길동"_s, u"일반회원"_s,
                  {{u"Cloth"_s, before.isEmpty() ? QVariant() : before}});
        f->reload();
        // toggleCloth returns true even when the value stays, as in the 반납 row.
        QVERIFY(DeskCommands::toggleCloth(*f->dm));
        QCOMPARE(text(u"SELECT coalesce(Cloth, '') FROM GoMast"_s), after);
        QVERIFY(DeskCommands::toggleCloth(*f->dm));
        QCOMPARE(text(u"SELECT coalesce(Cloth, '') FROM GoMast"_s), before);
    }

    void sameNameAndSortByName()
    {
        f->member(u"000001"_s, u"홍길동"_s, u"일반회원"_s);
        f->member(u"000002"_s, u"Kim"_s, u"일반회원"_s);
        f->member(u"000003"_s, u"가나다"_s, u"일반회원"_s);
        f->reload();
        // The lookup ignores case, so KIM finds Kim and moves the cursor to 000002, but a part of
        // a name such as 홍길 finds nothing.
        QVERIFY(DeskCommands::findSameName(*f->dm, u"KIM"_s));
        QCOMPARE(f->dm->DbGomast->field(u"Gono"_s).asString(), u"000002"_s);
        QVERIFY(!DeskCommands::findSameName(*f->dm, u"홍길"_s));
        // Afterwards the table is ordered by Name: Kim before the Hangul names, and 홍길동 last.
        f->dm->DbGomast->first();
        QCOMPARE(f->dm->DbGomast->field(u"Name"_s).asString(), u"Kim"_s);
        f->dm->DbGomast->last();
        QCOMPARE(f->dm->DbGomast->field(u"Name"_s).asString(), u"홍길동"_s);
    }

    // Finds names containing part, listed in Gono order. %, _ and ! match only themselves, so a_b
    // finds a_b and not axb. A single quote finds nothing and does not break the query.
    void nameSearch_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("two syllables") << u"길동"_s << QStringList{u"000001"_s, u"000003"_s};
        QTest::newRow("whole name") << u"고길동"_s << QStringList{u"000003"_s};
        QTest::newRow("percent matches itself") << u"%"_s << QStringList{u"000004"_s};
        QTest::newRow("underscore matches itself") << u"a_b"_s << QStringList{u"000005"_s};
        QTest::newRow("escape mark matches itself") << u"!"_s << QStringList{u"000006"_s};
        QTest::newRow("a quote is just a letter") << u"'"_s << QStringList{};
        QTest::newRow("none") << u"철수"_s << QStringList{};
    }
    void nameSearch()
    {
        QFETCH(QString, part);
        QFETCH(QStringList, found);
        f->member(u"000001"_s, u"홍길동"_s, u"일반회원"_s);
        f->member(u"000002"_s, u"김민준"_s, u"일반회원"_s);
        f->member(u"000003"_s, u"고길동"_s, u"일반회원"_s);
        f->member(u"000004"_s, u"50%할인"_s, u"일반회원"_s);
        f->member(u"000005"_s, u"a_b"_s, u"일반회원"_s);
        f->member(u"000006"_s, u"놀람!"_s, u"일반회원"_s);
        f->member(u"000007"_s, u"axb"_s, u"일반회원"_s);
        // The search opens its own query on the database rather than using the desk's tables.
        TQuery q(f->dm->Database);
        MemberSearch::openContaining(q, MemberSearch::Name, part);
        QStringList numbers;
        for (q.first(); !q.eof(); q.next())
            numbers << q.field(u"Gono"_s).asString();
        QCOMPARE(numbers, found);
    }

    void operatorLimits()
    {
        // The 기능제한 level cannot delete or edit registrations and has read-only period fields; 제한없음
        // can delete and switch counts and can edit period fields.
        QVERIFY(!OperatorLimits::forLevel(u"기능제한"_s).canDelete());
        QVERIFY(OperatorLimits::forLevel(u"기능제한"_s).periodFieldsReadOnly());
        QVERIFY(!OperatorLimits::forLevel(u"기능제한"_s).canEditRegistration());
        QVERIFY(OperatorLimits::forLevel(u"제한없음"_s).canDelete());
        QVERIFY(OperatorLimits::forLevel(u"제한없음"_s).canSwitchCounts());
        QVERIFY(!OperatorLimits::forLevel(u"제한없음"_s).periodFieldsReadOnly());
    }

    void lockerPages()
    {
        // The first argument counts pages of 270, the second steps of 10 and the third single
        // lockers, numbered from 1: 5 * 270 + 26 * 10 + 9 + 1 = 1620.
        QCOMPARE(LockerPage::lockerNumber(0, 0, 0), 1);
        QCOMPARE(LockerPage::lockerNumber(0, 1, 0), 11);
        QCOMPARE(LockerPage::lockerNumber(5, 26, 9), 1620);
        QVERIFY(!LockerPage::bankExists(*f->dm, LockerPage::Bank::Club));
        // With no Club rows, page 0 is 270 empty cells.
        QCOMPARE(LockerPage::cells(*f->dm, LockerPage::Bank::Club, 0), QStringList(270));
        f->insert(
            u"Raca2"_s,
            {{u"RacaNo"_s, 1}, {u"Gono"_s, u"000001"_s}, {u"Name"_s, u"홍길동"_s}, {u"Status"_s, true}});
        f->insert(u"Raca2"_s, {{u"RacaNo"_s, 2}, {u"Status"_s, false}});
        f->insert(u"Raca2"_s, {{u"RacaNo"_s, 271}, {u"Name"_s, u"둘째쪽"_s}, {u"Status"_s, true}});
        QVERIFY(LockerPage::bankExists(*f->dm, LockerPage::Bank::Club));
        QVERIFY(!LockerPage::bankExists(*f->dm, LockerPage::Bank::Personal));
        // Inserting Raca2 rows makes the Club bank exist but not Personal. Cells read as the
        // number padded to four digits, a space and the holder's name; locker 2 with no name still
        // shows its number, locker 3 with no row is empty, and locker 271 opens page 1.
        const QStringList first = LockerPage::cells(*f->dm, LockerPage::Bank::Club, 0);
        QCOMPARE(first[0], u"0001 홍길동"_s);
        QCOMPARE(first[1], u"0002 "_s);
        QCOMPARE(first[2], QString());
        QCOMPARE(LockerPage::cells(*f->dm, LockerPage::Bank::Club, 1)[0], u"0271 둘째쪽"_s);
    }
};

// No widgets are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDeskRules)
#include "tst_deskrules.moc"

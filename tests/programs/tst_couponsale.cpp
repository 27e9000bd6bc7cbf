/*
 * Tests CouponSale on member 000001 of the Coupon kind. appendNew starts a sale row, and confirm
 * then takes an Input and returns an empty string on success or the message shown. Each case seeds
 * the member row by SQL and reloads. It then compares the member's Jancount, Outcount, OutPay,
 * MiPay and Status with the number of Inout3 rows. A fresh fixture is opened before each test and
 * closed after it.
 */
#include "CouponSale.h"
#include "MemberKinds.h"
#include "ProgramsFixture.h"

using namespace Qt::StringLiterals;

// A coupon sale: the member's counts, money and status, the sale row's date parts, and both stored together
// or not at all.
class TestCouponSale : public QObject
{
    Q_OBJECT
    ProgramsFixture f;

    // Amount and uses are passed as typed text, so a case can use a thousands separator ("50,000")
    // or a fraction. The date defaults to 2024-05-19.
    CouponSale::Input sale(const QString& amount, const QString& uses, const QString& date = u"2024-05-19"_s)
    {
        return {.gDate = date,
                .sangPumName = u"10회 쿠폰"_s,
                .outPay = amount,
                .cnt = uses,
                .payGubun = u"현금"_s};
    }
    // Returns the four numbers and the status in the order of the "after" column. Numbers go
    // through QString::number, so a stored 50000.0 compares as "50000".
    QStringList member()
    {
        QStringList out;
        for (const QString& field : {u"Jancount"_s, u"Outcount"_s, u"OutPay"_s, u"MiPay"_s})
            out << QString::number(f.memberNumber(u"000001"_s, field));
        return out << f.memberText(u"000001"_s, u"Status"_s);
    }

private Q_SLOTS:
    void init() { QVERIFY(f.open()); }
    void cleanup() { f.close(); }

    void countsMoneyAndStatus_data()
    {
        QTest::addColumn<double>("jancount");
        QTest::addColumn<double>("outcount");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("uses");
        QTest::addColumn<QStringList>("after"); // Jancount, Outcount, OutPay, MiPay, Status
        // In these rows Jancount and Outcount each grow by the uses, OutPay takes the amount and
        // MiPay stays 3000. Here 0 + 10 gives 10, and "50,000" is read as 50000.
        QTest::newRow("new coupon member") << 0.0 << 0.0 << u"False"_s << u"50,000"_s << u"10"_s
                                           << QStringList{u"10"_s, u"10"_s, u"50000"_s, u"3000"_s, u"True"_s};
        QTest::newRow("no uses leaves count and status")
            << 0.0 << 4.0 << u"False"_s << u"0"_s << u"0"_s
            << QStringList{u"0"_s, u"4"_s, u"0"_s, u"3000"_s, u"False"_s};
        // 2 + 5 = 7 and 12 + 5 = 17. Status was already True and stays so.
        QTest::newRow("more uses") << 2.0 << 12.0 << u"True"_s << u"25000"_s << u"5"_s
                                   << QStringList{u"7"_s, u"17"_s, u"25000"_s, u"3000"_s, u"True"_s};
        // -7 + 5 = -2. Status stays False here, as it does wherever Jancount ends at 0 or below.
        QTest::newRow("still in debt of uses")
            << -7.0 << 3.0 << u"False"_s << u"10000"_s << u"5"_s
            << QStringList{u"-2"_s, u"8"_s, u"10000"_s, u"3000"_s, u"False"_s};
    }
    void countsMoneyAndStatus()
    {
        QFETCH(double, jancount);
        QFETCH(double, outcount);
        QFETCH(QString, status);
        QFETCH(QString, amount);
        QFETCH(QString, uses);
        QFETCH(QStringList, after);
        f.member(u"000001"_s, MemberKinds::Coupon,
                 {{u"Jancount"_s, jancount},
                  {u"Outcount"_s, outcount},
                  {u"Status"_s, status},
                  {u"MiPay"_s, 3000}});
        f.reload();
        CouponSale::appendNew(*f.dm);
        // An empty string from confirm means the sale was stored.
        QCOMPARE(CouponSale::confirm(*f.dm, sale(amount, uses)), QString());
        QCOMPARE(member(), after);
        // Exactly one sale row is written per confirm.
        QCOMPARE(f.count(u"Inout3"_s), 1);
    }

    void saleRowCarriesTheDateParts()
    {
        f.member(u"000001"_s, MemberKinds::Coupon);
        f.reload();
        CouponSale::appendNew(*f.dm);
        // appendNew already puts "현금" into PayGubun before any input is given.
        QCOMPARE(f.dm->DbInout3->field(u"PayGubun"_s).asString(), u"현금"_s);
        CouponSale::Input in = sale(u"50000"_s, u"10"_s, u"2024-05-19"_s); // a Sunday
        in.payGubun = u"신용카드"_s;
        // The third argument gives the moment of the sale. GTime takes 14:07 from it with the
        // seconds dropped, while GDate, GMonth and GWeek come from the typed date: 2024-05-19
        // gives "2024-05" and "일".
        QCOMPARE(CouponSale::confirm(*f.dm, in, QDateTime(QDate(2024, 5, 15), QTime(14, 7, 30))), QString());
        // OutPay prints as 50000.0 because SQLite holds it as a real number.
        QCOMPARE(f.joined(u"Gono || '|' || Name || '|' || GDate || '|' || GMonth || '|' || GWeek || '|' || "
                          u"GTime || '|' || SangPumName || '|' || OutPay || '|' || Cnt || '|' || PayGubun"_s,
                          u"FROM Inout3"_s),
                 u"000001|회원000001|2024-05-19|2024-05|일|14:07|10회 쿠폰|50000.0|10|신용카드"_s);
    }

    void refusedOrFailedStoresNothing_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("uses");
        QTest::addColumn<bool>("refuseRow");
        QTest::addColumn<QString>("message");
        // The first three cases are refused by input checks. In the last one the input is valid
        // but the database rejects the sale row.
        QTest::newRow("no amount") << QString() << u"10"_s << false << u"판매금액을 정확히 입력하세요"_s;
        QTest::newRow("uses not whole")
            << u"50000"_s << u"2.5"_s << false << u"이용횟수를 정확히 입력하세요"_s;
        QTest::newRow("no uses") << u"50000"_s << QString() << false << u"이용횟수를 정확히 입력하세요"_s;
        QTest::newRow("sale row refused") << u"50000"_s << u"10"_s << true << u"판매를 기록할 수 없습니다"_s;
    }
    void refusedOrFailedStoresNothing()
    {
        QFETCH(QString, amount);
        QFETCH(QString, uses);
        QFETCH(bool, refuseRow);
        QFETCH(QString, message);
        f.member(u"000001"_s, MemberKinds::Coupon, {{u"Jancount"_s, 2}, {u"Status"_s, u"True"_s}});
        // Set up before reload. The message confirm must return is the same text given here.
        if (refuseRow)
            refuseWrites(f.dm->Database, u"refuse_sale"_s, u"Inout3"_s, u"INSERT"_s, {},
                         u"판매를 기록할 수 없습니다"_s);
        f.reload();
        // Taken before appendNew so the member's values can be compared after the failed confirm.
        const QStringList before = member();
        CouponSale::appendNew(*f.dm);
        QCOMPARE(CouponSale::confirm(*f.dm, sale(amount, uses)), message);
        QCOMPARE(f.count(u"Inout3"_s), 0);
        // The member's values are unchanged even when only the sale row was refused, so the two
        // writes land together or not at all.
        QCOMPARE(member(), before);
        // After a failure the sale row is still being inserted, while the member dataset is back
        // in Browse.
        QCOMPARE(f.dm->DbInout3->state(), TDataSet::State::Insert);
        QCOMPARE(f.dm->DbGomast->state(), TDataSet::State::Browse);
    }
};

QTEST_MAIN(TestCouponSale)
#include "tst_couponsale.moc"

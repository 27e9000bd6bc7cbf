/*
 * Checks goods sales and debt payments against a SalesFixture database whose first member starts
 * with a sales total of 10,000 and a debt of 2,000, alongside one item priced 3,000. A sale runs
 * begin, then chooseGoods, then apply, and a payment runs begin, then apply. apply returns an
 * empty string on success or the refusal text, and throws EngineError when storage fails. Each
 * test reads the Inout row and the member's GoMast totals back through SQL and checks the dataset
 * states, proving that the row and the member change together or not at all.
 */
#include "GoodsSale.h"
#include "JoinedRow.h"
#include "MemberDeletion.h"
#include "Payment.h"
#include "RefuseTrigger.h"
#include "SalesFixture.h"
#include "TestServer.h"

#include "DiskFull.h"
#include "EngineError.h"
#include "Helpers.h"

using namespace Qt::StringLiterals;

// Goods sales and payments keep the member's sales total and debt right, together with their row or not
// at all.
class TestGoodsSale : public QObject
{
    Q_OBJECT

    std::unique_ptr<SalesFixture> f;

    // The field name is pasted into the SQL, so callers pass only literal column names.
    double member(const QString& field)
    {
        return f->scalar(u"SELECT "_s + field + u" FROM GoMast WHERE Gono = '0001'"_s).toDouble();
    }
    // Evaluates the given expression over the Inout row of that kind, so several columns can be
    // compared as one joined string.
    QString row(const QString& fields, const QString& kind)
    {
        return joinedRow(f->dm->Database, fields, u"FROM Inout WHERE Gjong = ?"_s, {kind});
    }
    // The whole sale path; apply must return an empty string, meaning no refusal.
    void sell(const GoodsSale::Entry& e)
    {
        QVERIFY(GoodsSale::begin(*f->dm));
        QVERIFY(GoodsSale::chooseGoods(*f->dm));
        QCOMPARE(GoodsSale::apply(*f->dm, e), QString());
    }
    // A cash payment on a fixed date, with the amount given as typed text.
    void pay(const QString& amount)
    {
        QVERIFY(Payment::begin(*f->dm));
        QCOMPARE(Payment::apply(*f->dm, {u"2024-05-15"_s, u"외상 입금"_s, amount, u"현금"_s}), QString());
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<SalesFixture>();
        QVERIFY(f->dm);
        f->member(u"0001"_s, u"김철수"_s, {{u"OutPay"_s, 10000}, {u"MiPay"_s, 2000}, {u"TotalPay"_s, 50000}});
        f->member(u"0002"_s, u"이영희"_s);
        f->insert(u"Sangmast"_s,
                  {{u"SangCode"_s, u"0001"_s}, {u"SangPumName"_s, u"장갑"_s}, {u"Pay"_s, 3000}});
        // The desk is positioned on member 0001, so sales and payments go to that member.
        f->reload(u"0001"_s);
    }
    void cleanup() { f.reset(); }

    // Choosing goods copies the member and the item into the new row: the price 3,000 fills unit
    // price, amount out and amount in, the quantity is 1 and the payment is cash.
    void choosingGoodsFillsTheRow()
    {
        QVERIFY(GoodsSale::begin(*f->dm));
        QVERIFY(GoodsSale::chooseGoods(*f->dm));
        TTable& r = *f->dm->DbInout;
        QCOMPARE(r.field(u"Gono"_s).asString(), u"0001"_s);
        QCOMPARE(r.field(u"Name"_s).asString(), u"김철수"_s);
        QCOMPARE(r.field(u"SangPumName"_s).asString(), u"장갑"_s);
        for (const QString& field : {u"Danga"_s, u"OutPay"_s, u"InPay"_s})
            QCOMPARE(r.field(field).asFloat(), 3000.0);
        QCOMPARE(r.field(u"su"_s).asFloat(), 1.0);
        QCOMPARE(r.field(u"PayGubun"_s).asString(), u"현금"_s);
    }

    // Amounts are typed text: thousand separators are accepted, while 2개 and 5.000.0 fail
    // conversion.
    void leavingFields_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("owing");
        QTest::addColumn<QString>("error");
        QTest::newRow("3,000 x 2 paid 5,000")
            << u"3,000"_s << u"2"_s << u"5,000"_s << 6000.0 << 1000.0 << QString();
        QTest::newRow("all paid") << u"3000"_s << u"2"_s << u"6000"_s << 6000.0 << 0.0 << QString();
        QTest::newRow("quantity no number")
            << u"3,000"_s << u"2개"_s << u"0"_s << 0.0 << 0.0 << FloatConversionErrorText(u"2개"_s);
        QTest::newRow("paid no number") << u"3,000"_s << u"2"_s << u"5.000.0"_s << 6000.0 << 0.0
                                        << FloatConversionErrorText(u"5.000.0"_s);
    }
    void leavingFields()
    {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, paid);
        QFETCH(double, total);
        QFETCH(double, owing);
        QFETCH(QString, error);
        const GoodsSale::Amounts q = GoodsSale::leaveQuantity(price, quantity);
        // The paid step takes the quantity step's total as text, so it runs even after a failed
        // quantity.
        const GoodsSale::Amounts p = GoodsSale::leavePaid(QString::number(q.total), paid);
        // The quantity step's error wins, and otherwise the paid step's.
        QCOMPARE(q.error.isEmpty() ? p.error : q.error, error);
        if (error.isEmpty()) {
            QCOMPARE(q.total, total);
            // Leaving the quantity also sets paid to the whole total; owing then follows from the
            // paid field, for example 6000 − 5000 = 1000.
            QCOMPARE(q.paid, total);
            QCOMPARE(p.owing, owing);
        }
    }

    // 6,000 sold with 5,000 paid leaves 1,000 owing: OutPay goes from 10,000 to 16,000 and MiPay
    // from 2,000 to 3,000, while TotalPay is unchanged.
    void saleAddsToTheMember()
    {
        sell({u"2024-05-15"_s, u"장갑"_s, u"3,000"_s, u"2"_s, u"6,000"_s, u"5,000"_s, u"1,000"_s,
              u"신용카드"_s});
        QCOMPARE(row(u"OutPay || '|' || InPay || '|' || MiPay || '|' || PayGubun"_s, u"매출"_s),
                 u"6000.0|5000.0|1000.0|신용카드"_s);
        QCOMPARE(member(u"OutPay"_s), 16000.0);
        QCOMPARE(member(u"MiPay"_s), 3000.0);
        QCOMPARE(member(u"TotalPay"_s), 50000.0);
        QCOMPARE(f->dm->DbGomast->field(u"MiPay"_s).asFloat(), 3000.0); // the desk shows it at once
    }

    // The entered date, not the current one, gives the row's date, month and weekday columns.
    void saleDatedAnotherDay()
    {
        sell({u"2024-05-12"_s, u"장갑"_s, u"3000"_s, u"1"_s, u"3000"_s, u"3000"_s, u"0"_s, u"현금"_s});
        QCOMPARE(row(u"GDate || '|' || GMonth || '|' || GWeek || '|' || GTime"_s, u"매출"_s),
                 u"2024-05-12|2024-05|일|10:00"_s);
    }

    // The debt drops by the amount paid: 2,000 − 1,000 leaves 1,000, and member 0002, who owes
    // nothing, goes to −1,000 with no floor at zero.
    void paymentLowersTheDebt_data()
    {
        QTest::addColumn<QString>("gono");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("debt");
        QTest::newRow("owing 2,000 pays 1,000") << u"0001"_s << u"1,000"_s << 1000.0;
        QTest::newRow("owing nothing goes negative") << u"0002"_s << u"1000"_s << -1000.0;
    }
    void paymentLowersTheDebt()
    {
        QFETCH(QString, gono);
        QFETCH(QString, amount);
        QFETCH(double, debt);
        f->reload(gono);
        pay(amount);
        QCOMPARE(f->scalar(u"SELECT MiPay FROM GoMast WHERE Gono = ?"_s, {gono}).toDouble(), debt);
        QCOMPARE(f->scalar(u"SELECT LastDate FROM GoMast WHERE Gono = ?"_s, {gono}).toString(),
                 u"2024-05-15"_s);
        // A payment row leaves GMonth null, hence the coalesce, and records the amount as InPay
        // with OutPay 0.
        QCOMPARE(
            row(u"GDate || '|' || coalesce(GMonth, '') || '|' || GWeek || '|' || InPay || '|' || OutPay"_s,
                u"입금"_s),
            u"2024-05-15||수|1000.0|0.0"_s);
    }

    // A non-numeric amount and a missing date, each for a sale and for a payment; the message is
    // the text apply returns.
    void refusedEntriesKeepTheRowOpen_data()
    {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::newRow("sale amount") << true << u"6천"_s << u"2024-05-15"_s
                                     << FloatConversionErrorText(u"6천"_s);
        QTest::newRow("sale without date") << true << u"6000"_s << QString() << u"매출일을 입력하세요."_s;
        QTest::newRow("payment amount")
            << false << u"-"_s << u"2024-05-15"_s << FloatConversionErrorText(u"-"_s);
        QTest::newRow("payment without date") << false << u"1000"_s << QString() << u"입금일을 입력하세요."_s;
    }
    void refusedEntriesKeepTheRowOpen()
    {
        QFETCH(bool, sale);
        QFETCH(QString, amount);
        QFETCH(QString, date);
        QFETCH(QString, message);
        QString got;
        if (sale) {
            QVERIFY(GoodsSale::begin(*f->dm));
            got = GoodsSale::apply(*f->dm,
                                   {date, u"장갑"_s, u"3000"_s, u"2"_s, amount, u"0"_s, u"0"_s, u"현금"_s});
        } else {
            QVERIFY(Payment::begin(*f->dm));
            got = Payment::apply(*f->dm, {date, u"입금"_s, amount, u"현금"_s});
        }
        QCOMPARE(got, message);
        // After a refusal the row stays in Insert so it can be corrected, nothing is written and
        // the debt stays at 2,000.
        QCOMPARE(f->dm->DbInout->state(), TDataSet::State::Insert);
        QCOMPARE(f->count(u"Inout"_s), 0);
        QCOMPARE(member(u"MiPay"_s), 2000.0);
    }

    // Cancelling right after begin writes no row and returns the dataset to Browse.
    void cancelWritesNothing()
    {
        QVERIFY(GoodsSale::begin(*f->dm));
        GoodsSale::cancel(*f->dm);
        QVERIFY(Payment::begin(*f->dm));
        Payment::cancel(*f->dm);
        QCOMPARE(f->count(u"Inout"_s), 0);
        QCOMPARE(f->dm->DbInout->state(), TDataSet::State::Browse);
    }

    // The member's row cannot be written: the sale or payment row goes too.
    void failureInTheMiddleChangesNothing_data()
    {
        QTest::addColumn<bool>("sale");
        QTest::newRow("sale") << true;
        QTest::newRow("payment") << false;
    }
    // With GoMast writes broken, the member update throws EngineError, and the Inout row must not
    // remain, either in the database or in the open dataset.
    void failureInTheMiddleChangesNothing()
    {
        QFETCH(bool, sale);
        f->breakWrites(u"GoMast"_s);
        bool failed = false;
        try {
            if (sale) {
                QVERIFY(GoodsSale::begin(*f->dm));
                GoodsSale::apply(*f->dm, {u"2024-05-15"_s, u"장갑"_s, u"3000"_s, u"2"_s, u"6000"_s, u"5000"_s,
                                          u"1000"_s, u"현금"_s});
            } else {
                QVERIFY(Payment::begin(*f->dm));
                Payment::apply(*f->dm, {u"2024-05-15"_s, u"입금"_s, u"1000"_s, u"현금"_s});
            }
        } catch (const EngineError&) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(f->count(u"Inout"_s), 0);
        QCOMPARE(member(u"OutPay"_s), 10000.0);
        QCOMPARE(member(u"MiPay"_s), 2000.0);
        QCOMPARE(f->dm->DbInout->state(), TDataSet::State::Browse);
        QCOMPARE(f->dm->DbGomast->state(), TDataSet::State::Browse);
        // A record count of 0 shows the dataset dropped the row too, not only the database.
        QCOMPARE(f->dm->DbInout->recordCount(), 0);
        QCOMPARE(f->dm->DbGomast->field(u"MiPay"_s).asFloat(), 2000.0);
    }

    // The server breaks the sale off once for another desk's sake, after its row was written: the row the
    // operator typed is put back, the sale made again, and it counts once.
    void brokenOffByTheServerIsMadeAgain()
    {
        if (!f->dm->Database.isServer())
            QSKIP("the server breaks transactions off");
        // Breaks off the next UPDATE on GoMast once; the sale below must still succeed without
        // help.
        breakOffOnce(f->dm->Database, u"break_once"_s, u"GoMast"_s, u"UPDATE"_s);
        sell({u"2024-05-15"_s, u"장갑"_s, u"3,000"_s, u"2"_s, u"6,000"_s, u"5,000"_s, u"1,000"_s,
              u"신용카드"_s});
        // Exactly one row despite the retry, and the totals grow by this sale only once.
        QCOMPARE(f->count(u"Inout"_s), 1);
        QCOMPARE(row(u"OutPay || '|' || InPay || '|' || MiPay || '|' || PayGubun"_s, u"매출"_s),
                 u"6000.0|5000.0|1000.0|신용카드"_s);
        QCOMPARE(member(u"OutPay"_s), 16000.0);
        QCOMPARE(member(u"MiPay"_s), 3000.0);
    }

    void deletingSaleAndPaymentRestoresTheMember()
    {
        // The sale adds 1,000 of debt and the payment removes 1,000, so MiPay is 2,000 again
        // before the deletions.
        sell({u"2024-05-15"_s, u"장갑"_s, u"3000"_s, u"2"_s, u"6000"_s, u"5000"_s, u"1000"_s, u"현금"_s});
        pay(u"1000"_s);
        QCOMPARE(member(u"MiPay"_s), 2000.0);
        TTable& rows = *f->dm->DbInout;
        for (const QString& kind : {u"매출"_s, u"입금"_s}) {
            // locate puts the cursor on the row of that kind, the row that MemberDeletion then
            // removes.
            QVERIFY(rows.locate(u"Gjong"_s, kind));
            QVERIFY(MemberDeletion::run(*f->dm, MemberDeletion::Target::Sale));
        }
        QCOMPARE(f->count(u"Inout"_s), 0);
        // Deleting both rows takes the 6,000 off OutPay and leaves the debt where it began.
        QCOMPARE(member(u"OutPay"_s), 10000.0);
        QCOMPARE(member(u"MiPay"_s), 2000.0);
    }

    // A full disk: the sale says so in Korean, leaves the row and the member as they were, and the same
    // sale goes through once there is room.
    void diskFullLeavesNothingAndWorksAfter()
    {
        if (TestServer::active())
            QSKIP("the server writes to a disk of its own");
        const GoodsSale::Entry entry{u"2024-05-15"_s, u"장갑"_s, u"3000"_s, u"2"_s,
                                     u"6000"_s,       u"5000"_s, u"1000"_s, u"현금"_s};
        QString message;
        {
            // Disk space is exhausted only while this object is in scope.
            DiskFull full;
            QVERIFY(full.isSet());
            try {
                // begin may already fail on a full disk; apply runs only if it succeeded.
                if (GoodsSale::begin(*f->dm))
                    GoodsSale::apply(*f->dm, entry);
            } catch (const EngineError& e) {
                message = e.message();
            }
        }
        QVERIFY2(message.startsWith(u"디스크에 쓰지 못해 저장하지 않았습니다."_s), qPrintable(message));
        QCOMPARE(f->count(u"Inout"_s), 0);
        QCOMPARE(member(u"OutPay"_s), 10000.0);
        QCOMPARE(member(u"MiPay"_s), 2000.0);
        QCOMPARE(f->dm->DbInout->state(), TDataSet::State::Browse);
        // The same entry succeeds once there is room, with the usual totals.
        sell(entry);
        QCOMPARE(member(u"OutPay"_s), 16000.0);
        QCOMPARE(member(u"MiPay"_s), 3000.0);
    }
};

QTEST_MAIN(TestGoodsSale)
#include "tst_goodssale.moc"

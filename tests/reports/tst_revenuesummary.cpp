/*
 * Tests RevenueSummary::compute. Each test inserts rows into Registry, Inout, Inout2, Inout3 and
 * RacaUsed, runs compute over a period, then reads the Temp table back as a map from day to its
 * non-zero columns. init builds a fresh TestDataModule before every test function and data row,
 * and cleanup drops it afterwards, so rows never carry from one case to the next. oneDay checks
 * which columns a single day's rows fill. daysAndReruns checks which days appear at all, and that
 * running compute again replaces Temp instead of adding to it.
 */
#include "Dm.h"
#include "RevenueSummary.h"
#include "TestDataModule.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Amounts = QMap<QString, double>;

// The daily revenue summary in Temp: each source and payment kind in its column, the totals, the amount
// outstanding, and only days that have rows.
class TestRevenueSummary : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDataModule> data;
    // Borrowed from data. cleanup clears it before resetting data, so it never points into a freed
    // module.
    TDm* dm = nullptr;

    // The Temp rows as day -> the columns that are not 0.
    QMap<QString, Amounts> summary()
    {
        // Zero columns are left out, so an expected map names only the columns a case fills and
        // asserts that every other column is 0. For example, the cash registration case expects
        // exactly three keys.
        QMap<QString, Amounts> out;
        TTable& t = *dm->DbTemp;
        for (t.first(); !t.eof(); t.next()) {
            Amounts a;
            for (int i = 1; i < t.fieldCount(); ++i) {
                if (t.field(i).asFloat() != 0)
                    a.insert(t.fieldDef(i).name, t.field(i).asFloat());
            }
            // QMap::insert replaces an existing key, so if two Temp rows shared a Gdate, only the
            // later one would remain in the result.
            out.insert(t.field(u"Gdate"_s).asString(), a);
        }
        return out;
    }

private Q_SLOTS:
    void init()
    {
        // A new module per test function and per data row, so rows inserted for one case are gone
        // by the next.
        data = std::make_unique<TestDataModule>();
        dm = data->dm.get();
    }
    void cleanup()
    {
        dm = nullptr;
        data.reset();
    }

    void oneDay_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<Amounts>("expected");
        // Paid as '현금': InPay 50000 fills both ProPayCash and TotalCashPay, and the unpaid MiPay
        // 20000 goes to ProMiPay.
        QTest::newRow("cash registration with debt")
            << QStringList{u"INSERT INTO Registry (GDate, PayGubun, InPay, MiPay) VALUES (:d, '현금', 50000, 20000)"_s}
            << Amounts{{u"ProPayCash"_s, 50000}, {u"ProMiPay"_s, 20000}, {u"TotalCashPay"_s, 50000}};
        QTest::newRow("card registration and cash goods")
            << QStringList{u"INSERT INTO Registry (GDate, PayGubun, InPay) VALUES (:d, '신용카드', 30000)"_s,
                           u"INSERT INTO Inout (GDate, Gjong, PayGubun, InPay) VALUES (:d, '매출', '현금', 10000)"_s}
            << Amounts{{u"ProPayCredit"_s, 30000},
                       {u"SalePayCash"_s, 10000},
                       {u"TotalCreditPay"_s, 30000},
                       {u"TotalCashPay"_s, 10000}};
        // The locker row's Pay 10000 and PrePay 5000 add up to RacaPay 15000, and the same 15000
        // is counted in TotalCashPay.
        QTest::newRow("locker with deposit")
            << QStringList{u"INSERT INTO RacaUsed (GDate, Pay, PrePay) VALUES (:d, 10000, 5000)"_s}
            << Amounts{{u"RacaPay"_s, 15000}, {u"TotalCashPay"_s, 15000}};
        // ProMiPay 3500 is the Inout MiPay 3000 plus the Registry MiPay 500, so debt from both
        // tables sums into one column. The Registry row's InPay of 0 adds nothing to the card
        // totals.
        QTest::newRow("later goods payment by card, debt of both kinds")
            << QStringList{u"INSERT INTO Inout (GDate, Gjong, PayGubun, InPay, MiPay) VALUES (:d, '입금', "
                           "'신용카드', 7000, 0)"_s,
                           u"INSERT INTO Inout (GDate, Gjong, PayGubun, InPay, MiPay) VALUES (:d, '매출', "
                           u"'현금', "
                           "1000, 3000)"_s,
                           u"INSERT INTO Registry (GDate, PayGubun, InPay, MiPay) VALUES (:d, '신용카드', 0, 500)"_s}
            << Amounts{{u"SalePayCredit"_s, 7000},
                       {u"SalePayCash"_s, 1000},
                       {u"TotalCreditPay"_s, 7000},
                       {u"TotalCashPay"_s, 1000},
                       {u"ProMiPay"_s, 3500}};
        // The NULL OutPay counts as 0, so that '현금' row leaves every cash coupon column at 0 and
        // out of the map. The two Inout2 rows sum to IpjangPay 7000, which also lands in
        // TotalCashPay even though Inout2 is given no PayGubun.
        QTest::newRow("coupons and tickets, blanks as 0")
            << QStringList{u"INSERT INTO Inout3 (GDate, PayGubun, OutPay) VALUES (:d, '신용카드', 40000)"_s,
                           u"INSERT INTO Inout3 (GDate, PayGubun, OutPay) VALUES (:d, '현금', NULL)"_s,
                           u"INSERT INTO Inout2 (GDate, OutPay) VALUES (:d, 3000)"_s,
                           u"INSERT INTO Inout2 (GDate, OutPay) VALUES (:d, 4000)"_s}
            << Amounts{{u"CupPayCredit"_s, 40000},
                       {u"IpjangPay"_s, 7000},
                       {u"TotalCreditPay"_s, 40000},
                       {u"TotalCashPay"_s, 7000}};
    }
    void oneDay()
    {
        QFETCH(QStringList, rows);
        QFETCH(Amounts, expected);
        // sql is a copy, so replacing ':d' with a positional '?' leaves the data row untouched,
        // and every statement binds the same day.
        for (QString sql : rows)
            dm->Database.exec(sql.replace(u":d"_s, u"?"_s), {u"2026-03-02"_s});
        RevenueSummary::compute(*dm, u"2026-03-01"_s, u"2026-03-31"_s);
        const auto got = summary();
        // Exactly one key, so compute must add no empty rows for the period's other days.
        QCOMPARE(got.keys(), QStringList{u"2026-03-02"_s});
        QCOMPARE(got.value(u"2026-03-02"_s), expected);
    }

    // Only days with counted rows, only inside the period; a payment kind other than cash and card counts
    // nowhere; a second run gives the same rows, nothing carried over.
    void daysAndReruns()
    {
        // Each call inserts one Registry row that has only a day, a payment kind and InPay.
        const auto reg = [this](const QString& day, const QString& kind, double pay) {
            dm->Database.exec(u"INSERT INTO Registry (GDate, PayGubun, InPay) VALUES (?, ?, ?)"_s,
                              {day, kind, pay});
        };
        // The period's first day, expected in the result, so the start bound counts as inside the
        // period.
        reg(u"2026-03-01"_s, u"현금"_s, 100);
        reg(u"2026-03-05"_s, u"신용카드"_s, 200);
        reg(u"2026-03-07"_s, u"계좌이체"_s, 300);
        // Falls after the period's end and must not appear.
        reg(u"2026-04-01"_s, u"현금"_s, 400);
        // A row with no day at all, which must not become a Temp row either.
        reg(QString(), u"현금"_s, 500);
        RevenueSummary::compute(*dm, u"2026-03-01"_s, u"2026-03-31"_s);
        const auto first = summary();
        // Only the cash day and the card day remain; the 03-07 row's kind fills no column, so that
        // day is dropped.
        QCOMPARE(first.keys(), (QStringList{u"2026-03-01"_s, u"2026-03-05"_s}));
        RevenueSummary::compute(*dm, u"2026-03-01"_s, u"2026-03-31"_s);
        // If compute added to the existing Temp rows, the second run's amounts would differ from
        // the first.
        QCOMPARE(summary(), first);
        // A period that holds no rows must leave Temp empty, which proves the March rows from the
        // earlier run were cleared.
        RevenueSummary::compute(*dm, u"2026-05-01"_s, u"2026-05-31"_s);
        QVERIFY(summary().isEmpty());
    }
};

// Runs without a GUI application, since these tests show no widgets.
QTEST_GUILESS_MAIN(TestRevenueSummary)
#include "tst_revenuesummary.moc"

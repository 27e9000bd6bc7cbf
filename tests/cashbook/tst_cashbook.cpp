/*
 * Tests the CashBook functions without a GUI, on the fixture's store. It covers week bounds,
 * balances recomputed over the whole book or from a point, entries left unbalanced, deletion of
 * one entry or a period (with its audit trail), rollback when a write fails, a full disk, period
 * totals, and account code lookup and numbering. Each test starts from a freshly opened store and
 * closes it at the end.
 */
#include "CashBookFixture.h"
#include "RefuseTrigger.h"
#include "TestServer.h"

#include "DiskFull.h"
#include "EngineError.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

// Balances, period totals, deletions and account codes of the cash book.
class TestCashBook : public QObject
{
    Q_OBJECT
    CashBookFixture f;

private Q_SLOTS:
    void init() { f.open(); }
    void cleanup() { f.close(); }

    void weekRunsMondayToSunday()
    {
        // Every day from Monday the 11th to Sunday the 17th maps to the same Monday-to-Sunday
        // pair.
        for (int day = 11; day <= 17; ++day)
            QCOMPARE(CashBook::weekOf(QDate(2024, 3, day)),
                     std::make_pair(QDate(2024, 3, 11), QDate(2024, 3, 17)));
    }

    void balancesFollowDateThenEntryOrder()
    {
        const int jan2 = f.add(u"2024-01-02"_s, 10000, 0);
        const int jan1 = f.add(u"2024-01-01"_s, 0, 3000);
        const int jan2b = f.add(u"2024-01-02"_s, 0, 500);
        CashBook::recomputeAll(*f.dm);
        // The 01-01 entry comes first at -3,000. The 01-02 entries follow in the order they were
        // added: -3,000 + 10,000 = 7,000, then 7,000 - 500 = 6,500.
        QCOMPARE(f.balanceOf(jan1), -3000.0);
        QCOMPARE(f.balanceOf(jan2), 7000.0);
        QCOMPARE(f.balanceOf(jan2b), 6500.0);
    }

    // Recomputing from the changed entry gives what walking the whole book gives: a random book of more
    // entries than one pass rewrites at a time, changed in its middle.
    void recomputingFromAnEntryEqualsTheWholeBook()
    {
        // A fixed seed keeps the random book the same on every run.
        QRandomGenerator random(14);
        {
            TTransaction tx(f.dm->Database);
            for (int i = 0; i < 9000; ++i) {
                const QString date = QDate(2023, 1, 1).addDays(random.bounded(365)).toString(u"yyyy-MM-dd"_s);
                const bool income = random.bounded(2) == 0;
                // Written straight through SQL with a balance of 0, so only the recomputation
                // supplies correct balances.
                f.dm->Database.exec(
                    u"INSERT INTO Account (GDate, Inpay, Outpay, Janpay) VALUES (?, ?, ?, 0)"_s,
                    {date, income ? random.bounded(1, 100) * 1000.0 : 0.0,
                     income ? 0.0 : random.bounded(1, 100) * 500.0});
            }
            tx.commit();
        }
        QList<int> progress;
        // recomputeAll returns the number of rows it balanced and reports progress as (done,
        // total).
        QCOMPARE(CashBook::recomputeAll(*f.dm,
                                        [&](int done, int total) {
                                            QCOMPARE(total, 9000);
                                            progress << done;
                                        }),
                 9000);
        QCOMPARE(progress.first(), 0);
        QCOMPARE(progress.last(), 9000);
        // More than two progress reports means the 9,000 rows were rewritten in several passes.
        QVERIFY(progress.size() > 2);
        QCOMPARE(f.wrongBalances(), QString());

        // An entry of June moved back to March with another amount: the rows from March on change.
        const auto before = f.book();
        // The first entry in book order dated June or later.
        const CashBookFixture::Entry june = *std::find_if(
            before.begin(), before.end(), [](const auto& e) { return e.date >= u"2023-06-01"_s; });
        f.dm->Database.exec(
            u"UPDATE Account SET GDate = '2023-03-05', Inpay = 123456, Janpay = 0 WHERE Num = ?"_s,
            {june.num});
        // Recomputes starting from the entry's new position, (2023-03-05, its Num). Every balance
        // from March on must then match a full walk.
        CashBook::recomputeFrom(*f.dm, {u"2023-03-05"_s, june.num});
        QCOMPARE(f.wrongBalances(), QString());
    }

    // "계속F8" leaves an entry without its balance; a later recomputation that starts after it still
    // covers it.
    void entriesLeftUnbalancedAreCoveredLater()
    {
        const int a = f.add(u"2024-01-05"_s, 1000, 0);
        CashBook::recomputeAll(*f.dm);
        const int early = f.add(u"2024-01-01"_s, 500, 0);
        CashBook::leftUnbalanced(*f.dm, {u"2024-01-01"_s, early});
        const int late = f.add(u"2024-02-01"_s, 0, 200);
        // Starts at February, yet the earlier unbalanced mark pulls the walk back: 500, 500 +
        // 1,000 = 1,500, 1,500 - 200 = 1,300. The mark is cleared afterwards.
        CashBook::recomputeFrom(*f.dm, {u"2024-02-01"_s, late});
        QCOMPARE(f.balanceOf(early), 500.0);
        QCOMPARE(f.balanceOf(a), 1500.0);
        QCOMPARE(f.balanceOf(late), 1300.0);
        QVERIFY(!CashBook::unbalancedFrom(*f.dm));
    }

    void deletingAnEntryMendsTheBalancesAfterIt()
    {
        f.add(u"2024-01-01"_s, 1000, 0);
        const int gone = f.add(u"2024-01-02"_s, 0, 300);
        const int last = f.add(u"2024-01-03"_s, 50, 0);
        CashBook::recomputeAll(*f.dm);
        QVERIFY(CashBook::deleteEntry(*f.dm, gone));
        QCOMPARE(f.book().size(), 2);
        // 1,000 + 50 = 1,050 once the 300 expense is gone.
        QCOMPARE(f.balanceOf(last), 1050.0);
        // Deleting the same Num a second time returns false.
        QVERIFY(!CashBook::deleteEntry(*f.dm, gone));
    }

    void periodDeletionLeavesOneSummaryAndTheFinalBalance()
    {
        f.add(u"2023-12-31"_s, 7000, 0);
        f.add(u"2024-01-01"_s, 50000, 0);
        f.add(u"2024-01-15"_s, 0, 15000);
        f.add(u"2024-01-31"_s, 0, 5000);
        f.add(u"2024-02-01"_s, 0, 1000);
        CashBook::recomputeAll(*f.dm);
        // 7,000 + 50,000 - 15,000 - 5,000 - 1,000 = 36,000. The summary must keep this value.
        const double finalBalance = f.book().last().balance;

        CashBook::deletePeriod(*f.dm, u"2024-01-01"_s, u"2024-01-31"_s);
        const auto book = f.book();
        QCOMPARE(book.size(), 3);
        for (const auto& e : book)
            QVERIFY(!e.date.startsWith(u"2024-01"_s));
        const CashBookFixture::Entry& summary = book.last();
        QCOMPARE(summary.date, u"2024-03-13"_s);
        QCOMPARE(summary.code, u"0000"_s);
        QCOMPARE(summary.name, u"자료삭제"_s);
        QCOMPARE(summary.text, u"2024-01-01~2024-01-31"_s);
        // The three January entries sum to 50,000 income and 15,000 + 5,000 = 20,000 expense.
        QCOMPARE(summary.in, 50000.0);
        QCOMPARE(summary.out, 20000.0);
        QCOMPARE(summary.balance, finalBalance);
        QCOMPARE(f.wrongBalances(), QString());

        // The entries go with their trail: what went and what took their place, in the same transaction.
        TQuery trail(f.dm->Database);
        // The two newest Account audit rows: the summary's insertion comes first, logged after the
        // deletion keyed by the period.
        trail.setSql(u"SELECT TableName || '|' || RowKey || '|' || Action || '|' || Changes FROM AuditLog "
                     u"WHERE TableName = 'Account' ORDER BY Num DESC LIMIT 2"_s);
        trail.open();
        QCOMPARE(trail.field(0).asString(),
                 u"Account|%1|추가|GDate: 2024-03-13, Inpay: 50000, Outpay: 20000"_s.arg(summary.num));
        trail.next();
        QCOMPARE(trail.field(0).asString(),
                 u"Account|2024-01-01~2024-01-31|삭제|3건, Inpay: 50000, Outpay: 20000"_s);

        // A period without entries still leaves its summary, with totals 0.
        CashBook::deletePeriod(*f.dm, u"2020-01-01"_s, u"2020-12-31"_s);
        // An empty 2020 period still appends a summary with zero totals, so the book grows from 3
        // entries to 4.
        QCOMPARE(f.book().size(), 4);
        QCOMPARE(f.book().last().text, u"2020-01-01~2020-12-31"_s);
        QCOMPARE(f.book().last().in, 0.0);
    }

    void aFailedPeriodDeletionLeavesTheBookAsItWas()
    {
        f.add(u"2024-01-01"_s, 50000, 0);
        f.add(u"2024-01-15"_s, 0, 15000);
        const int later = f.add(u"2024-02-01"_s, 0, 1000);
        CashBook::recomputeAll(*f.dm);
        const auto before = f.book();
        // Makes the insertion of the 0000 summary fail, after the period's entries have been
        // removed in the same call.
        refuseWrites(f.dm->Database, u"refuse"_s, u"Account"_s, u"INSERT"_s, u"NEW.GaejungCode = '0000'"_s,
                     u"disk full"_s);
        QVERIFY_THROWS_EXCEPTION(EngineError,
                                 CashBook::deletePeriod(*f.dm, u"2024-01-01"_s, u"2024-01-31"_s));
        const auto after = f.book();
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].num, before[i].num);
            // After the throw, every Num and balance is as before, with no transaction open and no
            // deletion audit row: the whole period deletion was rolled back.
            QCOMPARE(after[i].balance, before[i].balance);
        }
        // 50,000 - 15,000 - 1,000 = 34,000, the balance from before the failed deletion.
        QCOMPARE(f.balanceOf(later), 34000.0);
        QCOMPARE(f.dm->Database.transactionDepth(), 0);
        QCOMPARE(
            f.dm->Database.scalar(u"SELECT count(*) FROM AuditLog WHERE RowKey = '2024-01-01~2024-01-31'"_s)
                .toInt(),
            0);
    }

    // A full disk: saving an entry says so in Korean and leaves the book as it was; once there is room
    // the same entry is saved with its balance.
    void diskFullLeavesTheBookAsItWasAndWorksAfter()
    {
        // Skipped against a server, whose writes do not go to this disk.
        if (TestServer::active())
            QSKIP("the server writes to a disk of its own");
        f.add(u"2024-01-01"_s, 50000, 0);
        const int later = f.add(u"2024-02-01"_s, 0, 1000);
        CashBook::recomputeAll(*f.dm);
        TTable* a = f.dm->DbAccount;
        auto enter = [&] {
            a->append();
            a->field(u"GDate"_s).setAsString(u"2024-01-15"_s);
            a->field(u"GaejungCode"_s).setAsString(u"0001"_s);
            a->field(u"Outpay"_s).setAsFloat(15000);
            // postEntry stores the pending appended row and its balance.
            CashBook::postEntry(*f.dm);
        };
        QString message;
        {
            // The full disk lasts only for this scope. The retry below runs after it is released.
            DiskFull full;
            QVERIFY(full.isSet());
            try {
                enter();
            } catch (const EngineError& e) {
                message = e.message();
            }
        }
        QVERIFY2(message.startsWith(u"디스크에 쓰지 못해 저장하지 않았습니다."_s), qPrintable(message));
        QCOMPARE(f.book().size(), 2);
        // The failed save left the book as it was: later is still 50,000 - 1,000 = 49,000, and no
        // transaction is open.
        QCOMPARE(f.balanceOf(later), 49000.0);
        QCOMPARE(f.dm->Database.transactionDepth(), 0);
        // Cancels the pending append if the table is still editing, so the retry starts a fresh
        // row.
        if (a->state() != TDataSet::State::Browse)
            a->cancel();
        enter();
        QCOMPARE(f.book().size(), 3);
        // Saved this time: 50,000 - 15,000 - 1,000 = 34,000.
        QCOMPARE(f.balanceOf(later), 34000.0);
    }

    void periodTotalsCountTheEntriesInsideTheDates()
    {
        f.add(u"2024-01-01"_s, 100, 0);
        f.add(u"2024-01-07"_s, 0, 30);
        f.add(u"2024-01-08"_s, 5, 0);
        // Both end dates are inclusive: 01-01 and 01-07 count and 01-08 does not, so 100 - 30 =
        // 70.
        const CashBook::Totals t = CashBook::periodTotals(*f.dm, u"2024-01-01"_s, u"2024-01-07"_s);
        QCOMPARE(t.income, 100.0);
        QCOMPARE(t.expense, 30.0);
        QCOMPARE(t.difference(), 70.0);
    }

    void typedCodeFindsTheNearestAccount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("exact") << u"3"_s << u"0003"_s;
        QTest::newRow("four digits") << u"0003"_s << u"0003"_s;
        // "4" has no exact match and lands on the next higher code.
        QTest::newRow("next higher") << u"4"_s << u"0007"_s;
        // A number beyond the highest code stays on the last code.
        QTest::newRow("beyond the last") << u"9"_s << u"0007"_s;
        // Text that is not a number, and empty text, both land on the first code.
        QTest::newRow("not a number") << u"가"_s << u"0001"_s;
        QTest::newRow("empty") << QString() << u"0001"_s;
    }
    void typedCodeFindsTheNearestAccount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        // Added out of code order, so the order comes from the iGaejungCode index.
        f.addAccount(u"0007"_s, u"기타"_s, u"지출"_s);
        f.addAccount(u"0001"_s, u"회비"_s, u"수입"_s);
        f.addAccount(u"0003"_s, u"전기료"_s, u"지출"_s);
        TTable* g = f.dm->DbGaejung;
        g->setIndexName(u"iGaejungCode"_s);
        // The cursor starts on the last record, so finding 0001 shows that the search itself moved
        // it.
        g->last();
        CashBook::findNearestCode(*g, typed);
        QCOMPARE(g->field(u"GaejungCode"_s).asString(), found);
    }

    void newCodeFollowsTheLastAccount()
    {
        TTable* g = f.dm->DbGaejung;
        g->open();
        g->setIndexName(u"iGaejungCode"_s);
        // On an empty chart the next code is 0001.
        QCOMPARE(CashBook::nextCode(*g), u"0001"_s);
        f.addAccount(u"0009"_s, u"기타"_s, u"지출"_s);
        f.addAccount(u"0002"_s, u"회비"_s, u"수입"_s);
        // The highest code is 0009, whatever the order the codes were added in, so the next code
        // is 0010, zero-padded to four digits.
        QCOMPARE(CashBook::nextCode(*g), u"0010"_s);
    }
};

QTEST_GUILESS_MAIN(TestCashBook)
#include "tst_cashbook.moc"

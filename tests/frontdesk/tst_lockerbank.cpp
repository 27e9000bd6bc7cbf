/*
 * Drives LockerBank against a SalesFixture database that starts each test with two members, member
 * 0001 on the desk, and both banks created. Each test opens a locker to learn its state, then
 * assigns, gives back, changes or resets through LockerBank. It checks the result by reading the
 * bank's table, the member's locker field in GoMast and the RacaUsed log directly with SQL. The
 * failure test makes one kind of write on one table fail. It then expects an EngineError, with
 * every table and the desk's datasets left as before.
 */
#include "JoinedRow.h"
#include "LockerBank.h"
#include "SalesFixture.h"

#include "Dialogs.h"
#include "EngineError.h"

using namespace Qt::StringLiterals;

using Bank = LockerBank::Bank;
using Kind = LockerBank::Opening::Kind;
// Needed so Bank can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(LockerBank::Bank)

// The locker banks: creating, paging, assigning, returning, changing and emptying, each whole or not at all.
class TestLockerBank : public QObject
{
    Q_OBJECT

    std::unique_ptr<SalesFixture> f;

    // Returns the locker's row as Status|Gono|sDate|eDate|Pay|prePay, so a free locker reads
    // 0||||0.0|0.0 and one rented to 0001 for 30000 with no deposit reads 1|0001|...|30000.0|0.0.
    QString locker(Bank bank, int n)
    {
        return joinedRow(
            f->dm->Database,
            u"Status || '|' || Gono || '|' || sDate || '|' || eDate || '|' || Pay || '|' || prePay"_s,
            u"FROM "_s + LockerBank::tableName(bank) + u" WHERE RacaNo = ?"_s, {n});
    }
    // Reads the member's locker number for this bank from the GoMast column that
    // LockerBank::memberField names; 0 means the member holds none in that bank.
    int held(const QString& gono, Bank bank)
    {
        return f
            ->scalar(u"SELECT "_s + LockerBank::memberField(bank) + u" FROM GoMast WHERE Gono = ?"_s, {gono})
            .toInt();
    }
    // Lists the RacaUsed log oldest first, by No, one space-separated line per row: kind, locker,
    // member, pay, deposit, start and end date. Amounts go through QString::arg in its default
    // format, so 10000.0 prints as 10000.
    QStringList log()
    {
        QStringList out;
        TQuery q(f->dm->Database);
        q.setSql(u"SELECT Gubun, RacaNo, Gono, Pay, PrePay, sDate, eDate FROM RacaUsed ORDER BY No"_s);
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << u"%1 %2 %3 %4 %5 %6 %7"_s.arg(q.field(0).asString())
                       .arg(q.field(1).asInteger())
                       .arg(q.field(2).asString())
                       .arg(q.field(3).asFloat())
                       .arg(q.field(4).asFloat())
                       .arg(q.field(5).asString(), q.field(6).asString());
        return out;
    }
    // Assigns the way the desk does: open must report Free, and the deal it returns already
    // carries the desk member and that member's dates, as the expected log lines show; only the
    // amounts are filled in before assign. A locker that is not free ends the whole test run
    // through qFatal instead of failing one test.
    LockerBank::Deal assign(Bank bank, int n, double pay, double prePay)
    {
        LockerBank::Opening o = LockerBank::open(*f->dm, bank, n);
        if (o.kind != Kind::Free)
            qFatal("locker %d is not free", n);
        o.deal.pay = pay;
        o.deal.prePay = prePay;
        LockerBank::assign(*f->dm, bank, o.deal);
        return o.deal;
    }

private Q_SLOTS:
    void init()
    {
        // A fresh fixture per test, so no locker, member or log row carries over from the previous
        // test.
        f = std::make_unique<SalesFixture>();
        QVERIFY(f->dm);
        // Member 0001's start and end dates become the dates of every deal assigned while he is on
        // the desk.
        f->member(u"0001"_s, u"김철수"_s,
                  {{u"StartDate"_s, u"2024-05-01"_s}, {u"EndDate"_s, u"2024-07-31"_s}});
        f->member(u"0002"_s, u"이영희"_s);
        // Puts 0001 on the desk; open gives a free locker's deal to the desk member.
        f->reload(u"0001"_s);
        // Both banks exist from here on; tests that need a bank missing delete its rows.
        LockerBank::create(*f->dm, Bank::Personal);
        LockerBank::create(*f->dm, Bank::Club);
    }
    void cleanup() { f.reset(); }

    void createdBankAndItsPages()
    {
        QCOMPARE(
            f->scalar(u"SELECT count(DISTINCT RacaNo) || ' ' || min(RacaNo) || '-' || max(RacaNo) || ' ' || "
                      u"sum(CASE WHEN Status THEN 1 ELSE 0 END) FROM Raca1"_s)
                .toString(),
            u"1620 1-1620 0"_s);
        // The desk's own dataset over Raca1 sees all 1620 rows too, not only the database.
        QCOMPARE(f->dm->DbRaca1->recordCount(), 1620);
        QCOMPARE(LockerPage::lockerNumber(0, 0, 0), 1);
        QCOMPARE(LockerPage::lockerNumber(5, 26, 9), 1620);
        assign(Bank::Personal, 1620, 0, 0);
        // Page 5 opens at 1351, so each page holds 270 lockers: 5 × 270 + 1 = 1351. Cells pad the
        // number to four digits and add the holder's name, which is empty for a free locker.
        const QStringList last = LockerPage::cells(*f->dm, Bank::Personal, 5);
        QCOMPARE(last.first(), u"1351 "_s);
        QCOMPARE(last.last(), u"1620 김철수"_s);
        QCOMPARE(LockerPage::cells(*f->dm, Bank::Personal, 0).first(), u"0001 "_s);
    }

    void assignAndReturn_data()
    {
        QTest::addColumn<Bank>("bank");
        QTest::addColumn<double>("prePay");
        QTest::addColumn<QStringList>("logAfterReturn");
        QTest::newRow("personal with deposit")
            << Bank::Personal << 10000.0
            << QStringList{u"판매 7 0001 30000 10000 2024-05-01 2024-07-31"_s,
                           u"환불 7 0001 0 -10000 2024-05-01 2024-07-31"_s};
        // With no deposit, no refund row is expected after the return, only the sale row.
        QTest::newRow("club without deposit")
            << Bank::Club << 0.0 << QStringList{u"판매 7 0001 30000 0 2024-05-01 2024-07-31"_s};
    }
    void assignAndReturn()
    {
        QFETCH(Bank, bank);
        QFETCH(double, prePay);
        QFETCH(QStringList, logAfterReturn);
        const LockerBank::Deal deal = assign(bank, 7, 30000, prePay);
        // The deposit is formatted with one decimal to match the table's text, giving 10000.0 or
        // 0.0.
        QCOMPARE(locker(bank, 7), u"1|0001|2024-05-01|2024-07-31|30000.0|%1"_s.arg(prePay, 0, 'f', 1));
        QCOMPARE(held(u"0001"_s, bank), 7);
        // Before the return, only the sale row is logged.
        QCOMPARE(log(), logAfterReturn.mid(0, 1));
        QCOMPARE(f->dm->DbRacaUsed->recordCount(), 1); // the desk's locker history shows it

        // The return goes through open again, so giveBack receives the deal read back from the
        // rented locker, with its stored deposit.
        const LockerBank::Opening rented = LockerBank::open(*f->dm, bank, 7);
        QCOMPARE(rented.kind, Kind::Rented);
        QCOMPARE(rented.deal.prePay, prePay);
        // An empty string from giveBack means success; a refusal comes back as message text.
        QCOMPARE(LockerBank::giveBack(*f->dm, bank, rented.deal), QString());
        // The return clears every field of the locker, not just its status; the refund row logs
        // pay 0 and the deposit negated.
        QCOMPARE(locker(bank, 7), u"0||||0.0|0.0"_s);
        QCOMPARE(held(u"0001"_s, bank), 0);
        QCOMPARE(log(), logAfterReturn);
    }

    void returningFindsTheHolderWhereverTheDeskStands()
    {
        const LockerBank::Deal deal = assign(Bank::Personal, 3, 0, 5000);
        // With 0002 on the desk, giveBack must still clear the number of the member named in the
        // locker row, not that of whoever is on the desk.
        f->reload(u"0002"_s);
        QCOMPARE(
            LockerBank::giveBack(*f->dm, Bank::Personal, LockerBank::open(*f->dm, Bank::Personal, 3).deal),
            QString());
        QCOMPARE(held(u"0001"_s, Bank::Personal), 0);
        QCOMPARE(log().last(), u"환불 3 0001 0 -5000 2024-05-01 2024-07-31"_s);
        Q_UNUSED(deal);
    }

    void returnWithoutHolderChangesNothing()
    {
        assign(Bank::Personal, 3, 0, 5000);
        // Points the rented locker at a member number that does not exist in GoMast.
        f->dm->Database.exec(u"UPDATE Raca1 SET Gono = '9999' WHERE RacaNo = 3"_s);
        const LockerBank::Opening o = LockerBank::open(*f->dm, Bank::Personal, 3);
        // giveBack refuses with its message and writes nothing: the locker keeps the stray number
        // and the log keeps its single row.
        QCOMPARE(LockerBank::giveBack(*f->dm, Bank::Personal, o.deal), u"에러 고객번호를 찾을수 없습니다."_s);
        QCOMPARE(locker(Bank::Personal, 3), u"1|9999|2024-05-01|2024-07-31|0.0|5000.0"_s);
        QCOMPARE(log().size(), 1);
    }

    void changeKeepsItRentedWithoutLog()
    {
        // change edits a rented locker in place: the new end date and pay are stored, the status
        // stays 1 and no log row is added.
        LockerBank::Deal deal = assign(Bank::Personal, 5, 30000, 0);
        deal.eDate = u"2024-12-31"_s;
        deal.pay = 60000;
        LockerBank::change(*f->dm, Bank::Personal, deal);
        QCOMPARE(locker(Bank::Personal, 5), u"1|0001|2024-05-01|2024-12-31|60000.0|0.0"_s);
        QCOMPARE(log().size(), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<Bank>("bank");
        // Kind is carried as an int because only Bank is declared as a metatype for data columns.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("second personal locker") << u"holds 1"_s << Bank::Personal << int(Kind::Refused)
                                                << u"이미 다른 라카를 사용중인 회원입니다."_s;
        // One member may hold a personal and a club locker at once; only a second locker in the
        // same bank is refused.
        QTest::newRow("club beside a personal one")
            << u"holds 1"_s << Bank::Club << int(Kind::Free) << QString();
        // A member field pointing at locker 99, which is not rented to him, does not block a new
        // locker.
        QTest::newRow("number left behind, no locker")
            << u"stale number"_s << Bank::Personal << int(Kind::Free) << QString();
        QTest::newRow("bank not created") << u"no club bank"_s << Bank::Club << int(Kind::Refused)
                                          << u"클럽 라카가 생성되지 않았습니다.\r\r클럽 라카를 생성하세요"_s;
        QTest::newRow("no member on the desk")
            << u"no member"_s << Bank::Personal << int(Kind::Refused)
            << u"라카를 부여할 회원이 없습니다.\r\r회원을 먼저 선택하세요."_s;
    }
    void refusals()
    {
        QFETCH(QString, situation);
        QFETCH(Bank, bank);
        QFETCH(int, kind);
        QFETCH(QString, message);
        if (situation == u"holds 1"_s) {
            assign(Bank::Personal, 1, 0, 0);
        } else if (situation == u"stale number"_s) {
            // Sets every member's personal field to 99, then reloads so the desk record sees it.
            f->dm->Database.exec(u"UPDATE GoMast SET RacaNo1 = 99"_s);
            f->reload(u"0001"_s);
        } else if (situation == u"no club bank"_s) {
            // With Raca2 empty, the club bank counts as not created.
            f->dm->Database.exec(u"DELETE FROM Raca2"_s);
        } else {
            f->dm->Database.exec(u"DELETE FROM GoMast"_s);
            // With no member left, reload without a number leaves the desk with no member.
            f->reload();
        }
        const LockerBank::Opening o = LockerBank::open(*f->dm, bank, 2);
        QCOMPARE(int(o.kind), kind);
        QCOMPARE(o.message, message);
    }

    void missingLockerOpensNothing()
    {
        // A locker number that has no row in the bank opens as Missing, not Free.
        f->dm->Database.exec(u"DELETE FROM Raca1 WHERE RacaNo = 9"_s);
        QCOMPARE(LockerBank::open(*f->dm, Bank::Personal, 9).kind, Kind::Missing);
    }

    void reset_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void reset()
    {
        QFETCH(bool, yes);
        // Personal 4 and club 8 go to 0001, and 12 is written by hand for 0002, so personal
        // numbers over all members sum to 4 + 12 = 16 before a reset.
        assign(Bank::Personal, 4, 0, 0);
        assign(Bank::Club, 8, 0, 0);
        f->dm->Database.exec(u"UPDATE GoMast SET RacaNo1 = 12 WHERE Gono = '0002'"_s);
        // Preloads the answer to reset's confirmation question; a No must leave everything
        // untouched.
        Dialogs::queueConfirm(yes);
        QCOMPARE(LockerBank::reset(*f->dm, Bank::Personal), yes);
        QCOMPARE(Dialogs::shown().last().text, u"개인 라카의 모든 자료가 삭제됩니다.\r\r삭제 할까요?"_s);
        QVERIFY(Dialogs::shown().last().defaultNo);
        // Yes removes all Raca1 rows instead of only clearing their status.
        QCOMPARE(f->count(u"Raca1"_s), yes ? 0 : 1620);
        QCOMPARE(f->scalar(u"SELECT sum(RacaNo1) FROM GoMast"_s).toInt(), yes ? 0 : 16);
        // The member record loaded on the desk is cleared too, not only the table.
        QCOMPARE(f->dm->DbGomast->field(u"RacaNo1"_s).asInteger(), yes ? 0 : 4);
        // Resetting one bank leaves the other bank and its holders alone.
        QCOMPARE(f->count(u"Raca2"_s), 1620);
        QCOMPARE(held(u"0001"_s, Bank::Club), 8);
        // After a reset, page 0 has no cell text at all, so joining the cells gives an empty
        // string.
        QCOMPARE(LockerPage::cells(*f->dm, Bank::Personal, 0).join(QString()).isEmpty(), yes);
    }

    // A write that fails part-way leaves the locker, the member and the log as they were.
    void failureInTheMiddleChangesNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("brokenTable");
        QTest::addColumn<QString>("brokenWrite");
        QTest::newRow("assign, log fails") << u"assign"_s << u"RacaUsed"_s << u"INSERT"_s;
        QTest::newRow("return, locker fails") << u"return"_s << u"Raca1"_s << u"UPDATE"_s;
        QTest::newRow("change, locker fails") << u"change"_s << u"Raca1"_s << u"UPDATE"_s;
        QTest::newRow("create, row 1000 fails") << u"create"_s << u"Raca1"_s << u"INSERT"_s;
        QTest::newRow("reset, member fails") << u"reset"_s << u"GoMast"_s << u"UPDATE"_s;
    }
    void failureInTheMiddleChangesNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, brokenTable);
        QFETCH(QString, brokenWrite);
        // Every case starts with locker 2 rented to 0001 for 30000 with a 10000 deposit, and one
        // log row.
        LockerBank::Deal rented = assign(Bank::Personal, 2, 30000, 10000);
        const QString before = locker(Bank::Personal, 2);
        // Makes the given kind of write on the given table fail. For create, the condition limits
        // the failure to the row numbered 1000, so create gets part way through the bank before
        // failing.
        f->breakWrites(brokenTable, brokenWrite, command == u"create"_s ? u"NEW.RacaNo = 1000"_s : QString());
        bool failed = false;
        try {
            if (command == u"assign"_s) {
                // 0002 is put on the desk, so a successful assign would give him locker 5.
                f->reload(u"0002"_s);
                assign(Bank::Personal, 5, 1000, 1000);
            } else if (command == u"return"_s) {
                LockerBank::giveBack(*f->dm, Bank::Personal, rented);
            } else if (command == u"change"_s) {
                rented.pay = 1;
                LockerBank::change(*f->dm, Bank::Personal, rented);
            } else if (command == u"create"_s) {
                LockerBank::create(*f->dm, Bank::Personal);
            } else {
                Dialogs::queueConfirm(true);
                LockerBank::reset(*f->dm, Bank::Personal);
            }
        } catch (const EngineError&) {
            failed = true;
        }
        QVERIFY(failed);
        // Each check below must hold whichever command failed: no partial write to the locker, a
        // member or the log survives.
        QCOMPARE(locker(Bank::Personal, 2), before);
        QCOMPARE(locker(Bank::Personal, 5), u"0||||0.0|0.0"_s);
        QCOMPARE(f->count(u"Raca1"_s), 1620);
        QCOMPARE(held(u"0001"_s, Bank::Personal), 2);
        QCOMPARE(held(u"0002"_s, Bank::Personal), 0);
        QCOMPARE(log().size(), 1);
        // Neither dataset may be left in edit or insert after the failure.
        QCOMPARE(f->dm->DbGomast->state(), TDataSet::State::Browse);
        QCOMPARE(f->dm->DbRacaUsed->state(), TDataSet::State::Browse);
    }
};

// Builds the test executable's main, which runs every private slot between init and cleanup.
QTEST_MAIN(TestLockerBank)
#include "tst_lockerbank.moc"

/*
 * Tests PeriodCleanup against a fresh in-memory register that holds one member and four dated rows
 * in each of Visit, Inout, Inout2 and Registry: two rows inside February 2026 and two just outside
 * it. Each test queues the answer to the next confirmation box with Dialogs::queueConfirm, then
 * reads the recorded boxes back through Dialogs::shown. run returns the number of rows it touched,
 * and confirmAndRun returns whether the clean-up went ahead. init builds a new TestDataModule for
 * every test and cleanup drops it, so each test starts from the same seed.
 */
#include "Dialogs.h"
#include "Dm.h"
#include "PeriodCleanup.h"
#include "TestDataModule.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Command = PeriodCleanup::Command;

// The clean-ups of "자료관리": the question asked, the rows of the period (bounds inclusive) removed or
// zeroed and nothing else, the table component read again.
class TestPeriodCleanup : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDataModule> data;
    // Borrowed from data. cleanup clears it before resetting data, so it never points into a freed
    // module.
    TDm* dm = nullptr;

    // Reads the first column of the first row as an int. A sum over no rows comes back null, and a
    // null QVariant converts to 0.
    int count(const QString& sql) { return dm->Database.scalar(sql).toInt(); }

private Q_SLOTS:
    void init()
    {
        data = std::make_unique<TestDataModule>();
        dm = data->dm.get();
        // The member's totals (OutPay 900, MiPay 300, Incount 4) let the tests show that only the
        // customer clean-up touches OutPay and that no period clean-up touches the member's own
        // counters.
        dm->Database.exec(
            u"INSERT INTO Gomast (Gono, Name, OutPay, MiPay, Incount) VALUES ('1', '가', 900, 300, 4)"_s);
        // 01-31 and 03-01 sit one day outside February, while 02-01 and 02-28 are the bounds
        // themselves. Inclusive bounds therefore match exactly two rows per table.
        for (const QString& day : {u"2026-01-31"_s, u"2026-02-01"_s, u"2026-02-28"_s, u"2026-03-01"_s}) {
            dm->Database.exec(u"INSERT INTO Visit (Gono, InDate) VALUES ('1', ?)"_s, {day});
            dm->Database.exec(u"INSERT INTO Inout (Gono, GDate, OutPay) VALUES ('1', ?, 10)"_s, {day});
            dm->Database.exec(u"INSERT INTO Inout2 (GDate, OutPay) VALUES (?, 10)"_s, {day});
            // Every Registry row has InPay 7, so the four rows sum to 28. After two are zeroed the
            // sum is 14.
            dm->Database.exec(
                u"INSERT INTO Registry (Gono, GDate, ProgramCode, OutPay, InPay, MiPay, Point) VALUES "
                "('1', ?, '0001', 10, 7, 3, 1)"_s,
                {day});
        }
        // Refresh so the table component sees the member inserted above, then move to it so
        // membersSalesTotal can read its fields directly.
        dm->DbGomast->refresh();
        dm->DbGomast->first();
    }
    void cleanup()
    {
        dm = nullptr;
        data.reset();
    }

    // With an empty end date the period reads "[2026-02-01~]": the start, a tilde and nothing
    // after it. The customer text carries no period at all.
    void confirmationTexts_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("text");
        QTest::newRow("visits") << int(Command::Visit)
                                << u"방문 자료 [2026-02-01~]을 삭제합니다.\r\n삭제할까요?"_s;
        QTest::newRow("registrations")
            << int(Command::Registry)
            << u"등록 자료 [2026-02-01~]의 금액을 \"0\" 으로 초기화 합니다.\r\n실행할까요?"_s;
        QTest::newRow("tickets") << int(Command::Ticket)
                                 << u"입장권 판매 자료 [2026-02-01~]를 삭제합니다.\r\n삭제할까요?"_s;
        QTest::newRow("sales") << int(Command::Sale)
                               << u"상품 판매 자료 [2026-02-01~]를 삭제합니다.\r\n삭제할까요?"_s;
        QTest::newRow("members") << int(Command::CustomerSale)
                                 << u"고객의 매출금액 \"0\"으로 초기화합니다.\r\r초기화 할까요?"_s;
    }
    // A No changes nothing; the texts show the boxes as they are, an empty one as empty.
    void confirmationTexts()
    {
        QFETCH(int, command);
        QFETCH(QString, text);
        Dialogs::queueConfirm(false);
        QVERIFY(!PeriodCleanup::confirmAndRun(*dm, Command(command), u"2026-02-01"_s, QString()));
        QCOMPARE(Dialogs::shown().last().text, text);
        // Every box offers No as its default answer.
        QVERIFY(Dialogs::shown().last().defaultNo);
        QCOMPARE(Dialogs::shown().last().kind, Command(command) == Command::CustomerSale
                                                   ? Dialogs::Kind::Question
                                                   : Dialogs::Kind::Warning);
        // 4 + 4 + 4 + 28 + 900 = 940 only if no row was deleted and no amount was zeroed after the
        // No.
        QCOMPARE(count(u"SELECT count(*) FROM Visit"_s) + count(u"SELECT count(*) FROM Inout"_s) +
                     count(u"SELECT count(*) FROM Inout2"_s) + count(u"SELECT sum(InPay) FROM Registry"_s) +
                     count(u"SELECT sum(OutPay) FROM Gomast"_s),
                 4 + 4 + 4 + 28 + 900);
    }

    void periodStatements()
    {
        const QString s = u"2026-02-01"_s;
        const QString e = u"2026-02-28"_s;
        QCOMPARE(dm->DbVisit->recordCount(), 4);
        // The rows of 02-01 and 02-28 go and the return value counts them.
        QCOMPARE(PeriodCleanup::run(*dm, Command::Visit, s, e), 2);
        // The member's visit grid follows at once; the member's counter stays.
        QCOMPARE(dm->DbVisit->recordCount(), 2);
        QCOMPARE(count(u"SELECT Incount FROM Gomast"_s), 4);
        // Sale works on Inout, leaving only the two rows outside the period.
        QCOMPARE(PeriodCleanup::run(*dm, Command::Sale, s, e), 2);
        QCOMPARE(count(u"SELECT count(*) FROM Inout WHERE GDate IN ('2026-01-31', '2026-03-01')"_s), 2);
        // Ticket works on Inout2, which has no member column.
        QCOMPARE(PeriodCleanup::run(*dm, Command::Ticket, s, e), 2);
        QCOMPARE(count(u"SELECT count(*) FROM Inout2"_s), 2);
        // Registry zeroes the rows instead of deleting them, so the row count stays at 4.
        QCOMPARE(PeriodCleanup::run(*dm, Command::Registry, s, e), 2);
        QCOMPARE(count(u"SELECT count(*) FROM Registry"_s), 4);
        // The zeroed rows keep their program code and their date.
        QCOMPARE(
            count(u"SELECT count(*) FROM Registry WHERE OutPay = 0 AND InPay = 0 AND MiPay = 0 AND Point = 0 "
                  "AND ProgramCode = '0001' AND GDate BETWEEN '2026-02-01' AND '2026-02-28'"_s),
            2);
        // 28 − 2 × 7 = 14.
        QCOMPARE(count(u"SELECT sum(InPay) FROM Registry"_s), 14);
        // The member's outstanding amount is not recomputed from the zeroed registrations.
        QCOMPARE(count(u"SELECT MiPay FROM Gomast"_s), 300);
    }

    // A start after the end matches nothing; an empty start matches from the first row, an empty end none.
    void edgePeriods()
    {
        QCOMPARE(PeriodCleanup::run(*dm, Command::Visit, u"2026-03-01"_s, u"2026-01-01"_s), 0);
        QCOMPARE(PeriodCleanup::run(*dm, Command::Visit, u"2026-01-01"_s, QString()), 0);
        // An empty start reaches back to 01-31, so 01-31 and 02-01 go and 2 rows remain.
        QCOMPARE(PeriodCleanup::run(*dm, Command::Visit, QString(), u"2026-02-01"_s), 2);
        QCOMPARE(count(u"SELECT count(*) FROM Visit"_s), 2);
    }

    // The clean-up runs under what the screen shows meanwhile and says how many rows went.
    void doneIsSaid()
    {
        Dialogs::queueConfirm(true);
        int busyRuns = 0;
        // The Busy callback receives the clean-up as a job and must run it itself; the job does
        // nothing unless the callback calls it.
        const PeriodCleanup::Busy busy = [&](const std::function<void()>& job) {
            ++busyRuns;
            QCOMPARE(count(u"SELECT count(*) FROM Visit"_s), 4); // not before the box is up
            job();
        };
        QVERIFY(PeriodCleanup::confirmAndRun(*dm, Command::Visit, u"2026-02-01"_s, u"2026-02-28"_s, busy));
        // The job is wrapped exactly once.
        QCOMPARE(busyRuns, 1);
        // The closing message reports the count returned by run.
        QCOMPARE(Dialogs::shownTexts().last(), u"2건을 삭제하였습니다."_s);
        QCOMPARE(count(u"SELECT count(*) FROM Visit"_s), 2);
        // A Registry clean-up is reported as zeroed, not deleted.
        QCOMPARE(PeriodCleanup::doneText(Command::Registry, 3), u"3건을 초기화하였습니다."_s);
    }

    void membersSalesTotal()
    {
        Dialogs::queueConfirm(true);
        // The customer clean-up takes no period.
        QVERIFY(PeriodCleanup::confirmAndRun(*dm, Command::CustomerSale));
        // DbGomast is read without a refresh here, so the clean-up itself re-reads the table
        // component.
        QCOMPARE(dm->DbGomast->field(u"OutPay"_s).asFloat(), 0.0);
        QCOMPARE(dm->DbGomast->field(u"MiPay"_s).asFloat(), 300.0);
        // Sales rows stay; only the member's total is reset.
        QCOMPARE(count(u"SELECT count(*) FROM Inout"_s), 4);
    }
};

QTEST_GUILESS_MAIN(TestPeriodCleanup)
#include "tst_periodcleanup.moc"

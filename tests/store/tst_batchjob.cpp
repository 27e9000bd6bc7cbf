#include "AppState.h"
#include "BatchJob.h"
#include "Database.h"
#include "EngineError.h"
#include "RefuseTrigger.h"
#include "Startup.h"
#include "TestFolder.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Jobs writing many rows: what another connection sees while they run (only committed batches) and after
// they end, and how an engine error stops them.
class TestBatchJob : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<TDatabase> db;
    // A second connection to the same file sees only what was committed: what a power cut would leave.
    std::unique_ptr<TDatabase> reader;

    int committedRows(const QString& table)
    {
        return reader->scalar(u"SELECT count(*) FROM "_s + table).toInt();
    }

    // One row of a job: two statements, so a refusal of the second would leave the first half a row.
    void writeRow(int i)
    {
        const QString code = u"%1"_s.arg(i, 4, 10, QChar(u'0'));
        db->exec(u"INSERT INTO Gubun (GubunCode, Gubun) VALUES (?, ?)"_s, {code, u"분류"_s});
        db->exec(u"INSERT INTO Daesang (DaesangCode, Daesang) VALUES (?, ?)"_s, {code, u"대상"_s});
    }

private Q_SLOTS:
    void init()
    {
        folder = std::make_unique<TestFolder>();
        QVERIFY(Startup::prepareDataFolder().ok);
        db = std::make_unique<TDatabase>();
        db->open(DataPath);
        reader = std::make_unique<TDatabase>();
        reader->open(DataPath);
    }
    void cleanup()
    {
        reader.reset();
        db.reset();
        folder.reset();
    }

    void commitsInBatches_data()
    {
        QTest::addColumn<int>("paceRows");
        QTest::addColumn<int>("paceMs");
        QTest::addColumn<QList<int>>("seen"); // committed rows seen at each progress call, from (0, total)
        QTest::newRow("every 3 rows") << 3 << 60'000 << QList<int>{0, 0, 0, 3, 3, 3, 6, 6};
        QTest::newRow("time is up after each row") << 1000 << 0 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    }
    void commitsInBatches()
    {
        QFETCH(int, paceRows);
        QFETCH(int, paceMs);
        QFETCH(QList<int>, seen);
        QList<int> seenAtProgress;
        QList<QPair<int, int>> progress;
        TBatchJob job(*db, 7,
                      [&](int done, int total) {
                          progress.append({done, total});
                          seenAtProgress.append(committedRows(u"Gubun"_s));
                      },
                      {paceRows, paceMs});
        for (int i = 1; i <= 7; ++i)
            QVERIFY(job.row([&] { writeRow(i); }));
        const TBatchJob::Outcome out = job.finish();

        QCOMPARE(seenAtProgress, seen);
        QCOMPARE(progress.size(), 8);
        QCOMPARE(progress.first(), (QPair<int, int>{0, 7}));
        QCOMPARE(progress.last(), (QPair<int, int>{7, 7}));
        QVERIFY(!out.stopped);
        QCOMPARE(out.done, 7);
        // Durable on return: every row is there for another connection, and no transaction is left open.
        QCOMPARE(committedRows(u"Gubun"_s), 7);
        QCOMPARE(committedRows(u"Daesang"_s), 7);
        QCOMPARE(db->transactionDepth(), 0);
    }

    void engineErrorKeepsEarlierRowsAndUndoesTheFailingOne_data()
    {
        QTest::addColumn<bool>("oneStatement");
        QTest::newRow("rows of two statements") << false;
        // No savepoint of its own on SQLite: the engine undoes the refused statement alone.
        QTest::newRow("rows of one statement") << true;
    }
    void engineErrorKeepsEarlierRowsAndUndoesTheFailingOne()
    {
        QFETCH(bool, oneStatement);
        refuseWrites(*db, u"refuse_fifth"_s, u"Daesang"_s, u"INSERT"_s, u"NEW.DaesangCode = '0005'"_s,
                     u"기록할 수 없습니다"_s);
        int lastProgress = -1;
        TBatchJob job(*db, 8, [&](int done, int) { lastProgress = done; }, {3, 60'000});
        int written = 0;
        for (int i = 1; i <= 8; ++i) {
            const bool ok = oneStatement ? job.row(
                                               [&] {
                                                   db->exec(u"INSERT INTO Daesang (DaesangCode) VALUES (?)"_s,
                                                            {u"%1"_s.arg(i, 4, 10, QChar(u'0'))});
                                               },
                                               TBatchJob::Row::OneStatement)
                                         : job.row([&] { writeRow(i); });
            if (!ok)
                break;
            ++written;
        }
        QCOMPARE(written, 4);
        QVERIFY(job.stopped());
        // A stopped job writes nothing more.
        bool called = false;
        QVERIFY(!job.row([&] { called = true; }));
        QVERIFY(!called);

        const TBatchJob::Outcome out = job.finish();
        QVERIFY(out.stopped);
        QCOMPARE(out.error, u"기록할 수 없습니다"_s);
        QCOMPARE(out.done, 4);
        QCOMPARE(lastProgress, 4);
        // Rows 1 to 4 are on disk, row 5 neither in part nor whole.
        QCOMPARE(committedRows(u"Gubun"_s), oneStatement ? 0 : 4);
        QCOMPARE(committedRows(u"Daesang"_s), 4);
        QCOMPARE(db->transactionDepth(), 0);
    }

    void otherExceptionLeavesWithEarlierRowsKept()
    {
        {
            TBatchJob job(*db, 5, {}, {100, 60'000});
            QVERIFY(job.row([&] { writeRow(1); }));
            QVERIFY(job.row([&] { writeRow(2); }));
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, job.row([&] {
                writeRow(3);
                throw std::runtime_error("caller's own failure");
            }));
        }
        QCOMPARE(committedRows(u"Gubun"_s), 2);
        QCOMPARE(committedRows(u"Daesang"_s), 2);
        QCOMPARE(db->transactionDepth(), 0);
    }

    void insideACallersTransactionNothingIsDurableBeforeItsCommit()
    {
        TTransaction tx(*db);
        TBatchJob job(*db, 3, {}, {1, 60'000});
        for (int i = 1; i <= 3; ++i)
            QVERIFY(job.row([&] { writeRow(i); }));
        QCOMPARE(job.finish().done, 3);
        QCOMPARE(committedRows(u"Gubun"_s), 0);
        tx.commit();
        QCOMPARE(committedRows(u"Gubun"_s), 3);
    }
};

QTEST_MAIN(TestBatchJob)
#include "tst_batchjob.moc"

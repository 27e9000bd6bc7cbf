/*
 * Checks how a conflict between two connections to the server is reported and retried. The helper
 * loseToAnotherDesk makes this connection lose on purpose. It reads a row under repeatable read, a
 * second connection cloned from this one updates and commits that row, and then this connection
 * updates the same row. Each test starts with a fresh data module holding one GoMast row, and
 * every test is skipped when no server is active.
 */
#include "Conflict.h"

#include "Dm.h"
#include "TestDataModule.h"
#include "TestServer.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// A transaction the server breaks off for another desk's sake runs again whole; nothing else does.
class TestConflict : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDataModule> data;
    TDatabase* db = nullptr;

    // Inside a transaction of this desk that read the row first, another desk changes it and commits:
    // this desk's change of the same row cannot be serialized.
    void loseToAnotherDesk()
    {
        TTransaction tx(*db);
        // The isolation level is set right after the transaction opens, before its first query, so
        // the read below fixes the snapshot that the later update is judged against.
        db->exec(u"SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"_s);
        db->scalar(u"SELECT Name FROM GoMast WHERE Gono = ?"_s, {u"000001"_s});
        {
            // The clone is a separate connection, so its update commits on its own while this
            // transaction stays open.
            QSqlDatabase other = QSqlDatabase::cloneDatabase(db->connection(), u"other"_s);
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec(u"UPDATE GoMast SET Name = 'other' WHERE Gono = '000001'"_s));
        }
        // Runs only after the inner block has destroyed the connection and query objects, because
        // Qt still counts the named connection as in use while they exist.
        QSqlDatabase::removeDatabase(u"other"_s);
        // The row changed after this transaction's snapshot, so the tests expect this helper to
        // end in a ConflictError rather than reach the commit.
        db->exec(u"UPDATE GoMast SET Name = ? WHERE Gono = ?"_s, {u"this"_s, u"000001"_s});
        tx.commit();
    }

private Q_SLOTS:
    void init()
    {
        if (!TestServer::active())
            QSKIP("the server breaks transactions off");
        data = std::make_unique<TestDataModule>();
        db = &data->dm->Database;
        db->exec(u"INSERT INTO GoMast (Gono, Name) VALUES (?, ?)"_s, {u"000001"_s, u"first"_s});
    }
    void cleanup()
    {
        db = nullptr;
        data.reset();
    }

    void theServersConflictIsAConflictError()
    {
        QVERIFY_THROWS_EXCEPTION(ConflictError, loseToAnotherDesk());
        QCOMPARE(db->transactionDepth(), 0);
        QCOMPARE(db->scalar(u"SELECT Name FROM GoMast"_s).toString(), u"other"_s);
    }

    void theLoserRunsAgainWhole()
    {
        int attempts = 0;
        int putBack = 0;
        RetryOnConflict(
            *db,
            [&] {
                // The first attempt loses the conflict; the second runs a fresh transaction on the
                // row that the other connection left as "other".
                if (++attempts == 1) {
                    loseToAnotherDesk();
                    return;
                }
                TTransaction tx(*db);
                db->exec(u"UPDATE GoMast SET Name = Name || '+this' WHERE Gono = ?"_s, {u"000001"_s});
                tx.commit();
            },
            [&] { ++putBack; });
        QCOMPARE(attempts, 2);
        QCOMPARE(putBack, 1);
        QCOMPARE(db->scalar(u"SELECT Name FROM GoMast"_s).toString(), u"other+this"_s);
    }

    // Only the outermost unit can run again; a desk that keeps losing is told.
    void whenNotToRunAgain_data()
    {
        QTest::addColumn<bool>("outer");
        QTest::addColumn<int>("attempts");
        QTest::newRow("inside an outer transaction") << true << 1;
        QTest::newRow("losing every time") << false << 5;
    }
    void whenNotToRunAgain()
    {
        QFETCH(bool, outer);
        QFETCH(int, attempts);
        int made = 0;
        std::optional<TTransaction> tx;
        if (outer)
            tx.emplace(*db);
        QVERIFY_THROWS_EXCEPTION(ConflictError, RetryOnConflict(*db, [&] {
                                     ++made;
                                     throw ConflictError(u"lost"_s);
                                 }));
        QCOMPARE(made, attempts);
    }
};

QTEST_GUILESS_MAIN(TestConflict)
#include "tst_conflict.moc"

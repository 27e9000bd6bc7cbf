/*
 * Checks the table-packing command both through its form and by calling it directly. Each test
 * gets a fresh data module from init and loses it in cleanup. Tests fill or break tables through
 * TDm's database, press TFrmDataRebuild's run button and then read the progress bar, the messages
 * Dialogs recorded and whether each table is active. The gauge counts depend on
 * DataRebuild::tableOrder holding 23 names with Week as the eleventh, so a failure on Week stops
 * the gauge at 10.
 */
#include "DataRebuild.h"
#include "Dialogs.h"
#include "Dm.h"
#include "Startup.h"
#include "TFrmDataRebuild.h"
#include "TestDataModule.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// Table maintenance: every data module table packed in order, the run stopping at a table that fails.
class TestDataRebuild : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDataModule> data;
    // Points into data, so it is valid only between init and cleanup; cleanup clears it before the
    // module is destroyed.
    TDm* dm = nullptr;

    // Numbers are zero-padded to five digits so that text order matches numeric order; for example
    // i = 42 gives Gono "00042". All inserts share one transaction and commit once.
    void addMembers(int count)
    {
        TTransaction tx(dm->Database);
        for (int i = 0; i < count; ++i)
            dm->Database.exec(
                u"INSERT INTO GoMast (Gono, Name) VALUES (?, ?)"_s,
                QVariantList{u"%1"_s.arg(i, 5, 10, QChar(u'0')), QString(u"회원"_s + QString::number(i))});
        tx.commit();
        // The open dataset would otherwise not see the committed rows.
        dm->DbGomast->refresh();
    }

    // This moves DbGomast's cursor. It returns member numbers in dataset order, so the comparisons
    // show that a pack keeps both the rows and their order.
    QStringList memberNumbers()
    {
        QStringList out;
        for (dm->DbGomast->first(); !dm->DbGomast->eof(); dm->DbGomast->next())
            out << dm->DbGomast->field(u"Gono"_s).asString();
        return out;
    }

    // Space on the focused button takes the same keyboard path a user takes. The checks that
    // follow read the result right after keyClick returns.
    static void run(TFrmDataRebuild& frm)
    {
        auto* btnRun = frm.findChild<QPushButton*>(u"btnRun"_s);
        btnRun->setFocus();
        QTest::keyClick(btnRun, Qt::Key_Space);
    }

private Q_SLOTS:
    void init()
    {
        data = std::make_unique<TestDataModule>();
        dm = data->dm.get();
    }
    void cleanup()
    {
        dm = nullptr;
        data.reset();
    }

    void everyOrderedTableIsInTheDataModule()
    {
        QCOMPARE(DataRebuild::tableOrder().size(), 23);
        for (const QString& name : DataRebuild::tableOrder())
            QVERIFY2(dm->table(name), qPrintable(name));
    }

    void packsEveryTableAndReopensIt()
    {
        // 400 rows minus Gono "00100" and up leaves 100 rows and freed pages in an SQLite file, so
        // freelist_count is above 0 before the run.
        addMembers(400);
        dm->Database.exec(u"DELETE FROM GoMast WHERE Gono >= ?"_s, QVariantList{u"00100"_s});
        dm->DbGomast->refresh();
        dm->DbGomast->first();
        const QStringList before = memberNumbers();
        // SQLite's free pages go back to the disk; the server's own VACUUM is its business.
        const bool file = !dm->Database.isServer();
        if (file)
            QVERIFY(dm->Database.scalar(u"PRAGMA freelist_count"_s).toLongLong() > 0);

        TFrmDataRebuild frm;
        frm.show();
        QCOMPARE(frm.windowTitle(), u"자료정리"_s);
        run(frm);
        // Value and maximum both at 23 means every ordered table was packed.
        QCOMPARE(frm.findChild<QProgressBar*>(u"Gauge"_s)->value(), 23);
        QCOMPARE(frm.findChild<QProgressBar*>(u"Gauge"_s)->maximum(), 23);
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"완료되었습니다."_s});
        if (file)
            QCOMPARE(dm->Database.scalar(u"PRAGMA freelist_count"_s).toLongLong(), 0);
        for (TTable* t : dm->tables())
            QVERIFY2(t->active(), qPrintable(t->tableName()));
        QCOMPARE(memberNumbers(), before);

        // A second run over packed tables changes nothing.
        Dialogs::clearShown();
        // The same form runs a second time.
        run(frm);
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"완료되었습니다."_s});
        QCOMPARE(memberNumbers(), before);

        QTest::keyClick(frm.findChild<QPushButton*>(u"btnClose"_s), Qt::Key_Space);
        QVERIFY(!frm.isVisible());
    }

    void stopsAtATableThatFails()
    {
        // The eleventh table has gone from the database behind the program's back.
        dm->DbWeek->close();
        // DbWeek is closed first so the DROP can go through.
        dm->Database.exec(u"DROP TABLE Week"_s);

        TFrmDataRebuild frm;
        frm.show();
        run(frm);
        // 10 is the number of tables packed before Week.
        QCOMPARE(frm.findChild<QProgressBar*>(u"Gauge"_s)->value(), 10);
        const QStringList shown = Dialogs::shownTexts();
        // The failure message is the only message; no completion text follows it.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(u"Week"_s), qPrintable(shown[0]));
        // Every table except the dropped one is still open, including the tables after Week.
        for (TTable* t : dm->tables()) {
            if (t != dm->DbWeek)
                QVERIFY2(t->active(), qPrintable(t->tableName()));
        }
    }

    void tableHeldElsewhereIsOpenedAgain()
    {
        if (dm->Database.isServer())
            QSKIP("a file held by another program is the embedded engine's own");
        addMembers(3);
        // Another program holds the database for writing; the engine gives up after its wait.
        {
            // A second named connection on the same file. BEGIN IMMEDIATE takes the write lock, so
            // the rebuild cannot pack anything.
            QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other"_s);
            other.setDatabaseName(dm->Database.databaseFile());
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY2(q.exec(u"BEGIN IMMEDIATE"_s), qPrintable(q.lastError().text()));

            // Calling the function directly exposes the outcome: not ok, 0 packed, a message, and
            // the member table still open with its 3 rows.
            const DataRebuild::Outcome outcome = DataRebuild::run(*dm);
            QVERIFY(!outcome.ok);
            QCOMPARE(outcome.packed, 0);
            QVERIFY(!outcome.message.isEmpty());
            QVERIFY(dm->DbGomast->active());
            QCOMPARE(dm->DbGomast->recordCount(), 3);
            q.exec(u"ROLLBACK"_s);
        }
        // The query and the connection have left scope by this point, so Qt can remove the
        // connection without it still being in use.
        QSqlDatabase::removeDatabase(u"other"_s);
    }
};

QTEST_MAIN(TestDataRebuild)
#include "tst_datarebuild.moc"

/*
 * Each test runs on a database on a server and is skipped without one. init gives each test a
 * fresh TestDataModule with two members, and cleanup drops it. The helpers read the live rows with
 * SQL, count the databases a restore left beside the live one, and make an archive with BackupJob.
 * Restores go through DataSafetyHooks::RestoreJobFor and are judged by their outcome, message and
 * safetyArchive, and then by the live database's name, rows and leftovers.
 */
#include "DataSafetyHooks.h"

#include "Dm.h"
#include "ProgramFolder.h"
#include "SafetyFixture.h"
#include "ServerBackup.h"
#include "TestDataModule.h"
#include "TestServer.h"
#include "ZipWriter.h"

#include <QDir>
#include <QSqlDatabase>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace SafetyFixture;

// Backup and restore of a desk whose tables are on the server: the archive holds the server's dump, and a
// restore puts it in place of the live database whole or not at all.
class TestServerBackup : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDataModule> data;
    TDm* dm = nullptr;

    // string_agg gives one "Gono:Name" string in key order, or NULL for an empty table; the NULL
    // reads as an empty string, which SkipEmptyParts turns into an empty list rather than one
    // blank item.
    QStringList members()
    {
        return dm->Database.scalar(u"SELECT string_agg(Gono || ':' || Name, ',' ORDER BY Gono) FROM GoMast"_s)
            .toString()
            .split(u',', Qt::SkipEmptyParts);
    }
    void addMember(const QString& gono, const QString& name)
    {
        dm->Database.exec(u"INSERT INTO GoMast (Gono, Name) VALUES (?, ?)"_s, {gono, name});
    }
    // The databases the restore made beside the live one and left behind.
    int leftOverDatabases()
    {
        // The escaped underscore is literal, so with a live database "drivana" this counts
        // "drivana_x" but never "drivana" itself.
        return dm->Database
            .scalar(u"SELECT count(*) FROM pg_database WHERE datname LIKE current_database() || '\\_%'"_s)
            .toInt();
    }
    QString backup()
    {
        // The archive goes to the program folder's Archives, whatever backup folder the data
        // module has set.
        BackupJob job = DataSafetyHooks::BackupJobFor(*dm, ProgramFolder::file(u"Archives"_s));
        const BackupResult r = job.run();
        // The reason is logged because callers only see an empty path and fail on it.
        if (!r.done())
            qWarning("%s", qPrintable(r.message));
        return r.done() ? r.archivePath : QString();
    }

private Q_SLOTS:
    void init()
    {
        // A skip in init skips the test function that follows it, so each test here is skipped on
        // its own.
        if (!TestServer::active())
            QSKIP("the tables are on a server");
        data = std::make_unique<TestDataModule>(QDateTime(QDate(2025, 3, 4), QTime(9, 30)));
        dm = data->dm.get();
        addMember(u"000001"_s, u"김하나"_s);
        addMember(u"000002"_s, u"이둘"_s);
    }
    void cleanup()
    {
        // dm points into data's module, so it is cleared before that module is destroyed.
        dm = nullptr;
        data.reset();
    }

    void backupHoldsTheDumpAndRestoreBringsItBack()
    {
        const QString archive = backup();
        QVERIFY(!archive.isEmpty());
        const QStringList entries = entryNames(pythonInspect(archive));
        QVERIFY2(entries.contains(ServerBackup::entryName()), qPrintable(entries.join(u',')));
        // A server desk's archive must hold the dump and not the one-desk database file under any
        // letter case.
        QVERIFY(!entries.contains(TDatabase::fileName(), Qt::CaseInsensitive));

        // The name is kept to show that the restore puts the dump under the live database's own
        // name.
        const QString live = dm->Database.scalar(u"SELECT current_database()"_s).toString();
        addMember(u"000003"_s, u"박셋"_s);
        dm->Database.exec(u"UPDATE GoMast SET Name = ? WHERE Gono = ?"_s, {u"바뀐이름"_s, u"000001"_s});

        const RestoreResult r = DataSafetyHooks::RestoreJobFor(*dm, archive).run();
        QVERIFY2(r.outcome == RestoreResult::Outcome::Restored, qPrintable(r.message));
        QVERIFY(dm->Database.isOpen());
        QCOMPARE(dm->Database.scalar(u"SELECT current_database()"_s).toString(), live);
        QCOMPARE(members(), (QStringList{u"000001:김하나"_s, u"000002:이둘"_s}));
        QCOMPARE(leftOverDatabases(), 0);
        // The tables are open and writable again, with row numbers past the restored rows.
        dm->DbGomast->first();
        QVERIFY(dm->DbGomast->active());
        addMember(u"000004"_s, u"최넷"_s);

        // The safety archive holds the data as it was before the restore.
        QVERIFY(QFileInfo(r.safetyArchive).isFile());
        QVERIFY(entryNames(pythonInspect(r.safetyArchive)).contains(ServerBackup::entryName()));
        // Restoring the safety archive must bring back the changed state: the renamed 000001 and
        // the added 000003.
        const RestoreResult back = DataSafetyHooks::RestoreJobFor(*dm, r.safetyArchive).run();
        QVERIFY2(back.outcome == RestoreResult::Outcome::Restored, qPrintable(back.message));
        QCOMPARE(members(), (QStringList{u"000001:바뀐이름"_s, u"000002:이둘"_s, u"000003:박셋"_s}));
    }

    // Another desk at work on the database: nothing is made, loaded or switched.
    void refusedWhileAnotherDeskIsConnected()
    {
        const QString archive = backup();
        QVERIFY(!archive.isEmpty());
        const QString other = u"other-desk"_s;
        {
            // A second open connection under its own name counts as one other desk, which the
            // refusal message must name.
            QSqlDatabase desk = QSqlDatabase::cloneDatabase(dm->Database.connection(), other);
            QVERIFY(desk.open());
            // This row, added before the refused restore, must still be there afterwards, making
            // three members.
            addMember(u"000003"_s, u"박셋"_s);
            const RestoreResult r = DataSafetyHooks::RestoreJobFor(*dm, archive).run();
            QCOMPARE(r.outcome, RestoreResult::Outcome::Refused);
            QVERIFY2(r.message.contains(u"다른 자리 1곳"_s), qPrintable(r.message));
            QVERIFY(r.safetyArchive.isEmpty());
            desk.close();
        }
        // removeDatabase comes only after the copy is closed and out of scope, since Qt wants no
        // QSqlDatabase still using the connection.
        QSqlDatabase::removeDatabase(other);
        QCOMPARE(members().size(), 3);
        QCOMPARE(leftOverDatabases(), 0);
    }

    // What the server cannot load, or an archive of a desk without a server, leaves the live data alone.
    void unusableArchivesLeaveTheLiveDatabase_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("outcome");
        QTest::newRow("not a dump") << ServerBackup::entryName() << QByteArray("PGDMP but not really")
                                    << int(RestoreResult::Outcome::Unusable);
        // A dump the server cannot load is Unusable, while an archive holding only the one-desk
        // database file is Refused.
        QTest::newRow("a one-desk archive")
            << TDatabase::fileName() << QByteArray("SQLite format 3") << int(RestoreResult::Outcome::Refused);
    }
    void unusableArchivesLeaveTheLiveDatabase()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, bytes);
        QFETCH(int, outcome);
        const QString source = ProgramFolder::file(u"entry.bin"_s);
        QVERIFY(writeFile(source, bytes));
        const QString archive = ProgramFolder::file(u"bad.zip"_s);
        {
            // The writer is scoped so the archive is closed and complete before the restore reads
            // it.
            ZipWriter writer;
            QVERIFY(writer.open(archive));
            QVERIFY(writer.addFile(entry, source, QDateTime::currentDateTime()));
            QVERIFY(writer.close());
        }
        const RestoreResult r = DataSafetyHooks::RestoreJobFor(*dm, archive).run();
        QCOMPARE(int(r.outcome), outcome);
        QVERIFY(!r.message.isEmpty());
        QVERIFY(dm->Database.isOpen());
        QCOMPARE(members(), (QStringList{u"000001:김하나"_s, u"000002:이둘"_s}));
        QCOMPARE(leftOverDatabases(), 0);
    }
};

QTEST_GUILESS_MAIN(TestServerBackup)
#include "tst_serverbackup.moc"

/*
 * Tests recovery from a damaged database at start. A helper fills the Account table and backs it
 * up under a fixed clock hour, and another overwrites the database file with junk. Each test then
 * runs DamagedStart::recover, with a queued dialog answer where a question is shown. It checks
 * that the damaged file, and any -wal beside it, end up in Data/Damaged under a clock-stamped
 * name, and that the newest backup is restored on Yes, or an empty database follows on No or when
 * there is no backup.
 */
#include "AppState.h"
#include "AuditTrail.h"
#include "BackupFolder.h"
#include "BackupJob.h"
#include "Clock.h"
#include "DamagedStart.h"
#include "Database.h"
#include "Dialogs.h"
#include "RestoreJob.h"
#include "SafetyFixture.h"
#include "Startup.h"
#include "TestFolder.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace SafetyFixture;

// A damaged database at the start: moved aside whole, the newest backup offered in its place.
class TestDamagedStart : public QObject
{
    Q_OBJECT

    QString dbFile() const { return QDir(DataPath).filePath(u"Drivana.db"_s); }

    // The date is fixed, so archive and moved-aside names depend only on the hour: a backup at
    // hour 10 is expected as Backup/260302_100000.zip.
    static void setClock(int hour) { Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(hour, 0, 0))); }

    // The desk's data folder with `entries` cash book entries, backed up at `hour`.
    void backUp(int entries, int hour)
    {
        setClock(hour);
        TDatabase db;
        db.open(DataPath);
        // Emptying the table first makes each backup hold exactly `entries` rows: backUp(1, 9)
        // then backUp(2, 10) leaves 2 rows, the count the restore test expects.
        db.exec(u"DELETE FROM Account"_s);
        for (int i = 1; i <= entries; ++i)
            db.exec(u"INSERT INTO Account (GDate, Inpay, Outpay, Janpay) VALUES ('2026-03-01', ?, 0, 0)"_s,
                    {i});
        BackupJob job(DataPath, BackupFolder::programDefault());
        // The snapshot copies the open database to the job's target and always reports success,
        // leaving the error pointer unset.
        job.setSnapshot([&](const QString& target, QString*) {
            db.snapshotTo(target);
            return true;
        });
        QVERIFY(job.run().done());
    }

    static QByteArray damage(const QString& file)
    {
        // 500 copies of a 24-byte line, 12000 bytes in all, returned so a test can compare the
        // moved-aside file byte for byte; an empty array means the write failed.
        const QByteArray junk = QByteArray("not a database any more\n").repeated(500);
        return writeFile(file, junk) ? junk : QByteArray();
    }

    static QString accountRows()
    {
        TDatabase db;
        db.open(DataPath);
        // The count is returned as text so it compares directly with string literals.
        return db.scalar(u"SELECT count(*) FROM Account"_s).toString();
    }

private Q_SLOTS:
    void newestBackupByTheDateInItsName()
    {
        TestFolder folder;
        const QDir backup(folder.file(u"Backup"_s));
        QVERIFY(backup.mkpath(u"."_s));
        for (const QString& name : {u"251231_235959.zip"_s, u"260302_090000.zip"_s,
                                    u"Auto_260302_100000.zip"_s, u"260302_08000.zip"_s, u"notes.txt"_s})
            QVERIFY(writeFile(backup.filePath(name), "x"));
        // The expected pick shows that 251231 is older, and that names with the Auto_ prefix, a
        // five-digit time or no .zip form are not candidates, even though Auto_260302_100000 is
        // later.
        QCOMPARE(DamagedStart::newestBackup(backup.path()), backup.absoluteFilePath(u"260302_090000.zip"_s));
        // A folder that does not exist yields an empty string.
        QCOMPARE(DamagedStart::newestBackup(folder.file(u"Nothing"_s)), QString());
    }

    void yesRestoresTheNewestBackupAndKeepsTheDamagedFile()
    {
        TestFolder folder;
        QVERIFY(Startup::prepareDataFolder().ok);
        backUp(1, 9);
        backUp(2, 10); // the newest
        const QByteArray junk = damage(dbFile());

        setClock(11);
        // The junk file is reported as damaged instead of ok.
        QVERIFY(Startup::prepareDataFolder().damaged);
        // Queued Yes answers the restore question that recover shows.
        Dialogs::queueConfirm(true);
        QVERIFY(DamagedStart::recover(DataPath));

        // The moved-aside name carries the clock set to 11:00 just above.
        const QString aside = folder.file(u"Data/Damaged/Drivana_260302_110000.db"_s);
        QCOMPARE(readFile(aside), junk);
        QCOMPARE(
            Dialogs::shownTexts(),
            (QStringList{DamagedStart::restoreQuestion(aside, folder.file(u"Backup/260302_100000.zip"_s)),
                         RestoreJob::doneMessage(1)}));
        QVERIFY(Dialogs::shownTexts().first().contains(u"가장 최근 백업으로 복구하시겠습니까?"_s));
        const auto again = Startup::prepareDataFolder();
        QVERIFY2(again.ok, qPrintable(again.message));
        QCOMPARE(accountRows(), u"2"_s);
        TDatabase db;
        db.open(DataPath);
        // The audit row names the restored archive and the Auto_ archive that recover wrote at
        // 11:00 before restoring.
        QCOMPARE(
            db.scalar(u"SELECT RowKey || '|' || Action || '|' || Changes FROM AuditLog WHERE Action = ?"_s,
                      {AuditTrail::Restored})
                .toString(),
            u"260302_100000.zip|복구|파일 1개, 복구 전 자료: Auto_260302_110000.zip"_s);
    }

    void noStartsEmptyAndKeepsTheDamagedFile_data()
    {
        QTest::addColumn<bool>("withBackup");
        QTest::newRow("answered No") << true;
        QTest::newRow("no backup at all") << false;
    }
    void noStartsEmptyAndKeepsTheDamagedFile()
    {
        QFETCH(bool, withBackup);
        TestFolder folder;
        QVERIFY(Startup::prepareDataFolder().ok);
        if (withBackup)
            backUp(3, 9);
        const QByteArray junk = damage(dbFile());
        // A log of the damaged file goes with it: replayed into a new database it would corrupt that too.
        QVERIFY(writeFile(dbFile() + u"-wal"_s, "log of the damaged file"));

        setClock(11);
        if (withBackup)
            Dialogs::queueConfirm(false);
        QVERIFY(DamagedStart::recover(DataPath));
        const QString aside = folder.file(u"Data/Damaged/Drivana_260302_110000.db"_s);
        QCOMPARE(readFile(aside), junk);
        QCOMPARE(readFile(aside + u"-wal"_s), QByteArray("log of the damaged file"));
        // Either way exactly one dialog appears: the declined question or the no-backup message.
        QCOMPARE(Dialogs::shownTexts().size(), 1);
        if (!withBackup)
            QCOMPARE(Dialogs::shownTexts().first(), DamagedStart::noBackupMessage(aside));
        QVERIFY(!QFileInfo::exists(dbFile()) && !QFileInfo::exists(dbFile() + u"-wal"_s));

        // With the database and its log gone, preparing the folder starts an empty Account table
        // and leaves the moved-aside file untouched.
        QVERIFY(Startup::prepareDataFolder().ok);
        QCOMPARE(accountRows(), u"0"_s);
        QCOMPARE(readFile(aside), junk);
    }
};

QTEST_GUILESS_MAIN(TestDamagedStart)
#include "tst_damagedstart.moc"

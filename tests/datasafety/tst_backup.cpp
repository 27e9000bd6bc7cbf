#include "BackupFolder.h"
#include "BackupJob.h"
#include "Clock.h"
#include "Dialogs.h"
#include "DiskFull.h"
#include "KeyCopyReminder.h"
#include "SafetyFixture.h"
#include "TestFolder.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;
using namespace SafetyFixture;

namespace {

const QDateTime fileDate(QDate(2023, 11, 20), QTime(8, 15, 33));

void setDate(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(fileDate, QFileDevice::FileModificationTime));
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_home; // the desktop trash of these tests

private Q_SLOTS:
    void keyCopyReminderAsksUntilACopyIsConfirmed()
    {
        TestFolder folder;
        QVERIFY(KeyCopyReminder::due());
        KeyCopyReminder::ask(); // "아니오": asked again next time
        QVERIFY(KeyCopyReminder::question().contains(u"Drivana.key"_s));
        QCOMPARE(Dialogs::shownTexts(), QStringList{KeyCopyReminder::question()});
        QVERIFY(KeyCopyReminder::due());
        Dialogs::queueConfirm(true);
        KeyCopyReminder::ask();
        QVERIFY(!KeyCopyReminder::due());
        Dialogs::clearShown();
        KeyCopyReminder::ask();
        QVERIFY(Dialogs::shownTexts().isEmpty());
    }

    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
    }

    // Files directly in the data folder go in under their plain names, Deflate, with their own dates; the
    // database comes from a snapshot, so a write in progress and committed rows still in the WAL do not
    // matter, and its side files stay out. Debian's unzip and Python's zipfile both accept the archive.
    void backupWhileTablesInUse()
    {
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        const QDir data(folder.dataPath());
        QVERIFY(QDir().mkpath(data.filePath(u"sub"_s)));
        const QString dbFile = data.filePath(u"Drivana.db"_s);

        LiveDatabase live(dbFile);
        QVERIFY(live.open());
        QVERIFY(live.insert(1, 200));
        QVERIFY(live.exec(u"BEGIN IMMEDIATE"_s));
        QVERIFY(live.exec(u"INSERT INTO Gomast (Gono, Name) VALUES (999, 'uncommitted')"_s));
        QVERIFY(QFileInfo(dbFile + u"-wal"_s).size() > 0);

        QByteArray photoList;
        for (int i = 0; i < 20000; ++i)
            photoList += QByteArray::number(i * 7919 % 10007) + ',';
        QVERIFY(writeFile(data.filePath(u"Memo.txt"_s), "memo"));
        QVERIFY(writeFile(data.filePath(u".hidden"_s), "hidden"));
        QVERIFY(writeFile(data.filePath(u"회원 사진목록.dat"_s), photoList));
        QVERIFY(writeFile(data.filePath(u"Empty.dat"_s), {}));
        QVERIFY(writeFile(data.filePath(u"sub/Inner.txt"_s), "not archived"));
        QVERIFY(writeFile(folder.file(u"Outside.txt"_s), "outside"));
        QVERIFY(QFile::link(folder.file(u"Outside.txt"_s), data.filePath(u"Link.txt"_s)));
#ifdef Q_OS_UNIX
        // A pipe would block the reading for ever.
        QCOMPARE(::mkfifo(QFile::encodeName(data.filePath(u"Pipe"_s)).constData(), 0600), 0);
#endif
        const QStringList expected{u".hidden"_s, u"Drivana.db"_s, u"Empty.dat"_s, u"Memo.txt"_s,
                                   u"회원 사진목록.dat"_s};
        for (const QString& name : expected)
            setDate(data.filePath(name));

        BackupJob job(folder.dataPath(), BackupFolder::programDefault());
        job.setSnapshot(
            [&](const QString& target, QString* error) { return snapshot(dbFile, target, error); });
        Recorder recorder;
        job.setObserver(recorder.observer());
        const BackupResult result = job.run();
        QVERIFY2(result.done(), qPrintable(result.message));
        QCOMPARE(result.archivePath, folder.file(u"Backup/240305_140709.zip"_s));
        QCOMPARE(result.fileCount, 5);
        QCOMPARE(BackupJob::doneMessage(result.fileCount), u"5 개의 파일을 압축하였습니다."_s);
        QCOMPARE(BackupJob::doneStatus(result.fileCount), u" 5 개의 파일을 압축하였습니다."_s);
        QVERIFY(live.exec(u"ROLLBACK"_s));

        // What the screen was told.
        QCOMPARE(recorder.archive, result.archivePath);
        QStringList listed = recorder.files;
        listed.sort();
        QCOMPARE(listed, expected);
        QVERIFY(recorder.statuses.contains(u" Memo.txt 파일 압축중..."_s));
        QCOMPARE(recorder.statuses.at(recorder.statuses.size() - 2),
                 u"압축 파일 저장 중입니다.  잠시만 기다려 주세요."_s);
        QCOMPARE(recorder.statuses.last(), QString());
        QVERIFY(recorder.fileBarInRange);
        QVERIFY(std::is_sorted(recorder.totals.cbegin(), recorder.totals.cend()));
        QCOMPARE(recorder.totals.last(), 100);

        // Nothing else is left in the backup folder (the snapshot's staging folder is gone).
        QCOMPARE(
            QDir(folder.file(u"Backup"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{u"240305_140709.zip"_s});

        const ProcessResult unzip = run(u"unzip"_s, {u"-t"_s, result.archivePath});
        QVERIFY2(unzip.exitCode == 0 && unzip.output.contains(u"No errors detected"_s),
                 qPrintable(unzip.output));

        QTemporaryDir out;
        const QString extracted = out.filePath(u"Drivana.db"_s);
        const QJsonObject inspected = pythonInspect(result.archivePath, u"Drivana.db"_s, extracted);
        QVERIFY(inspected.value(u"bad"_s).isNull());
        QStringList names = entryNames(inspected);
        names.sort();
        QCOMPARE(names, expected);
        const QJsonArray entries = inspected.value(u"entries"_s).toArray();
        for (const QJsonValue& value : entries) {
            const QJsonObject e = value.toObject();
            const QString name = e.value(u"name"_s).toString();
            QVERIFY2(e.value(u"method"_s).toInt() == 8, qPrintable(name)); // Deflate
            // The DOS date keeps even seconds.
            QCOMPARE(e.value(u"date"_s).toString(), u"2023-11-20 08:15:32"_s);
            if (name != u"Drivana.db"_s)
                QCOMPARE(e.value(u"size"_s).toInteger(), QFileInfo(data.filePath(name)).size());
        }
        // Exactly the committed rows, though most of them were only in the WAL.
        QCOMPARE(rowsOf(extracted), rowRange(1, 200));
        QCOMPARE(integrityOf(extracted), u"ok"_s);
    }

    // Two backups within one second: the first archive goes to the trash, the second takes its name.
    void sameSecondTwice()
    {
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)));
        QVERIFY(QDir().mkpath(folder.dataPath()));
        const QString memo = QDir(folder.dataPath()).filePath(u"Memo.txt"_s);
        QVERIFY(writeFile(memo, "first"));

        BackupJob job(folder.dataPath(), BackupFolder::programDefault());
        const BackupResult first = job.run();
        QVERIFY2(first.done(), qPrintable(first.message));
        QVERIFY(first.trashedPath.isEmpty());
        const QByteArray firstBytes = readFile(first.archivePath);

        QVERIFY(writeFile(memo, "second"));
        const BackupResult second = job.run();
        QVERIFY2(second.done(), qPrintable(second.message));
        QCOMPARE(second.archivePath, first.archivePath);
        QVERIFY(!second.trashedPath.isEmpty());
        QCOMPARE(readFile(second.trashedPath), firstBytes);
        QCOMPARE(QDir(folder.file(u"Backup"_s)).entryList(QDir::Files), QStringList{u"241231_235959.zip"_s});

        QTemporaryDir out;
        pythonInspect(second.archivePath, u"Memo.txt"_s, out.filePath(u"m"_s));
        QCOMPARE(readFile(out.filePath(u"m"_s)), QByteArray("second"));
    }

    // The setting as the backup folder: the program folder's own Backup for an empty setting and for the
    // default an older row kept as a path, be it this program folder's, another installation's here, or
    // one of another computer; any other folder as set, a relative one from the program folder.
    // {P} is the program folder, {O} another installation's program folder here, {E} a plain folder.
    void backupFolderFromSetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("programDefault");
        auto row = [](const char* tag, const QString& setting, const QString& folder, bool programDefault) {
            QTest::newRow(tag) << setting << folder << programDefault;
        };
        row("empty", QString(), u"{P}/Backup"_s, true);
        row("blanks", u"  "_s, u"{P}/Backup"_s, true);
        row("this program's Backup", u"{P}/Backup"_s, u"{P}/Backup"_s, true);
        row("with a trailing separator", u"{P}/Backup/"_s, u"{P}/Backup"_s, true);
        row("another installation here", u"{O}/Backup"_s, u"{P}/Backup"_s, true);
        row("an installation not on this computer", u"{E}/gone/Drivana/Backup"_s, u"{P}/Backup"_s, true);
        row("a Windows installation", u"C:\\Program Files\\Drivana\\BACKUP"_s, u"{P}/Backup"_s, true);
        row("Backup alone", u"backup"_s, u"{P}/Backup"_s, true);
        row("a set folder", u"{E}/Saved"_s, u"{E}/Saved"_s, false);
        row("a set folder named Backup", u"{E}/Backup"_s, u"{E}/Backup"_s, false);
        row("a set folder not made yet", u"{E}/new/deep"_s, u"{E}/new/deep"_s, false);
        row("relative", u"Saved/Deep"_s, u"{P}/Saved/Deep"_s, false);
    }
    void backupFolderFromSetting()
    {
        QFETCH(QString, setting);
        QFETCH(QString, folder);
        QFETCH(bool, programDefault);
        TestFolder program;
        QTemporaryDir outside;
        const QString other = outside.filePath(u"Other"_s);
        QVERIFY(QDir().mkpath(other));
        QVERIFY(writeFile(other + u"/Drivana.ini"_s, "[VerInfo]\nVer=120\n"));
        auto place = [&](QString text) {
            return text.replace(u"{P}"_s, program.path())
                .replace(u"{O}"_s, other)
                .replace(u"{E}"_s, outside.path());
        };
        const QStringList before = QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        QCOMPARE(BackupFolder::resolve(place(setting)), place(folder));
        QCOMPARE(BackupFolder::isProgramDefault(place(setting)), programDefault);
        QCOMPARE(BackupFolder::stored(place(setting)), programDefault ? QString() : place(setting).trimmed());
        QCOMPARE(BackupJob::safetyFolder(), program.file(u"Backup"_s));
        // Finding the folder makes none.
        QVERIFY(!QFileInfo::exists(program.file(u"Backup"_s)));
        QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // A set folder is created with its parents by the backup itself.
    void backupMakesTheSetFolder()
    {
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
        QVERIFY(QDir().mkpath(folder.dataPath()));
        QVERIFY(writeFile(QDir(folder.dataPath()).filePath(u"Memo.txt"_s), "memo"));
        const QString setting = folder.file(u"elsewhere/deep/er"_s);
        BackupJob job(folder.dataPath(), BackupFolder::resolve(setting));
        const BackupResult result = job.run();
        QVERIFY2(result.done(), qPrintable(result.message));
        QCOMPARE(result.archivePath, setting + u"/250102_030405.zip"_s);
        QVERIFY(QFileInfo::exists(result.archivePath));
        QVERIFY(!QFileInfo::exists(folder.file(u"Backup"_s)));
    }

    // The ends without a message, a readable empty archive, and a database that cannot be copied safely.
    void endsAndEmptyFolder()
    {
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2025, 6, 7), QTime(8, 9, 10)));
        const QString backup = folder.file(u"Backup"_s);

        BackupJob noData(QString(), backup);
        QCOMPARE(int(noData.run().outcome), int(BackupResult::Outcome::Stopped));
        QVERIFY(!QFileInfo::exists(backup));

        QVERIFY(writeFile(folder.file(u"NotAFolder"_s), "x"));
        BackupJob noArchive(folder.dataPath(), folder.file(u"NotAFolder"_s));
        QCOMPARE(int(noArchive.run().outcome), int(BackupResult::Outcome::Stopped));

        QVERIFY(QDir().mkpath(folder.dataPath()));
        BackupJob empty(folder.dataPath(), backup);
        const BackupResult none = empty.run();
        QVERIFY2(none.done(), qPrintable(none.message));
        QCOMPARE(none.fileCount, 0);
        QCOMPARE(BackupJob::doneMessage(none.fileCount), u"0 개의 파일을 압축하였습니다."_s);
        const QJsonObject inspected = pythonInspect(none.archivePath);
        QVERIFY(inspected.contains(u"entries"_s));
        QCOMPARE(entryNames(inspected), QStringList());

        // Without the engine's snapshot the live database file is never read directly.
        Clock::setFixed(QDateTime(QDate(2025, 6, 7), QTime(8, 9, 11)));
        LiveDatabase live(QDir(folder.dataPath()).filePath(u"Drivana.db"_s));
        QVERIFY(live.open());
        const BackupResult refused = empty.run();
        QCOMPARE(int(refused.outcome), int(BackupResult::Outcome::Failed));
        QVERIFY(refused.message.contains(refused.archivePath));
        QVERIFY(!QFileInfo::exists(refused.archivePath));
    }

    // A full disk, while the snapshot is written or while the archive is: a Korean message, no archive
    // left behind, no staging folder; the next backup with room goes through.
    void diskFullLeavesNoArchive_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("during the snapshot") << qint64(0);
        QTest::newRow("during the archive") << (qint64(1) << 20);
    }
    void diskFullLeavesNoArchive()
    {
        QFETCH(qint64, limit);
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        const QDir data(folder.dataPath());
        QVERIFY(QDir().mkpath(data.path()));
        const QString dbFile = data.filePath(u"Drivana.db"_s);
        LiveDatabase live(dbFile);
        QVERIFY(live.open());
        QVERIFY(live.insert(1, 100));
        // Photos do not pack: the archive outgrows the limit where the snapshot stays under it.
        QByteArray photo(2 << 20, '\0');
        QRandomGenerator(3).fillRange(reinterpret_cast<quint32*>(photo.data()), photo.size() / 4);
        QVERIFY(writeFile(data.filePath(u"photo.jpg"_s), photo));
        const QString backupFolder = folder.file(u"Backup"_s);

        BackupJob job(folder.dataPath(), backupFolder);
        job.setSnapshot(
            [&](const QString& target, QString* error) { return snapshot(dbFile, target, error); });
        BackupResult result;
        {
            DiskFull full{rlim_t(limit)};
            QVERIFY(full.isSet());
            result = job.run();
        }
        QCOMPARE(result.outcome, BackupResult::Outcome::Failed);
        QVERIFY2(result.message.startsWith(u"백업 파일을 만들지 못했습니다."_s), qPrintable(result.message));
        QCOMPARE(QDir(backupFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());

        const BackupResult again = job.run();
        QVERIFY2(again.done(), qPrintable(again.message));
        QCOMPARE(rowsOf(dbFile).size(), 100);
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"

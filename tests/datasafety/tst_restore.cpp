#include "ArchiveNames.h"
#include "AuditTrail.h"
#include "BackupJob.h"
#include "Clock.h"
#include "DataSafetyHooks.h"
#include "Dm.h"
#include "RestoreJob.h"
#include "SafetyFixture.h"
#include "TestDataModule.h"
#include "TestFolder.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace SafetyFixture;

Q_DECLARE_METATYPE(ArchiveNames::Problem)
Q_DECLARE_METATYPE(RestoreResult::Outcome)

namespace {

// A program folder whose data folder holds a live database kept open by the test's table component,
// with the engine callbacks a restore needs.
struct Desk
{
    TestFolder folder;
    QDir data{folder.dataPath()};
    QString dbFile = data.filePath(u"Drivana.db"_s);
    LiveDatabase live{dbFile};
    int closes = 0;
    int opens = 0;
    bool openSucceeds = true;
    std::function<void()> afterClose;

    Desk()
    {
        QDir().mkpath(data.path());
        Clock::setFixed(QDateTime(QDate(2024, 5, 1), QTime(10, 30, 0)));
    }

    RestoreHooks hooks()
    {
        RestoreHooks h;
        h.snapshot = [this](const QString& target, QString* error) {
            return snapshot(dbFile, target, error);
        };
        h.verify = [](const QString& file, QString* error) { return verify(file, error); };
        h.closeTables = [this] {
            ++closes;
            live.close();
            if (afterClose)
                afterClose();
        };
        h.openTables = [this] {
            ++opens;
            return openSucceeds && live.open();
        };
        return h;
    }

    QStringList safetyArchives() const { return QDir(folder.file(u"Backup"_s)).entryList(QDir::Files); }

    // Leftovers of a staging folder beside the data folder.
    QStringList stagingLeft() const
    {
        return QDir(folder.path()).entryList({u".Data-restore-*"_s}, QDir::AllEntries | QDir::Hidden);
    }
};

// A backup as another desk made it: a database of members 1..3 stored under `databaseEntry`, and Memo.txt.
bool backupArchive(const QString& archive, const QString& databaseEntry = u"Drivana.db"_s)
{
    return pythonBuild(archive, uR"(import sqlite3, os, tempfile
f = os.path.join(tempfile.mkdtemp(), 'x.db')
c = sqlite3.connect(f)
c.execute('CREATE TABLE Gomast (Gono INTEGER PRIMARY KEY, Name TEXT)')
c.executemany('INSERT INTO Gomast VALUES (?, ?)', [(i, '회원%d' % i) for i in range(1, 4)])
c.commit()
c.close()
with zipfile.ZipFile(p, 'w') as z:
    z.write(f, '%1')
    z.writestr('Memo.txt', b'new memo')
)"_s.arg(databaseEntry));
}

} // namespace

class TestRestore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entryNames_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<ArchiveNames::Problem>("problem");
        using P = ArchiveNames::Problem;
        auto row = [](const char* tag, const QString& entry, const QString& plain, P problem) {
            QTest::newRow(tag) << entry << plain << problem;
        };
        row("plain", u"Drivana.db"_s, u"Drivana.db"_s, P::None);
        row("korean", u"회원 사진목록.dat"_s, u"회원 사진목록.dat"_s, P::None);
        row("in a folder", u"Data/Memo.txt"_s, u"Memo.txt"_s, P::None);
        row("windows folder", u"Data\\Memo.txt"_s, u"Memo.txt"_s, P::None);
        row("dot step", u"./Memo.txt"_s, u"Memo.txt"_s, P::None);
        row("hidden", u".hidden"_s, u".hidden"_s, P::None);
        row("empty", QString(), QString(), P::Empty);
        row("parent", u"../x"_s, QString(), P::Parent);
        row("parent windows", u"..\\x"_s, QString(), P::Parent);
        row("parent inside", u"a/../../x"_s, QString(), P::Parent);
        row("parent alone", u".."_s, QString(), P::Parent);
        row("absolute", u"/abs"_s, QString(), P::Absolute);
        row("absolute windows", u"\\abs"_s, QString(), P::Absolute);
        row("unc", u"\\\\server\\share\\x"_s, QString(), P::Absolute);
        row("drive", u"C:\\x"_s, QString(), P::Drive);
        row("drive relative", u"c:x"_s, QString(), P::Drive);
        row("folder", u"dir/"_s, QString(), P::Folder);
        row("folder dot", u"dir/."_s, QString(), P::Folder);
        row("stream", u"x.db:evil"_s, QString(), P::BadCharacter);
        row("trailing dot", u"Drivana.db."_s, QString(), P::BadCharacter);
        row("trailing blank", u"Drivana.db "_s, QString(), P::BadCharacter);
        row("control", u"a\u0001b"_s, QString(), P::BadCharacter);
        row("wildcard", u"a*b"_s, QString(), P::BadCharacter);
        row("device", u"NUL"_s, QString(), P::Reserved);
        row("device with extension", u"com1.db"_s, QString(), P::Reserved);
    }
    void entryNames()
    {
        QFETCH(QString, entry);
        QFETCH(QString, plain);
        QFETCH(ArchiveNames::Problem, problem);
        const ArchiveNames::Result result = ArchiveNames::plainName(entry);
        QCOMPARE(int(result.problem), int(problem));
        QCOMPARE(result.plainName, plain);
    }

    // A backup restored into a changed folder gives back exactly the backed-up rows and files; files not in
    // the archive stay; the safety archive holds the changed state; a WAL left beside the old database is
    // not replayed into the restored one.
    void roundTrip()
    {
        Desk desk;
        QVERIFY(desk.live.open());
        QVERIFY(desk.live.insert(1, 300));
        QVERIFY(writeFile(desk.data.filePath(u"Memo.txt"_s), "original memo"));
        QVERIFY(writeFile(desk.data.filePath(u"Notes.dat"_s), QByteArray(50000, 'n')));

        Clock::setFixed(QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0)));
        BackupJob backup(desk.data.path(), desk.folder.file(u"elsewhere"_s));
        backup.setSnapshot(desk.hooks().snapshot);
        const BackupResult made = backup.run();
        QVERIFY2(made.done(), qPrintable(made.message));

        // The folder changes after the backup, and the tables stay in use.
        QVERIFY(desk.live.exec(u"DELETE FROM Gomast WHERE Gono <= 10"_s));
        QVERIFY(desk.live.insert(301, 305, u" 신규"_s));
        QVERIFY(writeFile(desk.data.filePath(u"Memo.txt"_s), "changed memo"));
        QVERIFY(writeFile(desk.data.filePath(u"Extra.txt"_s), "not in the archive"));
        const QStringList changedRows = rowRange(11, 300) + rowRange(301, 305, u" 신규"_s);
        QCOMPARE(rowsOf(desk.dbFile), changedRows);

        // As if a writer had crashed: its WAL of the changed database is still there once the tables close.
        const QByteArray staleWal = readFile(desk.dbFile + u"-wal"_s);
        QVERIFY(!staleWal.isEmpty());
        desk.afterClose = [&] { QVERIFY(writeFile(desk.dbFile + u"-wal"_s, staleWal)); };

        Clock::setFixed(QDateTime(QDate(2024, 5, 1), QTime(10, 30, 0)));
        RestoreJob restore(desk.data.path(), made.archivePath, desk.hooks());
        Recorder recorder;
        restore.setObserver(recorder.observer());
        const RestoreResult result = restore.run();
        QVERIFY2(result.outcome == RestoreResult::Outcome::Restored, qPrintable(result.message));
        QCOMPARE(result.fileCount, 3);
        QCOMPARE(result.message, u"압축 풀기 완료 : 3"_s);
        QCOMPARE(desk.closes, 1);
        QCOMPARE(desk.opens, 1);
        QVERIFY(desk.live.isOpen());

        QCOMPARE(rowsOf(desk.dbFile), rowRange(1, 300));
        QCOMPARE(integrityOf(desk.dbFile), u"ok"_s);
        QCOMPARE(readFile(desk.data.filePath(u"Memo.txt"_s)), QByteArray("original memo"));
        QCOMPARE(readFile(desk.data.filePath(u"Notes.dat"_s)), QByteArray(50000, 'n'));
        QCOMPARE(readFile(desk.data.filePath(u"Extra.txt"_s)), QByteArray("not in the archive"));
        QVERIFY(desk.stagingLeft().isEmpty());

        // The safety archive is in Backup beside the program although backups go elsewhere.
        QCOMPARE(desk.safetyArchives(), QStringList{u"Auto_240501_103000.zip"_s});
        QCOMPARE(result.safetyArchive, desk.folder.file(u"Backup/Auto_240501_103000.zip"_s));
        QTemporaryDir out;
        pythonInspect(result.safetyArchive, u"Drivana.db"_s, out.filePath(u"safety.db"_s));
        QCOMPARE(rowsOf(out.filePath(u"safety.db"_s)), changedRows);

        // The screen saw the safety archive's files, then a fresh list of the extracted ones.
        QCOMPARE(recorder.archive, result.safetyArchive);
        QVERIFY(recorder.statuses.contains(u" Extra.txt 파일 압축중..."_s));
        QCOMPARE(recorder.listClears, 1);
        QCOMPARE(recorder.files, (QStringList{u"Drivana.db"_s, u"Memo.txt"_s, u"Notes.dat"_s}));
        QVERIFY(recorder.statuses.contains(u" Memo.txt 파일 압축해제 중..."_s));
        QCOMPARE(recorder.statuses.last(), QString());
        QCOMPARE(recorder.totals.last(), 100);
        QVERIFY(recorder.fileBarInRange);
    }

    void hostileArchives_data()
    {
        QTest::addColumn<QString>("build"); // Python writing the archive at p
        QTest::addColumn<qint64>("maxEntries");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<RestoreResult::Outcome>("outcome");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("safety"); // whether the safety archive was made before the refusal
        QTest::addColumn<qint64>("free"); // the data folder's free disk space; -1 for the real one

        const qint64 big = qint64(16) << 30;
        const qint64 disk = -1;
        const qint64 mib = qint64(1) << 20;
        const auto refused = RestoreResult::Outcome::Refused;
        // Every hostile archive also carries a harmless Memo.txt and a database first, which must not reach
        // the data folder.
        const QString harmless = u"z.writestr('Memo.txt', b'evil')\nz.writestr('Drivana.db', b'db')\n"_s;
        auto zipOf = [harmless](const QString& entries) -> QString {
            return u"z = zipfile.ZipFile(p, 'w', zipfile.ZIP_DEFLATED)\n"_s + harmless + entries +
                   u"\nz.close()\n"_s;
        };
        const QString zeros = u"z.writestr('Zeros.dat', bytes(4 << 20))"_s;
        // Patches the uncompressed size of the last entry in its local header and the central directory.
        const QString forgeSize = uR"(
d = bytearray(open(p, 'rb').read())
local = d.rfind(b'PK\x03\x04')
central = d.rfind(b'PK\x01\x02')
struct.pack_into('<I', d, local + 22, 100)
struct.pack_into('<I', d, central + 24, 100)
open(p, 'wb').write(d)
)"_s;
        QTest::newRow("parent") << zipOf(u"z.writestr('../x', b'evil')"_s) << qint64(10000) << big << refused
                                << u"상위 폴더(..)를 가리키는 항목이 있습니다 : ../x"_s << false << disk;
        QTest::newRow("parent windows")
            << zipOf(u"z.writestr('..\\\\x', b'evil')"_s) << qint64(10000) << big << refused
            << u"상위 폴더(..)를 가리키는 항목이 있습니다 : ..\\x"_s << false << disk;
        QTest::newRow("absolute") << zipOf(u"z.writestr('/abs', b'evil')"_s) << qint64(10000) << big
                                  << refused << u"절대 경로로 된 항목이 있습니다 : /abs"_s << false << disk;
        QTest::newRow("drive") << zipOf(u"z.writestr('C:\\\\x', b'evil')"_s) << qint64(10000) << big
                               << refused << u"드라이브 경로로 된 항목이 있습니다 : C:\\x"_s << false << disk;
        QTest::newRow("symlink") << zipOf(u"i = zipfile.ZipInfo('Notes.dat')\ni.create_system = "
                                          u"3\ni.external_attr = 0o120777 << 16\n"
                                          u"z.writestr(i, '/etc/passwd')"_s)
                                 << qint64(10000) << big << refused << u"링크 항목이 있습니다 : Notes.dat"_s
                                 << false << disk;
        QTest::newRow("folder") << zipOf(u"z.mkdir('Drivana.db')"_s) << qint64(10000) << big << refused
                                << u"폴더 항목이 있습니다 : Drivana.db/"_s << false << disk;
        QTest::newRow("duplicate") << zipOf(u"z.writestr('Memo.txt', b'twice')"_s) << qint64(10000) << big
                                   << refused << u"같은 이름의 항목이 두 번 이상 있습니다."_s << false
                                   << disk;
        QTest::newRow("duplicate by folder and case")
            << zipOf(u"z.writestr('sub/MEMO.TXT', b'again')"_s) << qint64(10000) << big << refused
            << u"같은 이름의 항목이 두 번 이상 있습니다 : MEMO.TXT"_s << false << disk;
        QTest::newRow("side file") << zipOf(u"z.writestr('Drivana.db-wal', b'frames')"_s) << qint64(10000)
                                   << big << refused
                                   << u"데이터베이스 보조 파일은 복구할 수 없습니다 : Drivana.db-wal"_s
                                   << false << disk;
        QTest::newRow("control character")
            << zipOf(u"z.writestr('a\\x01b', b'evil')"_s) << qint64(10000) << big << refused
            << u"파일 이름으로 쓸 수 없는 항목이 있습니다 : a?b"_s << false << disk;
        QTest::newRow("too many entries")
            << zipOf(u"for n in range(4): z.writestr('f%d' % n, b'x')"_s) << qint64(3) << big << refused
            << u"항목이 너무 많습니다 (3개 초과)."_s << false << disk;
        QTest::newRow("declared too big")
            << zipOf(zeros) << qint64(10000) << qint64(1 << 20) << refused
            << u"압축을 풀면 허용된 크기를 넘는 항목이 있습니다 : Zeros.dat"_s << false << disk;
        QTest::newRow("inflates past its header")
            << zipOf(zeros) + forgeSize << qint64(10000) << qint64(1 << 20) << refused
            << u"압축을 풀면 허용된 크기를 넘는 항목이 있습니다 : Zeros.dat"_s << true << disk;
        QTest::newRow("bad crc") << u"z = zipfile.ZipFile(p, 'w')\n"_s + harmless + uR"(
z.writestr('Notes.dat', b'A' * 1000)
z.close()
d = bytearray(open(p, 'rb').read())
d[d.find(b'A' * 1000) + 500] = ord('B')
open(p, 'wb').write(d)
)"_s << qint64(10000) << big << refused
                                 << u"CRC 검사에 실패한 항목이 있습니다 : Notes.dat"_s << true << disk;
        QTest::newRow("truncated")
            << zipOf(u"z.writestr('Notes.dat', bytes(range(256)) * 64)"_s) +
                   u"d = open(p, 'rb').read()\nopen(p, 'wb').write(d[:len(d) // 2])\n"_s
            << qint64(10000) << big << refused << u"ZIP 압축 파일이 아니거나 손상된 파일입니다."_s << false
            << disk;
        QTest::newRow("not a zip") << u"open(p, 'wb').write(b'Drivana backup? no.' * 10)"_s << qint64(10000)
                                   << big << refused << u"ZIP 압축 파일이 아니거나 손상된 파일입니다."_s
                                   << false << disk;
        // Every table is in the database: an archive of other files (the old program's table files, say)
        // holds none of them.
        QTest::newRow("no database")
            << u"z = zipfile.ZipFile(p, 'w')\nz.writestr('Visit.DB', b'paradox')\nz.close()\n"_s
            << qint64(10000) << big << refused
            << u"이 프로그램의 백업 파일이 아닙니다. 데이터베이스 파일이 없습니다 : Drivana.db"_s << false
            << disk;
        QTest::newRow("database that does not open")
            << u"z = zipfile.ZipFile(p, 'w')\nz.writestr('DRIVANA.DB', b'not a database ' * 1000)\nz.close()\n"_s
            << qint64(10000) << big << RestoreResult::Outcome::Unusable
            << u"데이터베이스에 문제가 있거나, 프로그램 버전과 맞지 않습니다. ("_s << true << disk;

        // Bytes that do not pack, so that only the disk stops them; the margin is 1 MB.
        const QString noise = u"z.writestr('Noise.dat', __import__('random').Random(7).randbytes(4 << 20))"_s;
        QTest::newRow("declared bytes beyond the free space")
            << zipOf(noise) << qint64(10000) << big << refused
            << u"자료 폴더의 디스크 공간이 부족합니다. (필요 6 MB, 남은 공간 5 MB)"_s << false << 5 * mib;
        QTest::newRow("real bytes beyond the free space")
            << zipOf(noise) + forgeSize << qint64(10000) << big << refused
            << u"자료 폴더의 디스크 공간이 부족합니다."_s << true << 3 * mib;
        QTest::newRow("compression ratio")
            << zipOf(zeros) << qint64(10000) << big << refused
            << u"압축률이 비정상적으로 높은 항목이 있습니다 : Zeros.dat"_s << false << disk;
        QTest::newRow("compression ratio hidden by the header")
            << zipOf(zeros) + forgeSize << qint64(10000) << big << refused
            << u"압축률이 비정상적으로 높은 항목이 있습니다 : Zeros.dat"_s << true << disk;
        // Python cuts a name at a NUL, so the NUL is patched into both stored copies of the name.
        QTest::newRow("NUL in a name")
            << zipOf(u"z.writestr('Notes.dat_x', b'evil')"_s) +
                   u"d = open(p, 'rb').read()\nopen(p, 'wb').write(d.replace(b'Notes.dat_x', b'Notes.dat\\x00x'))\n"_s
            << qint64(10000) << big << refused << u"파일 이름으로 쓸 수 없는 항목이 있습니다 : Notes.dat?x"_s
            << false << disk;
    }

    // Each hostile archive is refused whole, the tables are never closed and the data folder is byte for
    // byte as it was; the safety archive exists once the refusal came after it.
    void hostileArchives()
    {
        QFETCH(QString, build);
        QFETCH(qint64, maxEntries);
        QFETCH(qint64, maxBytes);
        QFETCH(RestoreResult::Outcome, outcome);
        QFETCH(QString, reason);
        QFETCH(bool, safety);
        QFETCH(qint64, free);

        Desk desk;
        QVERIFY(desk.live.open());
        QVERIFY(desk.live.insert(1, 50));
        QVERIFY(writeFile(desk.data.filePath(u"Memo.txt"_s), "memo"));
        QVERIFY(writeFile(desk.data.filePath(u"Notes.dat"_s), "notes"));
        // The WAL's index (-shm) is shared memory that every reader touches; it is not data.
        auto liveFiles = [&] {
            QMap<QString, QByteArray> files = contentsOf(desk.data.path());
            files.remove(u"Drivana.db-shm"_s);
            return files;
        };
        const QMap<QString, QByteArray> before = liveFiles();

        const QString archive = desk.folder.file(u"hostile.zip"_s);
        QVERIFY(pythonBuild(archive, build));
        RestoreJob restore(desk.data.path(), archive, desk.hooks());
        ZipLimits limits;
        limits.maxEntries = maxEntries;
        limits.maxTotalBytes = maxBytes;
        limits.maxEntryBytes = maxBytes;
        limits.spaceMargin = qint64(1) << 20;
        restore.setLimits(limits);
        if (free >= 0)
            restore.setFreeSpace([free](const QString&) { return free; });
        const RestoreResult result = restore.run();

        QCOMPARE(int(result.outcome), int(outcome));
        QVERIFY2(result.message.contains(reason), qPrintable(result.message));
        QVERIFY(result.message.startsWith(
            u"이 압축 파일로는 복구할 수 없습니다. 기존 자료는 그대로 두었습니다."_s));
        QVERIFY(result.message.contains(archive));
        QCOMPARE(desk.closes, 0);
        QVERIFY(desk.live.isOpen());
        QCOMPARE(liveFiles(), before);
        QCOMPARE(rowsOf(desk.dbFile), rowRange(1, 50));
        QCOMPARE(desk.safetyArchives().size(), safety ? 1 : 0);
        QCOMPARE(result.safetyArchive.isEmpty(), !safety);
        QVERIFY(desk.stagingLeft().isEmpty());
    }

    // The database and some files: those are replaced, the database under its own name whatever the case
    // of its entry; the other files stay.
    void partialArchive_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("database's own name") << u"Drivana.db"_s;
        QTest::newRow("name in capitals") << u"DRIVANA.DB"_s;
    }
    void partialArchive()
    {
        QFETCH(QString, entry);
        Desk desk;
        QVERIFY(desk.live.open());
        QVERIFY(desk.live.insert(1, 5, u" 현재"_s));
        QVERIFY(writeFile(desk.data.filePath(u"Memo.txt"_s), "old memo"));
        QVERIFY(writeFile(desk.data.filePath(u"Notes.dat"_s), "old notes"));
        const QString archive = desk.folder.file(u"part.zip"_s);
        QVERIFY(backupArchive(archive, entry));

        RestoreJob restore(desk.data.path(), archive, desk.hooks());
        const RestoreResult result = restore.run();
        QVERIFY2(result.outcome == RestoreResult::Outcome::Restored, qPrintable(result.message));
        QCOMPARE(result.fileCount, 2);
        QCOMPARE(readFile(desk.data.filePath(u"Memo.txt"_s)), QByteArray("new memo"));
        QCOMPARE(readFile(desk.data.filePath(u"Notes.dat"_s)), QByteArray("old notes"));
        QCOMPARE(rowsOf(desk.dbFile), rowRange(1, 3));
        // No stray copy beside the database under the entry's name (the filter ignores case).
        QCOMPARE(desk.data.entryList({u"*.db"_s, u"*.txt"_s, u"*.dat"_s}, QDir::Files),
                 (QStringList{u"Drivana.db"_s, u"Memo.txt"_s, u"Notes.dat"_s}));
        QCOMPARE(desk.opens, 1);
    }

    // Tables that do not open again: the message, and the restored files stay in place.
    void reopenFailure()
    {
        Desk desk;
        QVERIFY(desk.live.open());
        QVERIFY(writeFile(desk.data.filePath(u"Memo.txt"_s), "old memo"));
        desk.openSucceeds = false;
        const QString archive = desk.folder.file(u"part.zip"_s);
        QVERIFY(backupArchive(archive));

        RestoreJob restore(desk.data.path(), archive, desk.hooks());
        const RestoreResult result = restore.run();
        QCOMPARE(int(result.outcome), int(RestoreResult::Outcome::ReopenFailed));
        QCOMPARE(result.message,
                 u"복구한 자료에 문제가 있거나, 프로그램 버전과 맞지 않습니다.\r\r구입처에 문의하세요"_s);
        QCOMPARE(result.fileCount, 2);
        QCOMPARE(readFile(desk.data.filePath(u"Memo.txt"_s)), QByteArray("new memo"));
        QCOMPARE(desk.safetyArchives().size(), 1);
    }

    // A folder of the data folder named like an entry is not replaced: refused before the tables close.
    void folderInTheWay()
    {
        Desk desk;
        QVERIFY(desk.live.open());
        QVERIFY(QDir().mkpath(desk.data.filePath(u"Memo.txt/inside"_s)));
        const QMap<QString, QByteArray> before = contentsOf(desk.data.path());
        const QString archive = desk.folder.file(u"part.zip"_s);
        QVERIFY(backupArchive(archive));

        RestoreJob restore(desk.data.path(), archive, desk.hooks());
        const RestoreResult result = restore.run();
        QCOMPARE(int(result.outcome), int(RestoreResult::Outcome::Failed));
        QVERIFY2(result.message.contains(u"Memo.txt"_s), qPrintable(result.message));
        QCOMPARE(desk.closes, 0);
        QVERIFY(QFileInfo(desk.data.filePath(u"Memo.txt/inside"_s)).isDir());
        QCOMPARE(contentsOf(desk.data.path()).keys(), before.keys());
        QVERIFY(desk.stagingLeft().isEmpty());
    }

    // A data folder that does not exist yet is created for the extraction.
    void missingDataFolder()
    {
        Desk desk;
        QVERIFY(QDir(desk.data.path()).removeRecursively());
        const QString archive = desk.folder.file(u"part.zip"_s);
        QVERIFY(backupArchive(archive));

        RestoreJob restore(desk.data.path(), archive, desk.hooks());
        const RestoreResult result = restore.run();
        QVERIFY2(result.outcome == RestoreResult::Outcome::Restored, qPrintable(result.message));
        QCOMPARE(readFile(desk.data.filePath(u"Memo.txt"_s)), QByteArray("new memo"));
        QCOMPARE(desk.safetyArchives().size(), 1);
    }

    // No data folder: nothing happens and nothing is said.
    void stopsWithoutDataFolder()
    {
        Desk desk;
        const QString archive = desk.folder.file(u"part.zip"_s);
        QVERIFY(backupArchive(archive));
        RestoreJob restore(QString(), archive, desk.hooks());
        const RestoreResult result = restore.run();
        QCOMPARE(int(result.outcome), int(RestoreResult::Outcome::Stopped));
        QVERIFY(result.message.isEmpty());
        QVERIFY(desk.safetyArchives().isEmpty());
        QCOMPARE(desk.closes, 0);
    }

    void texts()
    {
        QCOMPARE(RestoreJob::confirmText(),
                 u"기존의 사용중인 모든 자료가 삭제됩니다.\r\r복구 하시겠습니까?."_s);
        QCOMPARE(RestoreJob::extractingText(u"Memo.txt"_s), u" Memo.txt 파일 압축해제 중..."_s);
        QCOMPARE(RestoreJob::doneMessage(7), u"압축 풀기 완료 : 7"_s);
    }

    // The restore through the data module's hooks leaves its entry in the trail of the restored tables:
    // the archive, the files put back and where the data as it was went.
    void restoreIsRecordedInTheTrail()
    {
        TestDataModule t(QDateTime(QDate(2024, 5, 1), QTime(10, 30, 0)));
        BackupJob backup = DataSafetyHooks::BackupJobFor(*t.dm);
        const BackupResult made = backup.run();
        QVERIFY2(made.done(), qPrintable(made.message));
        Clock::setFixed(QDateTime(QDate(2024, 5, 1), QTime(11, 0, 0)));

        RestoreJob job = DataSafetyHooks::RestoreJobFor(*t.dm, made.archivePath);
        const RestoreResult result = job.run();
        QCOMPARE(result.outcome, RestoreResult::Outcome::Restored);
        QCOMPARE(
            t.dm->Database
                .scalar(u"SELECT ADate || ' ' || ATime || '|' || RowKey || '|' || Action || '|' || Changes "
                        u"FROM AuditLog WHERE Action = ?"_s,
                        {AuditTrail::Restored})
                .toString(),
            u"2024-05-01 11:00:00|240501_103000.zip|복구|파일 %1개, 복구 전 자료: Auto_240501_110000.zip"_s
                .arg(result.fileCount));
    }
};

QTEST_GUILESS_MAIN(TestRestore)
#include "tst_restore.moc"

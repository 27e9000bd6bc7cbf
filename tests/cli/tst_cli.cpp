/*
 * Runs the drivana-cli executable as a separate process against one temporary program folder and
 * checks its exit codes, its printed Korean text and the rows it leaves in the database. The slots
 * share m_program, the lock folder m_tmp and the old folder m_old, and they depend on running in
 * declaration order: importThenWorkWithTheData fills the data that the export, summary, backup and
 * restore checks use, and each later slot starts from the state the one before it left. cli() runs
 * one command, rows() reads the database directly through the program's own database classes, and
 * readBack() has a Python script report an exported file as a JSON array.
 */
#include "Database.h"
#include "OldFolderFixture.h"
#include "Query.h"
#include "SingleInstance.h"
#include "TestFolder.h"
#include "TestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The outcome of one run; code stays -1 after a timeout or a crash, so every exit-code comparison
// fails instead of passing by chance.
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

// drivana-cli run beside the tests, as cron runs it: no terminal, its own temporary folder for the lock.
Run cli(const QStringList& args, const QString& tmp)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The lock file the program takes is created under TMPDIR, so pointing it at the test's folder
    // lets backupAndRestore hold the same lock.
    env.insert(u"TMPDIR"_s, tmp);
    p.setProcessEnvironment(env);
    // The executable is expected in the same folder as the test binary.
    p.start(QCoreApplication::applicationDirPath() + u"/drivana-cli"_s, args);
    // Five minutes at most; on timeout the default Run with code -1 is returned.
    if (!p.waitForFinished(300000))
        return {};
    Run r;
    // A crash reports -1 rather than whatever exit code Qt would give for it.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Each result row comes back as its fields joined by '|', so a count(*) query gives a one-element
// list such as {"0"}.
QStringList rows(const QString& dataFolder, const QString& sql)
{
    TDatabase db;
    db.open(dataFolder);
    QStringList out;
    {
        TQuery q(db);
        q.setSql(sql);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QStringList values;
            for (int i = 0; i < q.fieldCount(); ++i)
                values << q.field(i).asString();
            out << values.join(u'|');
        }
    }
    db.close();
    return out;
}

QJsonArray readBack(const QString& kind, const QString& file)
{
    // The python3 in /usr/bin is preferred, with whatever python3 is on the path as the fallback.
    QString python = QStandardPaths::findExecutable(u"python3"_s, {u"/usr/bin"_s});
    if (python.isEmpty())
        python = u"python3"_s;
    QProcess p;
    p.start(python, {QStringLiteral(DRIVANA_SOURCE_DIR "/tests/output/readback.py"), kind, file});
    // A failure only warns; the output is still parsed, so a broken script yields an empty or
    // partial array and the size checks fail.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning() << p.readAllStandardError();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;  // TMPDIR of the processes: the program's lock lives there
    QTemporaryDir m_old;  // the old program's folder
    TestFolder m_program; // the program folder every command works on
    // The data folder of m_program, set in initTestCase.
    QString m_data;

    Run run(QStringList args)
    {
        // Every command is pointed at the test's program folder by putting --program-folder before
        // its own arguments.
        return cli(QStringList{u"--program-folder"_s, m_program.path()} + args, m_tmp.path());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The old program's folder is written once, for the imports in importThenWorkWithTheData.
        QVERIFY(OldFolderFixture::writeOldFolder(m_old.path()));
        m_data = m_program.dataPath();
    }

    void helpAndMistakesHaveTheirExitCodes_data()
    {
        // Each row gives the arguments, the expected exit code, and a text that must appear in the
        // output.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"종료 코드"_s;
        QTest::newRow("command help") << QStringList{u"export"_s, u"--help"_s} << 0 << u"--format"_s;
        // Code 2 marks a usage mistake, 0 is help, and 1 is a folder that is not an old program's.
        QTest::newRow("no command") << QStringList{} << 2 << u"사용법"_s;
        QTest::newRow("unknown command") << QStringList{u"frobnicate"_s} << 2 << u"알 수 없는 명령"_s;
        QTest::newRow("unknown option") << QStringList{u"backup"_s, u"--fast"_s} << 2 << u"알 수 없는 옵션"_s;
        QTest::newRow("unknown report")
            << QStringList{u"export"_s, u"999"_s, u"--format"_s, u"csv"_s, u"--out"_s, u"x.csv"_s} << 2
            << u"없는 보고서 번호"_s;
        QTest::newRow("period missing")
            << QStringList{u"export"_s, u"401"_s, u"--format"_s, u"csv"_s, u"--out"_s, u"x.csv"_s} << 2
            << u"기간"_s;
        QTest::newRow("bad format") << QStringList{u"export"_s, u"101"_s,   u"--format"_s,
                                                   u"doc"_s,    u"--out"_s, u"x.doc"_s}
                                    << 2 << u"--format"_s;
        // Month 13 makes the period invalid.
        QTest::newRow("summary dates")
            << QStringList{u"summary"_s, u"--from"_s, u"2023-13-01"_s, u"--to"_s, u"2023-12-31"_s} << 2
            << u"기간"_s;
        QTest::newRow("not an old folder")
            << QStringList{u"import"_s, QDir::tempPath() + u"/drivana-cli-no-such-folder"_s} << 1
            << u"테이블"_s;
    }
    void helpAndMistakesHaveTheirExitCodes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, text);
        const Run r = run(args);
        QCOMPARE(r.code, code);
        // Output and errors are searched together, since the text may go to either stream.
        const QString all = r.out + r.err;
        QVERIFY2(all.contains(text), qPrintable(all));
    }

    // The commands in the order a range moving in would run them.
    void importThenWorkWithTheData()
    {
        // An unreadable table keeps the data folder as it was unless forced.
        Run r = run({u"import"_s, m_old.path()});
        // Code 3 is a refusal; a Gomast count of zero shows nothing was written.
        QCOMPARE(r.code, 3);
        QVERIFY2(r.err.contains(u"--force"_s), qPrintable(r.err));
        QVERIFY2(r.out.contains(u"읽을 수 없음"_s), qPrintable(r.out));
        QCOMPARE(rows(m_data, u"SELECT count(*) FROM Gomast"_s), QStringList{u"0"_s});

        r = run({u"import"_s, m_old.path(), u"--force"_s});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(u"이전 자료를 가져왔습니다."_s), qPrintable(r.out));
        // A carriage return would mean a redrawn progress line.
        QVERIFY2(!r.err.contains(u'\r'), "no progress bar without a terminal");
        // The three members come from OldFolderFixture's old folder.
        QCOMPARE(rows(m_data, u"SELECT Gono FROM Gomast ORDER BY No"_s),
                 QStringList({u"00001"_s, u"00002"_s, u"00005"_s}));

        // Over data, only when told.
        r = run({u"import"_s, m_old.path(), u"--force"_s});
        // Data is present now, so a forced import is refused again until --yes is given.
        QCOMPARE(r.code, 3);
        QVERIFY2(r.err.contains(u"--yes"_s), qPrintable(r.err));

        // Exports read back: the period's visits, narrowed by a condition.
        const QString csv = QDir(m_tmp.path()).filePath(u"방문.csv"_s);
        // The --where condition narrows the May visits to member 00005.
        r = run({u"export"_s, u"401"_s, u"--from"_s, u"2023-05-01"_s, u"--to"_s, u"2023-05-31"_s,
                 u"--where"_s, u"Gono=00005"_s, u"--format"_s, u"csv"_s, u"--out"_s, csv});
        QCOMPARE(r.code, 0);
        QJsonArray back = readBack(u"csv"_s, csv);
        QCOMPARE(back.size(), 2); // the captions and one visit
        QVERIFY2(QJsonDocument(back).toJson().contains("00005"), QJsonDocument(back).toJson().constData());
        QVERIFY(!QJsonDocument(back).toJson().contains("00001"));

        const QString xlsx = QDir(m_tmp.path()).filePath(u"방문.xlsx"_s);
        r = run({u"export"_s, u"401"_s, u"--from"_s, u"2023-05-01"_s, u"--to"_s, u"2023-05-02"_s,
                 u"--format"_s, u"xlsx"_s, u"--out"_s, xlsx});
        QCOMPARE(r.code, 0);
        // "2행" confirms two data rows for the two-day period.
        QVERIFY2(r.out.contains(u"2행을 저장했습니다"_s), qPrintable(r.out));
        back = readBack(u"xlsx"_s, xlsx);
        QCOMPARE(back.size(), 4); // the sheet's name, the captions, two visits
        // Element 1 of the first row carries the sheet's name.
        QCOMPARE(back[0].toArray()[1].toString(), u"기간 방문 현황"_s);
        QVERIFY(QJsonDocument(back).toJson().contains("2023-05-02"));

        // A day with a sale paid in cash: the summary's one line.
        {
            TDatabase db;
            db.open(m_data);
            // Written straight into the table so that exactly one day in the period has a sale;
            // the summary prints 15000 with a thousands separator.
            db.exec(u"INSERT INTO Inout (Gjong, GDate, Gono, InPay, MiPay, PayGubun) "
                    u"VALUES ('매출', '2023-05-02', '00001', 15000, 0, '현금')"_s);
            db.close();
        }
        r = run({u"summary"_s, u"--from"_s, u"2023-05-01"_s, u"--to"_s, u"2023-05-03"_s});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3); // captions, rule, the day
        QVERIFY2(lines.at(2).startsWith(u"2023-05-02"_s), qPrintable(r.out));
        QVERIFY2(lines.at(2).contains(u"15,000"_s), qPrintable(r.out));

        r = run({u"refresh-birthdays"_s});
        QCOMPARE(r.code, 0);
        // The count matches the three imported members.
        QVERIFY2(r.out.contains(u"회원 3명"_s), qPrintable(r.out));

        r = run({u"check"_s});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(u"이상 없음"_s), qPrintable(r.out));
    }

    void backupAndRestore()
    {
        const QString archives = QDir(m_tmp.path()).filePath(u"archives"_s);
        Run r = run({u"backup"_s, archives});
        QCOMPARE(r.code, 0);
        // The backup prints the archive path on the first line of its output.
        const QString archive = r.out.split(u'\n').first();
        QVERIFY2(archive.endsWith(u".zip"_s) && QFileInfo::exists(archive), qPrintable(r.out));

        // A cash book entry after the backup, with a wrong balance: check finds it, the restore takes it
        // away.
        {
            TDatabase db;
            db.open(m_data);
            // A balance of 999 after only 100 paid in disagrees, so the check exits with code 4
            // and names the date.
            db.exec(
                u"INSERT INTO Account (GDate, Inpay, Outpay, Janpay) VALUES ('2023-06-01', 100, 0, 999)"_s);
            db.close();
        }
        r = run({u"check"_s});
        QCOMPARE(r.code, 4);
        QVERIFY2(r.out.contains(u"금전출납부 잔액 : 2023-06-01"_s), qPrintable(r.out));

        {
            // The program holds the folder: the restore is refused and nothing changes.
            SingleInstance program(
                QDir(m_tmp.path()).filePath(QFileInfo(SingleInstance::defaultLockFile()).fileName()));
            QVERIFY(program.acquire(0));
            r = run({u"restore"_s, archive});
            QCOMPARE(r.code, 3);
            QVERIFY2(r.err.contains(u"실행 중"_s), qPrintable(r.err));
            // The Account row inserted after the backup is still there.
            QCOMPARE(rows(m_data, u"SELECT count(*) FROM Account"_s), QStringList{u"1"_s});
        }
        r = run({u"restore"_s, archive});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(u"Auto_"_s), qPrintable(r.out));
        // The archive predates the Account insert, so the row is gone after the restore.
        QCOMPARE(rows(m_data, u"SELECT count(*) FROM Account"_s), QStringList{u"0"_s});
        QCOMPARE(run({u"check"_s}).code, 0);
    }

    // A damaged database is what a restore is run for: it is moved aside whole into Damaged, said, and the
    // archive goes in without it.
    void restoreOverADamagedDatabase()
    {
        // Overwriting Drivana.db only damages the data under the embedded engine, so the test is
        // skipped when TestServer is active.
        if (TestServer::active())
            QSKIP("a damaged data file is the embedded engine's own");
        const QStringList members = rows(m_data, u"SELECT count(*) FROM GoMast"_s);
        // The member count is kept so the restore can be shown to bring it back.
        QVERIFY(members != QStringList{u"0"_s});
        const QString archives = QDir(m_tmp.path()).filePath(u"before-damage"_s);
        Run r = run({u"backup"_s, archives});
        QCOMPARE(r.code, 0);
        const QString archive = r.out.split(u'\n').first();

        // 300 copies of a text line, which the database engine cannot open as a database.
        const QByteArray junk = QByteArray("not a database\n").repeated(300);
        {
            QFile f(QDir(m_data).filePath(u"Drivana.db"_s));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(junk);
        }
        r = run({u"restore"_s, archive});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(u"데이터 파일이 손상되어 옮겨 두었습니다"_s), qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(u"Auto_"_s), qPrintable(r.out));
        const QDir damaged(QDir(m_data).filePath(u"Damaged"_s));
        // Exactly one damaged copy must exist, named in the output and byte for byte equal to the
        // junk.
        const QStringList aside = damaged.entryList({u"Drivana_*.db"_s}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QVERIFY2(r.out.contains(aside.first()), qPrintable(r.out));
        QFile kept(damaged.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), junk);
        // The members come back as they were at the backup.
        QCOMPARE(rows(m_data, u"SELECT count(*) FROM GoMast"_s), members);
        QCOMPARE(run({u"check"_s}).code, 0);
    }

    // A damaged database is what the check is for: a fault (4), said, and the file left where it is.
    void checkReportsADamagedDatabase()
    {
        if (TestServer::active())
            QSKIP("a damaged data file is the embedded engine's own");
        // The clean start relies on the restore done by the slot before.
        QCOMPARE(run({u"check"_s}).code, 0);
        const QString file = QDir(m_data).filePath(u"Drivana.db"_s);
        const QByteArray junk = QByteArray("not a database\n").repeated(300);
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(junk);
        }
        const Run r = run({u"check"_s});
        // A damaged file is a fault, code 4, reported on the error stream; the bytes must stay
        // untouched.
        QCOMPARE(r.code, 4);
        QVERIFY2(r.err.contains(u"데이터 파일이 손상되었습니다"_s), qPrintable(r.err));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), junk);
    }
};

// The tests run without a GUI application object.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"

/*
 * Runs Startup::prepareDataFolder under arranged conditions and checks both its result and what it
 * leaves on disk: the engine alias, the data folder, the tables and the version in Drivana.ini.
 * Failure cases list the test folder with filesUnder before the start and compare the listing
 * afterwards, to show that a failing start wrote nothing. Data-driven rows choose their setup by
 * name. Cases that use a SQLite file skip when TestServer is active, and server cases skip
 * otherwise. cleanup() clears the engine driver name after every test, because the no-engine row
 * changes it.
 */
#include "AppState.h"
#include "Clock.h"
#include "Cp949.h"
#include "Database.h"
#include "Engine.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "SettingsCheck.h"
#include "Startup.h"
#include "TestFolder.h"
#include "TestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

// The start-up steps up to the schema version: each failure stops with its message and writes nothing more.
class TestStartup : public QObject
{
    Q_OBJECT

    static QStringList filesUnder(const QString& path)
    {
        // Lists every entry below path, hidden ones and folders included, as sorted relative
        // paths, so two listings are equal only when no entry was added, removed or renamed.
        QStringList out;
        QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(path).relativeFilePath(it.next());
        out.sort();
        return out;
    }

    // Whether the data folder's tables are there: the file in the folder, or the tables on the server.
    static bool tablesMade(const QString& dataPath)
    {
        // With SQLite the tables live in Drivana.db inside the folder; on the server the folder
        // holds no such file, so a table is looked up instead.
        if (!TestServer::active())
            return QFile::exists(dataPath + u"/Drivana.db"_s);
        TDatabase db;
        db.open(dataPath);
        return db.tableExists(u"GoMast"_s);
    }

private Q_SLOTS:
    // Every test ends with the driver name cleared, which undoes the driver set by the noDriver
    // row.
    void cleanup() { Engine::setDriverName({}); }

    void firstStartMakesAliasFolderAndVersion()
    {
        TestFolder folder;
        const auto r = Startup::prepareDataFolder();
        QVERIFY2(r.ok, qPrintable(r.message));
        // The first start registers one alias, Drivana, whose PATH is the test's data folder;
        // fromNativeSeparators makes the comparison independent of separators.
        QCOMPARE(Engine::aliasNames(), QStringList{u"Drivana"_s});
        QCOMPARE(QDir::fromNativeSeparators(Engine::aliasParams(u"Drivana"_s).value(u"PATH"_s)),
                 folder.dataPath());
        QVERIFY(tablesMade(folder.dataPath()));
        QCOMPARE(TIniFile(folder.file(u"Drivana.ini"_s)).readInteger(u"VerInfo"_s, u"Ver"_s), 130);
    }

    void existingAliasInOtherCaseIsUsed()
    {
        TestFolder folder;
        const QString elsewhere = folder.file(u"Elsewhere"_s);
        // An existing alias spelled DRIVANA is used whatever its case, and it keeps its own name
        // and path; its folder does not exist yet and must be made by the start.
        Engine::addAlias(u"DRIVANA"_s, {{u"PATH"_s, elsewhere}});
        QVERIFY(Startup::prepareDataFolder().ok);
        QCOMPARE(Engine::aliasNames(), QStringList{u"DRIVANA"_s});
        QCOMPARE(DataPath, elsewhere);
        QVERIFY(QDir(elsewhere).exists()); // the deleted folder made again
        QVERIFY(tablesMade(elsewhere));
        // The default data folder beside the program is not made when the alias points elsewhere.
        QVERIFY(!QDir(folder.dataPath()).exists());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("no engine") << "noDriver" << u"볼랜드 데이터 베이스 엔진를 설치하세요."_s;
        QTest::newRow("alias cannot be saved") << "configIsFolder" << u"데이터 경로를 설정할 수 없습니다."_s;
        QTest::newRow("alias without a path") << "emptyPath" << u"데이터 경로를 알 수 없습니다."_s;
        QTest::newRow("data folder's parent missing") << "noParent" << u"데이터 경로를 만들 수 없습니다."_s;
    }
    void failures()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        TestFolder folder;
        // Each row breaks one step: a driver that does not exist, a folder where engine.cfg would
        // be written, an alias with an empty PATH, or a PATH below a parent that is missing.
        if (setup == u"noDriver"_s)
            Engine::setDriverName(u"QNOSUCHDRIVER"_s);
        else if (setup == u"configIsFolder"_s)
            QVERIFY(QDir().mkdir(folder.file(u"engine.cfg"_s)));
        else if (setup == u"emptyPath"_s)
            Engine::addAlias(u"Drivana"_s, {{u"PATH"_s, QString()}});
        else if (setup == u"noParent"_s)
            Engine::addAlias(u"Drivana"_s, {{u"PATH"_s, folder.file(u"a/b/Data"_s)}});
        // The listing taken just before the start must match the one taken after it, so a failing
        // step adds no file, not even Drivana.ini.
        const QStringList before = filesUnder(folder.path());
        const auto r = Startup::prepareDataFolder();
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        QCOMPARE(filesUnder(folder.path()), before); // and no Drivana.ini written
    }

    void foreignDataFileEndsTheStartUntouched_data()
    {
        // Three contents that are not databases: repeated text, a header that starts like SQLite's
        // followed by filler, and a zip signature.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("this is not a database, just some notes\n").repeated(200);
        QByteArray header("SQLite format 3");
        header.append('\0');
        // The header is 15 visible characters plus a NUL, 16 bytes; with 4080 filler bytes the
        // file is 4096 bytes long.
        QTest::newRow("damaged header") << header + QByteArray(4080, '\x5a');
        QTest::newRow("zip") << QByteArray("PK\x03\x04", 4) + QByteArray(2000, '\x01');
    }
    void foreignDataFileEndsTheStartUntouched()
    {
        QFETCH(QByteArray, content);
        TestFolder folder;
        if (TestServer::active())
            QSKIP("the server keeps no file in the data folder");
        QVERIFY(QDir().mkdir(folder.dataPath()));
        const QString file = folder.dataPath() + u"/Drivana.db"_s;
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // The start must refuse with damaged set and the file's path in the message, leave the
        // bytes as they were, add no other file to the data folder and write no Drivana.ini.
        const auto r = Startup::prepareDataFolder();
        QVERIFY(!r.ok);
        QVERIFY(r.damaged);
        QVERIFY2(r.message.contains(file), qPrintable(r.message));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
        QCOMPARE(QDir(folder.dataPath()).entryList(QDir::Files), QStringList{u"Drivana.db"_s});
        QVERIFY(!QFile::exists(folder.file(u"Drivana.ini"_s)));
    }

    // On the server: one clear message at start for each way the connection can fail, and nothing written.
    void serverFailures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password")
            << u"PasswordFile"_s << u"wrong"_s
            << u"데이터베이스 서버에 로그인할 수 없습니다. 사용자 이름과 암호를 확인하세요. (drivana)"_s;
        QTest::newRow("password file others can read")
            << u"PasswordFile"_s << u"shared"_s
            << u"데이터베이스 암호 파일은 소유자만 읽을 수 있어야 합니다"_s;
        QTest::newRow("no such database")
            << u"Database"_s << u"nosuchdb"_s << u"데이터베이스 서버에 데이터베이스가 없습니다: nosuchdb"_s;
        QTest::newRow("server not there")
            << u"Host"_s << u"nowhere"_s << u"데이터베이스 서버에 연결할 수 없습니다: "_s;
        QTest::newRow("unknown ssl mode") << u"SslMode"_s << u"maybe; host=elsewhere"_s
                                          << u"Install.ini [Database] SslMode 값이 올바르지 않습니다"_s;
    }
    void serverFailures()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TestFolder folder;
        if (!TestServer::active())
            QSKIP("runs against the test server");
        // Install.ini in the test folder carries the Database key under test; PasswordFile and
        // Host values are turned into paths inside the test folder.
        TIniFile ini(folder.file(u"Install.ini"_s));
        QString v = value;
        if (key == u"PasswordFile"_s) {
            v = folder.file(value);
            QFile f(v);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(value == u"wrong"_s ? "not the password\n" : "");
            f.close();
            // The wrong-password file is readable only by its owner and holds the wrong password.
            // The shared one is empty and also readable by the group, and must produce the
            // permissions message.
            QVERIFY(f.setPermissions(value == u"wrong"_s ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         : QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        } else if (key == u"Host"_s) {
            v = folder.file(value); // a socket folder with no server in it
        }
        QVERIFY(ini.writeString(u"Database"_s, key, v));
        const auto r = Startup::prepareDataFolder();
        QVERIFY(!r.ok);
        // Messages are matched by their start, since some end in details from the server.
        QVERIFY2(r.message.startsWith(message), qPrintable(r.message));
        QVERIFY(!QFile::exists(folder.file(u"Drivana.ini"_s)));
    }

    // A file the desk wrote and something else damaged later: its first page is sound, so the engine
    // opens it and would write into it, unless the start looks at every page first.
    void damagedDataFileIsFoundBeforeAnyWrite_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut short") << u"truncate"_s;
        QTest::newRow("overwritten in the middle") << u"overwrite"_s;
        QTest::newRow("zeroed in the middle") << u"zero"_s;
    }
    void damagedDataFileIsFoundBeforeAnyWrite()
    {
        QFETCH(QString, damage);
        TestFolder folder;
        if (TestServer::active())
            QSKIP("the server keeps no file in the data folder");
        QVERIFY(Startup::prepareDataFolder().ok);
        const QString file = folder.dataPath() + u"/Drivana.db"_s;
        {
            TDatabase db;
            db.open(folder.dataPath());
            // 3000 rows of 300 random bytes add about 900,000 bytes, enough to pass the check
            // below that the file is larger than 64 pages of 4096 bytes.
            db.exec(u"CREATE TABLE Filler (x)"_s);
            db.exec(u"WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 3000) "
                    u"INSERT INTO Filler SELECT randomblob(300) FROM c"_s);
        }
        QFile f(file);
        const qint64 size = f.size();
        QVERIFY(size > 64 * 4096);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // middle is half the size rounded down to a multiple of 4096. For example, a file of
        // 1,000,000 bytes gives 500,000, and then 122 * 4096 = 499,712.
        const qint64 middle = size / 2 / 4096 * 4096;
        if (damage == u"truncate"_s) {
            QVERIFY(f.resize(middle));
        } else {
            f.seek(middle);
            // Three 4096-byte blocks from middle onward are overwritten with filler or with zeros,
            // and the first page is left as it was.
            f.write(QByteArray(3 * 4096, damage == u"zero"_s ? '\0' : '\x5a'));
        }
        f.close();
        // The damaged bytes are read back as the reference that the start must leave unchanged.
        const QByteArray damaged = [&] {
            QFile in(file);
            return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        }();

        const auto r = Startup::prepareDataFolder();
        QVERIFY(!r.ok);
        QVERIFY(r.damaged);
        QVERIFY2(r.message.startsWith(u"데이터 파일이 손상되었습니다: "_s + file), qPrintable(r.message));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), damaged); // not one byte written, not even the log mode
    }

    void damagedSettingsFilesGiveDefaultsWithOneMessage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("damaged");
        // 16384 seeded random words, 64 KB, come after readable Drivana and VerInfo sections, so
        // the file starts like settings but is mostly binary.
        QByteArray garbage(64 * 1024, '\0');
        QRandomGenerator(22).fillRange(reinterpret_cast<quint32*>(garbage.data()), garbage.size() / 4);
        garbage.prepend("[Drivana]\nPATH=/nowhere\n[VerInfo]\nVer=7\n");
        // 10 << 18 is 2,621,440 copies of the four-byte line x=1, which is 10 MiB after the
        // header.
        const QByteArray huge = QByteArray("[VerInfo]\nVer=7\n") + QByteArray("x=1\n").repeated(10 << 18);
        // A CP949-encoded section follows plain ASCII lines and counts as damaged in these rows,
        // while a file with only unrelated sections does not.
        const QByteArray cp949 = "[VerInfo]\nVer=7\n" + Cp949::encode(u"[상호]\n이름=드리바나\n"_s);
        const QByteArray otherSections = "[Other]\nx=1\n";
        // Each of the four settings files gets the same four contents.
        for (const QString& name : {u"Drivana.ini"_s, u"Install.ini"_s, u"SaleInfo.ini"_s, u"engine.cfg"_s}) {
            QTest::addRow("%s binary", qPrintable(name)) << name << garbage << true;
            QTest::addRow("%s 10 MB", qPrintable(name)) << name << huge << true;
            QTest::addRow("%s CP949", qPrintable(name)) << name << cp949 << true;
            QTest::addRow("%s other sections", qPrintable(name)) << name << otherSections << false;
        }
    }
    void damagedSettingsFilesGiveDefaultsWithOneMessage()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, damaged);
        TestFolder folder;
        if (TestServer::active())
            QSKIP("Install.ini names the test server");
        // The fixed clock gives the set-aside copy a known time stamp, which aside below spells
        // out.
        Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0)));
        const QString file = folder.file(name);
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QCOMPARE(TIniFile::isDamaged(file), damaged);
        // Read as it stands, a damaged file gives the defaults.
        if (damaged) {
            QCOMPARE(TIniFile(file).readInteger(u"VerInfo"_s, u"Ver"_s, -1), -1);
            QCOMPARE(TIniFile(file).sections(), QStringList());
        }

        // setAsideDamaged moves a damaged file into the Damaged folder, naming it with its base
        // name, the time stamp and its suffix, and returns one message that pairs the old name
        // with the new path.
        const QString message = SettingsCheck::setAsideDamaged();
        const QString aside = folder.file(u"Damaged/"_s + QFileInfo(name).completeBaseName() +
                                          u"_260302_080000."_s + QFileInfo(name).suffix());
        if (damaged) {
            QVERIFY2(message.startsWith(u"설정 파일이 손상되어 기본값으로 시작합니다."_s),
                     qPrintable(message));
            QVERIFY2(message.contains(name + u" → "_s + aside), qPrintable(message));
            QVERIFY(!QFile::exists(file));
            QFile kept(aside);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QVERIFY(kept.readAll() == content);
            QCOMPARE(SettingsCheck::setAsideDamaged(), QString()); // said once
        } else {
            // A sound file gives no message and stays where it is.
            QCOMPARE(message, QString());
            QVERIFY(QFile::exists(file));
        }

        // The start goes on from defaults: the data folder beside the program.
        const auto r = Startup::prepareDataFolder();
        QVERIFY2(r.ok, qPrintable(r.message));
        // Whatever the damaged file held, the alias falls back to the data folder beside the
        // program, and the version is written as 130.
        QCOMPARE(DataPath, folder.dataPath());
        QCOMPARE(TIniFile(folder.file(u"Drivana.ini"_s)).readInteger(u"VerInfo"_s, u"Ver"_s), 130);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"

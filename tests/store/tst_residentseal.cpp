#include "AppState.h"
#include "Database.h"
#include "EngineError.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "Query.h"
#include "ResidentSeal.h"
#include "SchemaSetup.h"
#include "Startup.h"
#include "Table.h"
#include "TestFolder.h"
#include "TestServer.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Resident numbers at rest: sealed under the range's key, masked beside it, never whole in the file.
class TestResidentSeal : public QObject
{
    Q_OBJECT

    static constexpr QStringView Whole = u"800315-1357913";
    static constexpr QStringView Tail = u"1357913"; // what the masked form must never give away

    static void start()
    {
        const auto r = Startup::prepareDataFolder();
        QVERIFY2(r.ok, qPrintable(r.message));
    }

    // Every byte the engine keeps for the data folder: the file, its log, a journal.
    // Everything the engine keeps of the data: the file and its side files, or on the server the text of
    // every row of the tables with resident numbers.
    static QByteArray storedBytes(const QString& dataPath)
    {
        QByteArray all;
        if (TestServer::active()) {
            TDatabase db;
            db.open(dataPath);
            for (const QString& t : {u"gomast"_s, u"damdang"_s}) {
                QSqlQuery q(db.connection());
                q.exec(u"SELECT "_s + t + u"::text FROM "_s + t);
                while (q.next())
                    all += q.value(0).toString().toUtf8();
            }
            return all;
        }
        const QString db = QDir(dataPath).filePath(TDatabase::fileName());
        for (const QString& name : QStringList{db} + TDatabase::sideFiles(db)) {
            QFile f(name);
            if (f.open(QIODevice::ReadOnly))
                all += f.readAll();
        }
        return all;
    }

    static void addMember(TDatabase& db, const QString& gono, const QString& juno)
    {
        TTable m(db, u"GoMast"_s);
        m.open();
        m.append();
        m.field(u"Gono"_s).setAsString(gono);
        m.field(u"Juno"_s).setAsString(juno);
        m.post();
    }

    // The permission bits as the system keeps them.
    static int modeOf(const QString& file)
    {
        struct stat st
        {
        };
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }

    static QString column(TDatabase& db, const QString& sql) { return db.scalar(sql).toString(); }

private Q_SLOTS:
    void firstStartMakesAnOwnerOnlyKeyOutsideTheData()
    {
        TestFolder folder;
        start();
        const QString key = ResidentSeal::keyFile();
        QCOMPARE(QFileInfo(key).absolutePath(), QDir(folder.path()).absolutePath());
        QVERIFY(!key.startsWith(folder.dataPath()));
        QCOMPARE(modeOf(key), 0600);
        QVERIFY(ResidentSeal::ready());

        // A later start reads the same key and never writes it again; a key given more rights is narrowed.
        QFile f(key);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        start();
        QVERIFY(ResidentSeal::ready());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(modeOf(key), 0600);
    }

    // The safeguards as the file and the system keep them: a change that weakens one fails here.
    void safeguardsReadBack()
    {
        TestFolder folder;
        start();
        TDatabase db;
        db.open(DataPath);
        QCOMPARE(modeOf(ResidentSeal::keyFile()), 0600);
        if (db.isServer()) {
            QCOMPARE(db.scalar(u"SHOW synchronous_commit"_s).toString(), u"on"_s);
            QCOMPARE(db.scalar(u"SELECT count(*) FROM pg_trigger WHERE tgrelid = 'auditlog'::regclass "
                               "AND tgname = 'auditlog_guard'"_s)
                         .toInt(),
                     1);
            return;
        }
        QCOMPARE(db.scalar(u"PRAGMA journal_mode"_s).toString(), u"wal"_s);
        QCOMPARE(db.scalar(u"PRAGMA synchronous"_s).toInt(), 2); // FULL
        QCOMPARE(db.scalar(u"PRAGMA secure_delete"_s).toInt(), 1);
        QCOMPARE(modeOf(db.databaseFile()), 0600);
        // The log and the shared memory beside it hold the same rows until they are checkpointed.
        db.exec(u"UPDATE Setup SET BackupPath = BackupPath"_s);
        for (const QString& side : {u"-wal"_s, u"-shm"_s})
            QCOMPARE(modeOf(db.databaseFile() + side), 0600);
        QCOMPARE(
            db.scalar(
                  u"SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'AuditLog'"_s)
                .toInt(),
            2);
    }

    void postSealsTheNumberAndKeepsTheMaskedForm()
    {
        TestFolder folder;
        start();
        {
            TDatabase db;
            db.open(DataPath);
            addMember(db, u"000001"_s, Whole.toString());
            addMember(db, u"000002"_s, QString());
            QCOMPARE(column(db, u"SELECT Juno FROM GoMast WHERE Gono = '000001'"_s), u"800315-1******"_s);
            const QString sealed = column(db, u"SELECT JunoSeal FROM GoMast WHERE Gono = '000001'"_s);
            QCOMPARE(ResidentSeal::open(sealed), std::optional<QString>(Whole.toString()));
            QVERIFY(db.scalar(u"SELECT JunoSeal FROM GoMast WHERE Gono = '000002'"_s).isNull());

            // The same number sealed twice differs (a fresh nonce each time).
            QVERIFY(ResidentSeal::seal(Whole.toString()) != ResidentSeal::seal(Whole.toString()));

            // What the input screen reads back, and what every query shows: masked, the sealed column hidden.
            TTable m(db, u"GoMast"_s);
            m.open();
            QVERIFY(m.locate(u"Gono"_s, u"000001"_s));
            QCOMPARE(ResidentSeal::forInput(m, u"Juno"_s).text, Whole.toString());
            TQuery q(db);
            q.setSql(u"SELECT * FROM Gomast"_s);
            q.open();
            QCOMPARE(q.field(u"Juno"_s).asString(), u"800315-1******"_s);
            QVERIFY(q.fieldDef(q.fieldIndex(u"JunoSeal"_s)).hidden);

            // Editing another field leaves the sealed value as it was.
            m.edit();
            m.field(u"Name"_s).setAsString(u"홍길동"_s);
            m.post();
            QCOMPARE(column(db, u"SELECT JunoSeal FROM GoMast WHERE Gono = '000001'"_s), sealed);

            // Cleared: no sealed value stays behind.
            m.edit();
            m.field(u"Juno"_s).setAsString(QString());
            m.post();
            QVERIFY(db.scalar(u"SELECT JunoSeal FROM GoMast WHERE Gono = '000001'"_s).isNull());
            m.edit();
            m.field(u"Juno"_s).setAsString(Whole.toString());
            m.post();

            if (db.isServer()) {
                // No row of the member's table holds the whole number in any column.
                QCOMPARE(db.scalar(u"SELECT count(*) FROM gomast WHERE gomast::text LIKE ?"_s,
                                   {QVariant(u"%"_s + Tail.toString() + u"%"_s)})
                             .toInt(),
                         0);
                return;
            }
            // A backup is a snapshot of the live file.
            db.snapshotTo(folder.file(u"copy.db"_s));
        }
        QVERIFY(!storedBytes(DataPath).contains(Tail.toUtf8()));
        QFile copy(folder.file(u"copy.db"_s));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QVERIFY(!copy.readAll().contains(Tail.toUtf8()));
    }

    void tamperedValueIsUnavailable()
    {
        TestFolder folder;
        start();
        const QString sealed = ResidentSeal::seal(Whole.toString());
        QByteArray raw = QByteArray::fromBase64(sealed.mid(4).toLatin1());
        raw[raw.size() - 2] = char(raw[raw.size() - 2] ^ 1);
        QCOMPARE(ResidentSeal::open(u"$S1$"_s + QString::fromLatin1(raw.toBase64())), std::nullopt);
        QCOMPARE(ResidentSeal::open(u"$S1$abc"_s), std::nullopt);
    }

    void wrongOrMissingKeyShowsUnavailableAndOverwritesNothing_data()
    {
        QTest::addColumn<bool>("removeKey");
        QTest::addColumn<int>("state");
        QTest::newRow("missing") << true << int(ResidentSeal::KeyState::Missing);
        QTest::newRow("another range's") << false << int(ResidentSeal::KeyState::Wrong);
    }
    void wrongOrMissingKeyShowsUnavailableAndOverwritesNothing()
    {
        QFETCH(bool, removeKey);
        QFETCH(int, state);
        TestFolder folder;
        start();
        QString sealed;
        {
            TDatabase db;
            db.open(DataPath);
            addMember(db, u"000001"_s, Whole.toString());
            sealed = column(db, u"SELECT JunoSeal FROM GoMast"_s);
        }
        const QString key = ResidentSeal::keyFile();
        QVERIFY(QFile::remove(key));
        if (!removeKey) {
            QFile other(key);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("DRIVANA-RESIDENT-KEY-1 " + QByteArray(32, 'k').toBase64() + '\n');
        }
        start(); // the start goes on
        QCOMPARE(int(ResidentSeal::state()), state);
        QVERIFY(ResidentSeal::unavailableMessage().contains(QDir::toNativeSeparators(key)));
        QCOMPARE(QFile::exists(key), !removeKey); // no new key made over the lost one

        TDatabase db;
        db.open(DataPath);
        TTable m(db, u"GoMast"_s);
        m.open();
        const ResidentSeal::Shown shown = ResidentSeal::forInput(m, u"Juno"_s);
        QCOMPARE(shown.text, u"800315-1******"_s);
        QVERIFY(!shown.whole);
        QVERIFY(!shown.reason.isEmpty());

        // Other fields still save; a new number is refused and the row stays as it was.
        m.edit();
        m.field(u"Name"_s).setAsString(u"홍길동"_s);
        m.post();
        m.edit();
        m.field(u"Juno"_s).setAsString(u"900101-1234568"_s);
        QVERIFY_THROWS_EXCEPTION(EngineError, m.post());
        m.cancel();
        QCOMPARE(column(db, u"SELECT Name FROM GoMast"_s), u"홍길동"_s);
        QCOMPARE(column(db, u"SELECT Juno FROM GoMast"_s), u"800315-1******"_s);
        QCOMPARE(column(db, u"SELECT JunoSeal FROM GoMast"_s), sealed);
    }

    void oldFolderIsConvertedOnceInOneStep()
    {
        TestFolder folder;
        start();
        // The folder as the previous version left it: no sealed field, whole numbers, no key.
        {
            TDatabase db;
            db.open(DataPath);
            for (const QString& t : {u"GoMast"_s, u"Damdang"_s})
                db.exec(u"ALTER TABLE %1 DROP COLUMN JunoSeal"_s.arg(t));
            for (int i = 1; i <= 3; ++i)
                db.exec(u"INSERT INTO GoMast (Gono, Juno) VALUES (?, ?)"_s,
                        {u"00000%1"_s.arg(i), i == 3 ? QString() : u"80031%1-1357913"_s.arg(i)});
            db.exec(u"INSERT INTO Damdang (DamdangNo, Juno) VALUES ('0001', '7501012357913')"_s);
            QString error;
            const bool file = !db.isServer();
            db.close();
            // A backup of that age still passes the restore's check.
            if (file)
                QVERIFY2(TDatabase::checkFile(QDir(DataPath).filePath(TDatabase::fileName()), &error),
                         qPrintable(error));
        }
        QVERIFY(QFile::remove(ResidentSeal::keyFile()));
        TIniFile(ProgramFolder::drivanaIni()).writeInteger(u"VerInfo"_s, u"Ver"_s, 120);
        QVERIFY(storedBytes(DataPath).contains("1357913"));

        start();
        QCOMPARE(TIniFile(ProgramFolder::drivanaIni()).readInteger(u"VerInfo"_s, u"Ver"_s),
                 SchemaSetup::CurrentVersion);
        QVERIFY(ResidentSeal::ready());
        QStringList sealedAfterFirst;
        {
            TDatabase db;
            db.open(DataPath);
            TTable m(db, u"GoMast"_s);
            m.open();
            QCOMPARE(m.recordCount(), 3);
            for (m.first(); !m.eof(); m.next()) {
                const QString gono = m.field(u"Gono"_s).asString();
                if (gono == u"000003"_s) {
                    QVERIFY(m.field(u"JunoSeal"_s).isNull());
                    continue;
                }
                QCOMPARE(m.field(u"Juno"_s).asString(), u"80031%1-1******"_s.arg(gono.right(1)));
                QCOMPARE(ResidentSeal::forInput(m, u"Juno"_s).text, u"80031%1-1357913"_s.arg(gono.right(1)));
                sealedAfterFirst << m.field(u"JunoSeal"_s).asString();
            }
            TTable d(db, u"Damdang"_s);
            d.open();
            QCOMPARE(d.field(u"Juno"_s).asString(), u"750101-2******"_s);
            QCOMPARE(ResidentSeal::forInput(d, u"Juno"_s).text, u"7501012357913"_s);
        }
        QVERIFY(!storedBytes(DataPath).contains("1357913"));

        // A second start finds nothing left to do.
        start();
        TDatabase db;
        db.open(DataPath);
        QStringList sealedAfterSecond;
        QSqlQuery q(db.connection());
        q.exec(u"SELECT JunoSeal FROM GoMast WHERE JunoSeal IS NOT NULL ORDER BY Gono"_s);
        while (q.next())
            sealedAfterSecond << q.value(0).toString();
        QCOMPARE(sealedAfterSecond, sealedAfterFirst);
    }
};

QTEST_GUILESS_MAIN(TestResidentSeal)
#include "tst_residentseal.moc"

/*
 * Runs Startup::prepareDataFolder in a fresh TestFolder and then checks the result in the database
 * itself: tables, columns and named indexes against Schema::tables(), the single Setup row, and
 * the version stored in Drivana.ini. catalogue() turns the SQLite or server catalogue into ordered
 * text lines, so that two starts can be compared to show that nothing changed. Each test makes its
 * own TestFolder before calling the start-up. Several open a TDatabase inside a block so that
 * connection is closed before the next start runs. Tests that handle a SQLite file directly skip
 * when TestServer is active, and the index-order test runs only there.
 */
#include "AppState.h"
#include "Clock.h"
#include "Database.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "SchemaSetup.h"
#include "Startup.h"
#include "Table.h"
#include "TestFolder.h"

#include "TestServer.h"
#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <QTest>

using namespace Qt::StringLiterals;

// Creation and upgrade of a data folder, checked through the database's own catalogue.
class TestSchemaSetup : public QObject
{
    Q_OBJECT

    static QStringList catalogue(TDatabase& db)
    {
        // Each line has the form kind|table|definition. On the server, columns and indexes come
        // from information_schema and pg_indexes, limited to current_schema(); on SQLite they come
        // from sqlite_master. Both queries are ordered, so two snapshots can be compared line by
        // line.
        QStringList out;
        QSqlQuery q(db.connection());
        if (db.isServer())
            q.exec(u"SELECT 'column', table_name, column_name || ' ' || data_type FROM "
                   u"information_schema.columns "
                   "WHERE table_schema = current_schema() UNION ALL SELECT 'index', tablename, indexdef "
                   "FROM pg_indexes WHERE schemaname = current_schema() ORDER BY 1, 2, 3"_s);
        else
            q.exec(u"SELECT type, name, sql FROM sqlite_master ORDER BY type, name"_s);
        // A failed exec leaves the query with no rows, so the list then comes back empty.
        while (q.next())
            out << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
        return out;
    }

    // Reads Ver from the VerInfo section of Drivana.ini in the program folder, where the tests
    // expect 130 after a successful start.
    static QString iniVersion()
    {
        return TIniFile(ProgramFolder::drivanaIni()).readString(u"VerInfo"_s, u"Ver"_s);
    }

private Q_SLOTS:
    void freshFolderGetsEveryTableIndexAndSettingsRow()
    {
        TestFolder folder;
        // The clock is fixed before the start so that the BackupDate default written into Setup is
        // a known day, which is compared below.
        Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
        const auto r = Startup::prepareDataFolder();
        QVERIFY2(r.ok, qPrintable(r.message));
        // DataPath is the global path the start sets; comparing absolute paths ignores differences
        // in separators and relative forms.
        QCOMPARE(QDir(DataPath).absolutePath(), QDir(folder.dataPath()).absolutePath());
        QCOMPARE(iniVersion(), u"130"_s);

        TDatabase db;
        db.open(DataPath);
        // Every table in Schema::tables() must exist, with the same number of columns as declared
        // fields, in the declared order and compared without case.
        for (const TableDef& t : Schema::tables()) {
            QVERIFY2(db.tableExists(t.name), qPrintable(t.name));
            const QStringList cols = db.columnNames(t.name);
            QCOMPARE(cols.size(), t.fields.size());
            for (int i = 0; i < cols.size(); ++i)
                QCOMPARE(cols[i].toLower(), t.fields[i].name.toLower()); // the server's are in lower case
            const QStringList indexes = db.indexNames(t.name);
            for (const IndexDef& ix : t.indexes) {
                // Indexes with an empty name are not looked up. Named ones are compared by their
                // SQL name in lower case, since indexNames reports lower-case names on both
                // engines, as the Account check further down also expects.
                if (!ix.name.isEmpty())
                    QVERIFY2(indexes.contains(SchemaSetup::indexSqlName(t, ix).toLower()),
                             qPrintable(t.name + u' ' + ix.name));
            }
        }
        // A fresh Setup holds exactly one row of defaults; TitleStr stays null, while BackupPath
        // holds an empty string.
        TTable setup(db, u"Setup"_s);
        setup.open();
        QCOMPARE(setup.recordCount(), 1);
        QCOMPARE(setup.field(u"Reader"_s).asString(), u"KBTYPE"_s);
        QCOMPARE(setup.field(u"Port"_s).asString(), u"NONE"_s);
        QCOMPARE(setup.field(u"ReadStart"_s).asFloat(), 1.0);
        QCOMPARE(setup.field(u"ReadEnd"_s).asFloat(), 5.0);
        QCOMPARE(setup.field(u"BirthChk"_s).asFloat(), 1.0);
        QCOMPARE(setup.field(u"MarryChk"_s).asFloat(), 1.0);
        QCOMPARE(setup.field(u"CashRate"_s).asFloat(), 0.0);
        QCOMPARE(setup.field(u"BackupChk"_s).asFloat(), 0.0);
        QCOMPARE(setup.field(u"BackupDate"_s).asString(), u"2026-12-16"_s);
        QCOMPARE(setup.field(u"Printer"_s).asString(), u"NONE"_s);
        QCOMPARE(setup.field(u"Port2"_s).asString(), u"NONE"_s);
        QCOMPARE(setup.field(u"PrinterUse"_s).asBoolean(), false);
        QVERIFY(setup.field(u"TitleStr"_s).isNull());
        QCOMPARE(setup.field(u"BackupPath"_s).asString(), QString()); // the program folder's own Backup
        // User, UserList and GoMast are given no rows by the start.
        for (const QString& empty : {u"User"_s, u"UserList"_s, u"GoMast"_s}) {
            TTable t(db, empty);
            t.open();
            QCOMPARE(t.recordCount(), 0);
        }
    }

    void secondStartChangesNothing()
    {
        TestFolder folder;
        // The catalogue is taken in its own block so that its connection is closed before the
        // second start.
        QVERIFY(Startup::prepareDataFolder().ok);
        QStringList before;
        {
            TDatabase db;
            db.open(DataPath);
            before = catalogue(db);
        }
        QFile stray(folder.dataPath() + u"/notes.txt"_s); // not the engine's: never touched
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.write("keep");
        stray.close();
        // The second start must leave the catalogue identical, keep a single Setup row rather than
        // adding another, and leave the unrelated file's bytes as written.
        QVERIFY(Startup::prepareDataFolder().ok);
        TDatabase db;
        db.open(DataPath);
        QCOMPARE(catalogue(db), before);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM Setup"_s).toInt(), 1);
        QVERIFY(stray.open(QIODevice::ReadOnly));
        QCOMPARE(stray.readAll(), QByteArray("keep"));
    }

    void version110CashBookIsUpgraded()
    {
        TestFolder folder;
        if (TestServer::active())
            QSKIP("a folder of version 110 is a SQLite file");
        // The data folder is made by hand and filled as an old cash book: Account is keyed by "No"
        // with an index ending in it, and holds rows 7 and 9, whose numbers must survive the
        // upgrade.
        QVERIFY(QDir().mkdir(folder.dataPath()));
        {
            TDatabase db;
            db.open(folder.dataPath());
            db.exec(
                u"CREATE TABLE Account (\"No\" INTEGER PRIMARY KEY AUTOINCREMENT, GDate TEXT, "
                "GaejungCode TEXT, GaejungName TEXT, InOutText TEXT, Inpay REAL, Outpay REAL, Janpay REAL)"_s);
            db.exec(u"CREATE INDEX Account_iGDate ON Account (GDate, \"No\")"_s);
            db.exec(u"INSERT INTO Account (\"No\", GDate, Inpay) VALUES (7, '2020-01-01', 1000), "
                    "(9, '2020-01-02', 2000)"_s);
        }
        QVERIFY(Startup::prepareDataFolder().ok); // no Drivana.ini: version 110
        TDatabase db;
        db.open(DataPath);
        // The upgrade renames No to Num and keeps each row's number and amount. group_concat of
        // Num:Inpay gives 7:1000.0,9:2000.0, with the REAL amounts printed with their decimal.
        QVERIFY(db.columnNames(u"Account"_s).contains(u"Num"_s));
        QVERIFY(!db.columnNames(u"Account"_s).contains(u"No"_s));
        QCOMPARE(db.scalar(u"SELECT group_concat(Num || ':' || Inpay) FROM Account"_s).toString(),
                 u"7:1000.0,9:2000.0"_s);
        // The index keeps its name, shown in lower case by indexNames, while its stored SQL in
        // sqlite_master now refers to "Num".
        QVERIFY(db.indexNames(u"Account"_s).contains(u"account_igdate"_s));
        QVERIFY(db.scalar(u"SELECT sql FROM sqlite_master WHERE name='Account_iGDate'"_s)
                    .toString()
                    .contains(u"\"Num\""_s));
        // A folder that had no version file ends at 130, the same as a new one.
        QCOMPARE(iniVersion(), u"130"_s);
        TTable account(db, u"Account"_s); // the component reads it under the new name
        account.open();
        QCOMPARE(account.recordCount(), 2);
        QCOMPARE(account.field(u"Num"_s).asInteger(), 7);
    }

    void missingVersionWithCurrentCashBookChangesNothing()
    {
        TestFolder folder;
        QVERIFY(Startup::prepareDataFolder().ok);
        // Removing Drivana.ini makes the folder read as version 110, but its Account already has
        // the current shape, so the next start must leave the catalogue unchanged.
        QFile::remove(ProgramFolder::drivanaIni());
        QStringList before;
        {
            TDatabase db;
            db.open(DataPath);
            before = catalogue(db);
        }
        QVERIFY(Startup::prepareDataFolder().ok);
        TDatabase db;
        db.open(DataPath);
        QCOMPARE(catalogue(db), before);
    }

    void lostIndexesAreMadeAgainRowsKept()
    {
        TestFolder folder;
        QVERIFY(Startup::prepareDataFolder().ok);
        {
            TDatabase db;
            db.open(DataPath);
            // One GoMast row is added, both GoMast indexes are dropped and Setup is emptied, to
            // see what the next start repairs and what it keeps.
            db.exec(u"INSERT INTO GoMast (Gono, Name) VALUES ('0001', 'A')"_s);
            db.exec(u"DROP INDEX GoMast_IName"_s);
            db.exec(u"DROP INDEX GoMast_IGono"_s);
            db.exec(u"DELETE FROM Setup"_s); // an empty Setup stays empty
        }
        QVERIFY(Startup::prepareDataFolder().ok);
        TDatabase db;
        db.open(DataPath);
        // Both indexes come back, listed in lower case and in name order, while the row stays and
        // Setup is not refilled with its default row.
        QCOMPARE(db.indexNames(u"GoMast"_s), (QStringList{u"gomast_igono"_s, u"gomast_iname"_s}));
        QCOMPARE(db.scalar(u"SELECT count(*) FROM GoMast"_s).toInt(), 1);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM Setup"_s).toInt(), 0);
    }

    // On the server a secondary index ends in the row number, as SQLite's do by themselves, so that a
    // member's visits newest first are read in the index's order; a database made before that has its
    // indexes made again at the next start, rows kept.
    void serverIndexesEndInTheRowNumber()
    {
        if (!TestServer::active())
            QSKIP("SQLite's indexes end in the row number by themselves");
        TestFolder folder;
        QVERIFY(Startup::prepareDataFolder().ok);
        // Looks up the last key column of an index in pg_index. indkey is indexed from zero, so
        // indnkeyatts - 1 is the final key column, and attname comes back in the lower case the
        // server stores.
        const auto lastColumn = [](TDatabase& db, const QString& index) {
            return db
                .scalar(u"SELECT a.attname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                        u"JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = "
                        u"x.indkey[x.indnkeyatts - 1] "
                        u"WHERE i.relname = ?"_s,
                        {index})
                .toString();
        };
        {
            TDatabase db;
            db.open(DataPath);
            // A newly made index ends in no. Dropping it and making it again on gono and indate
            // alone gives the shape of a database made before that rule.
            QCOMPARE(lastColumn(db, u"visit_igono_indate"_s), u"no"_s);
            db.exec(u"INSERT INTO Visit (Gono, InDate) VALUES ('0001', '2024-05-01')"_s);
            db.exec(u"DROP INDEX visit_igono_indate"_s);
            db.exec(u"CREATE INDEX visit_igono_indate ON visit (gono, indate)"_s);
        }
        QVERIFY(Startup::prepareDataFolder().ok);
        TDatabase db;
        db.open(DataPath);
        // After the next start the index ends in no again, and the visit row is still there.
        QCOMPARE(lastColumn(db, u"visit_igono_indate"_s), u"no"_s);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM Visit"_s).toInt(), 1);
        // The history's own read takes the index's order: no sort of the member's visits.
        db.exec(u"SET enable_seqscan = off"_s);
        db.exec(u"SET enable_bitmapscan = off"_s);
        QSqlQuery plan(db.connection());
        QVERIFY(plan.exec(
            u"EXPLAIN SELECT no FROM visit WHERE gono = '0001' ORDER BY gono DESC, indate DESC, no DESC"_s));
        QStringList lines;
        while (plan.next())
            lines << plan.value(0).toString();
        QVERIFY2(!lines.join(u'\n').contains(u"Sort"_s), qPrintable(lines.join(u'\n')));
    }

    // Rows brought in with their row numbers (an import, a restore): the next new row comes after them.
    void newRowsFollowRowsWrittenWithTheirNumbers()
    {
        TestFolder folder;
        QVERIFY(Startup::prepareDataFolder().ok);
        {
            TDatabase db;
            db.open(DataPath);
            // A row is written with Num 50 directly in SQL, as an import would do it, without
            // going through TTable.
            db.exec(u"INSERT INTO Account (Num, GDate, Inpay) VALUES (50, '2024-01-01', 1000)"_s);
        }
        QVERIFY(Startup::prepareDataFolder().ok);
        TDatabase db;
        db.open(DataPath);
        TTable account(db, u"Account"_s);
        account.open();
        account.append();
        account.field(u"GDate"_s).setAsString(u"2024-01-02"_s);
        account.post();
        // The appended row must get 51, the number right after the 50 written by hand.
        QCOMPARE(account.postedKey(), 51);
    }

    // A database file apart from the live one (a restore's staged copy) passes only when it is sound and
    // carries every table and field the data module opens.
    void checkFile_data()
    {
        QTest::addColumn<QString>("file");   // "program": made by the start-up steps; or the bytes below
        QTest::addColumn<QString>("change"); // SQL run on the program's database first
        QTest::addColumn<QString>("reason"); // empty: passes
        QTest::newRow("program's own") << u"program"_s << QString() << QString();
        QTest::newRow("extra table and field")
            << u"program"_s << u"CREATE TABLE Later (a); ALTER TABLE GoMast ADD COLUMN Later"_s << QString();
        QTest::newRow("table missing")
            << u"program"_s << u"DROP TABLE Visit"_s << u"테이블이 없습니다 : Visit"_s;
        QTest::newRow("field missing") << u"program"_s << u"ALTER TABLE Setup DROP COLUMN BackupPath"_s
                                       << u"필드가 없습니다 : Setup.BackupPath"_s;
        // A database holding none of the program's tables fails with a message that names Account,
        // and so does an empty file.
        QTest::newRow("another program's") << u"foreign"_s << QString() << u"테이블이 없습니다 : Account"_s;
        QTest::newRow("empty file") << u"empty"_s << QString() << u"테이블이 없습니다 : Account"_s;
        // The reason is matched as a substring of the error, so these rows only need a fragment of
        // the engine's message.
        QTest::newRow("not a database") << u"junk"_s << QString() << u"not a database"_s;
        QTest::newRow("damaged") << u"damaged"_s << QString() << u"*** in database main ***"_s;
    }
    void checkFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, change);
        QFETCH(QString, reason);
        TestFolder folder;
        if (TestServer::active())
            QSKIP("a file apart from the live database is a SQLite file");
        QVERIFY(Startup::prepareDataFolder().ok);
        // path is the live SQLite file itself, which is altered and then checked in place.
        const QString path = QDir(DataPath).filePath(TDatabase::fileName());
        {
            TDatabase db;
            db.open(DataPath);
            for (const QString& sql : change.split(u"; "_s, Qt::SkipEmptyParts))
                db.exec(sql);
            db.exec(u"PRAGMA journal_mode=DELETE"_s); // one file, to damage or to replace
        }
        // Writes bytes at offset at. With truncate the file is emptied first; otherwise the rest
        // of the file stays as it was. A failing QVERIFY inside the lambda returns only from the
        // lambda.
        auto overwrite = [&](const QByteArray& bytes, qint64 at, bool truncate) {
            QFile f(path);
            QVERIFY(f.open(truncate ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::ReadWrite));
            QVERIFY(f.seek(at));
            QCOMPARE(f.write(bytes), bytes.size());
        };
        if (file == u"foreign"_s) {
            // The live file is deleted, and opening the folder again makes a new database that
            // holds only the table Other.
            QVERIFY(QFile::remove(path));
            TDatabase other;
            other.open(DataPath);
            other.exec(u"CREATE TABLE Other (a)"_s);
        } else if (file == u"empty"_s) {
            overwrite({}, 0, true);
        } else if (file == u"junk"_s) {
            // 17 bytes repeated 300 times give 5100 bytes of text with no database header.
            overwrite(QByteArray("no database here ").repeated(300), 0, true);
        } else if (file == u"damaged"_s) {
            // The pages after the first, where the tables' b-trees begin.
            overwrite(QByteArray(16384, '\x5a'), 4096, false);
        }

        QString error;
        // The check must pass exactly when no reason is expected, and the error must contain the
        // reason. An empty reason is contained in any error text, including an empty one.
        const bool ok = TDatabase::checkFile(path, &error);
        QCOMPARE(ok, reason.isEmpty());
        QVERIFY2(error.contains(reason), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestSchemaSetup)
#include "tst_schema_setup.moc"

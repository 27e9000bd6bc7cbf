/*
 * Checks the old-data import in two steps. stage() reads the old Paradox tables and settings into
 * a staging area and builds a per-table report. place(), given the data module's hooks, makes an
 * Auto_ safety archive and then puts the staged data in place. The tests follow the fixture's rows
 * field by field and check the report's counts and its saved text. They also show that an engine
 * error, a cancel or a full disk leaves the database, Drivana.ini, the photos and the Backup
 * folder untouched, and that no .Data-import-* folder is left behind.
 */
#include "AppState.h"
#include "DataSafetyHooks.h"
#include "Database.h"
#include "DiskFull.h"
#include "EngineError.h"
#include "IniFile.h"
#include "OldDataImport.h"
#include "OldFolderFixture.h"
#include "PasswordHash.h"
#include "ProgramFolder.h"
#include "Query.h"
#include "ResidentSeal.h"
#include "SchemaSetup.h"
#include "TestDataModule.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every row of a statement, its values joined with "|" (empty for NULL).
QStringList rows(TDatabase& db, const QString& sql)
{
    TQuery q(db);
    q.setSql(sql);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList values;
        // For example, a row of 1, NULL and x becomes "1||x".
        for (int i = 0; i < q.fieldCount(); ++i)
            values << q.field(i).asString();
        out << values.join(u'|');
    }
    return out;
}

// The name is matched without regard to case, so "GoMast" finds the Gomast entry; the function
// returns nullptr when no table matches.
const TableImport* tableIn(const ImportReport& report, const QString& name)
{
    for (const TableImport& t : report.tables)
        if (t.table.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Hidden entries are included; an empty list means staging cleaned up after itself.
QStringList stagingLeftovers(const QString& programFolder)
{
    return QDir(programFolder).entryList({u".Data-import-*"_s}, QDir::AllEntries | QDir::Hidden);
}

} // namespace

class TestOldDataImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The old folder comes in whole: every field by name into its type, row numbers as they were, CP949
    // text and memos, dates as text, passwords as hashes, the settings files converted, the photos copied.
    void importsEveryTableFieldByField()
    {
        TestDataModule t;
        QTemporaryDir old;
        QVERIFY(OldFolderFixture::writeOldFolder(old.path()));

        OldDataImport import(old.path(), DataPath, ProgramFolder::path());
        // Only a Staged outcome lets place() go on; the report stays owned by the import object.
        const ImportReport& report = import.stage();
        QCOMPARE(report.outcome, ImportReport::Outcome::Staged);
        const OldDataImport::Placed placed = import.place(DataSafetyHooks::ImportHooksFor(*t.dm));
        QVERIFY2(placed.ok, qPrintable(placed.message));
        QVERIFY(placed.message.isEmpty());
        QVERIFY(QFileInfo(placed.safetyArchive).fileName().startsWith(u"Auto_"_s));
        QVERIFY(QFileInfo::exists(placed.safetyArchive));
        // A successful place also removes its staging folder.
        QVERIFY(stagingLeftovers(t.folder.path()).isEmpty());

        TDatabase& db = t.dm->Database;
        // Each of these syllables takes 2 bytes in CP949, so the 11 syllables of LongName are 22
        // bytes, and a cut at 20 bytes keeps the first 10.
        const QString cutName = Cp949::cut(OldFolderFixture::LongName, 20);
        QCOMPARE(cutName, u"가나다라마바사아자차"_s);
        // Juno is masked after its eighth character, Incount 12.0 comes back as 12, the impossible
        // date 1980-02-30 is kept as text, and member 5's NULL RacaNo1 is empty. The repeated No 2
        // row is absent.
        QCOMPARE(
            rows(db,
                 u"SELECT No, Gono, Name, Juno, BirthDay, Incount, RacaNo1, Memo FROM Gomast ORDER BY No"_s),
            QStringList({u"1|00001|홍길동|800315-1******|1980-03-15|12|3|"_s + OldFolderFixture::LongMemo,
                         u"2|00002|"_s + cutName + u"||1975-01-02|0|0|짧은 메모"_s,
                         u"5|00005|김철수||1980-02-30|1.5||"_s}));
        // The old program kept the resident number whole; here it is sealed before the desk reads the folder.
        const QStringList sealed = rows(db, u"SELECT JunoSeal FROM Gomast WHERE No = 1"_s);
        QCOMPARE(sealed.size(), 1);
        // The seal opens to the resident number exactly as the old table held it.
        QCOMPARE(ResidentSeal::open(sealed.first()), std::optional<QString>(u"800315-1234567"_s));
        QCOMPARE(rows(db, u"SELECT No, Gono, Name, InDate, InTime, InWeek FROM Visit ORDER BY No"_s),
                 QStringList({u"10|00001|홍길동|2023-05-01|09:10:11|월"_s,
                              u"11|00001|홍길동|2023-05-02|10:00:00|화"_s,
                              u"12|00005|김철수|2023-05-03|11:30:00|수"_s}));
        // Of the two Temp rows with the same Gdate, only the first (1000) is kept.
        QCOMPARE(rows(db, u"SELECT Gdate, IpjangPay FROM Temp"_s), QStringList({u"2023-05-01|1000"_s}));
        QCOMPARE(rows(db, u"SELECT count(*) FROM Setup"_s), QStringList({u"1"_s})); // no old one: the default

        // Operators keep their order and level, but each plain password is replaced by a hash that
        // still matches it.
        const QStringList users = rows(db, u"SELECT dName, Passwd, Level FROM UserList ORDER BY Num"_s);
        QCOMPARE(users.size(), 2);
        const QStringList master = users.at(0).split(u'|');
        const QStringList clerk = users.at(1).split(u'|');
        QCOMPARE(master.at(0), u"마스터"_s);
        QVERIFY(PasswordHash::isHash(master.at(1)));
        QVERIFY(PasswordHash::matches(master.at(1), u"1234"_s));
        QVERIFY(PasswordHash::isHash(clerk.at(1)));
        QVERIFY(PasswordHash::matches(clerk.at(1), u"비번99"_s));
        QCOMPARE(clerk.at(2), u"기능제한"_s);

        // A table the component reads at once, where the desk will.
        t.dm->DbGomast->last();
        QCOMPARE(t.dm->DbGomast->field(u"Gono"_s).asString(), u"00005"_s);

        // The section name, read back in Korean, shows the CP949 settings were converted. Ver is
        // rewritten to the current schema version while the other keys keep their old values.
        TIniFile ini(ProgramFolder::drivanaIni());
        QCOMPARE(ini.readString(u"A회원명단"_s, u"Width"_s), u"120"_s);
        QCOMPARE(ini.readString(u"SMTP"_s, u"Host"_s), u"127.0.0.1"_s);
        QCOMPARE(ini.readInteger(u"VerInfo"_s, u"Ver"_s), SchemaSetup::CurrentVersion);
        TIniFile saleInfo(ProgramFolder::file(u"SaleInfo.ini"_s));
        QCOMPARE(saleInfo.readString(u"SalesInfo"_s, u"Name"_s), u"우리 골프"_s);
        // The photo is copied byte for byte into the program folder.
        QFile photo(ProgramFolder::file(u"pic/00001.jpg"_s));
        QVERIFY(photo.open(QIODevice::ReadOnly));
        QCOMPARE(photo.readAll(), QByteArray("jpeg"));
    }

    // What cannot come over exactly is counted per table with its reason, and the report is saved.
    void reportsWhatCouldNotComeOverExactly()
    {
        TestDataModule t;
        QTemporaryDir old;
        QVERIFY(OldFolderFixture::writeOldFolder(old.path()));
        // Here the Data folder itself is given rather than its parent, and staging still succeeds.
        OldDataImport import(QDir(old.path()).filePath(u"Data"_s), DataPath, ProgramFolder::path());
        const ImportReport& report = import.stage();
        QCOMPARE(report.outcome, ImportReport::Outcome::Staged);

        const TableImport* gomast = tableIn(report, u"GoMast"_s);
        QVERIFY(gomast);
        // The truncated Name and the non-date BirthDay count as changed, not refused, so only the
        // duplicate key lowers imported below read.
        QCOMPARE(gomast->read, 4);
        QCOMPARE(gomast->imported, 3);
        QCOMPARE(gomast->refused, (QMap<QString, int>{{u"중복된 키 (No)"_s, 1}}));
        QCOMPARE(gomast->changed,
                 (QMap<QString, int>{{u"잘림: Name"_s, 1}, {u"날짜가 아닌 값: BirthDay"_s, 1}}));
        // Details give the row's place in the old file: the repeated No 2 is the fourth row.
        QVERIFY2(gomast->details.join(u'\n').contains(u"4행: 중복된 키 No = 2"_s),
                 qPrintable(gomast->details.join(u'\n')));

        // An empty table still counts as Imported, with read 0.
        const TableImport* registry = tableIn(report, u"Registry"_s);
        QCOMPARE(registry->state, TableImport::State::Imported);
        QCOMPARE(registry->read, 0);
        // Inout3 is never written by the fixture, so it is Missing; Inout.DB is 2048 'z' bytes, so
        // it is Unreadable.
        QCOMPARE(tableIn(report, u"Inout3"_s)->state, TableImport::State::Missing);
        const TableImport* inout = tableIn(report, u"Inout"_s);
        QCOMPARE(inout->state, TableImport::State::Unreadable);
        QVERIFY2(inout->error.startsWith(u"Paradox 테이블이 아니거나 손상된 파일입니다."_s),
                 qPrintable(inout->error));
        // The one unreadable table is enough to set hasUnreadable.
        QVERIFY(report.hasUnreadable());
        QCOMPARE(tableIn(report, u"Temp"_s)->refused, (QMap<QString, int>{{u"중복된 키 (Gdate)"_s, 1}}));

        QVERIFY(!import.reportFile().isEmpty());
        // The report is saved in the folder that holds the data folder, as UTF-8 text.
        QCOMPARE(QFileInfo(import.reportFile()).absolutePath(), QFileInfo(DataPath).absolutePath());
        QFile saved(import.reportFile());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        // Each line is tab-separated: table, file, rows read, imported and refused, followed by a
        // note on the state.
        QVERIFY2(text.contains(u"GoMast\tGomast.DB\t4\t3\t1"_s), qPrintable(text));
        QVERIFY2(text.contains(u"(파일 없음)"_s), qPrintable(text));
        QVERIFY2(
            text.contains(
                u"Inout\tInout.DB\t0\t0\t0\t(읽을 수 없음: Paradox 테이블이 아니거나 손상된 파일입니다."_s),
            qPrintable(text));
        QVERIFY2(text.contains(u"잘림: Name : 1건"_s), qPrintable(text));
    }

    // An engine failure or a cancel half-way leaves the data folder, the settings and the folder beside it
    // as they were, and nothing can be put in place.
    void stopHalfWayLeavesTheTargetAsItWas_data()
    {
        // One row throws from the progress callback and the other cancels, both once Visit is
        // reached.
        QTest::addColumn<bool>("cancel");
        QTest::newRow("engine failure") << false;
        QTest::newRow("cancel") << true;
    }
    void stopHalfWayLeavesTheTargetAsItWas()
    {
        QFETCH(bool, cancel);
        TestDataModule t;
        TTable& members = *t.dm->DbGomast;
        members.append();
        members.field(u"Gono"_s).setAsString(u"77777"_s);
        members.field(u"Name"_s).setAsString(u"지금회원"_s);
        members.post();
        // The settings file is snapshotted as bytes, or as empty if it cannot be read, so the
        // comparison after the stop is exact.
        const QByteArray iniBefore = [] {
            QFile f(ProgramFolder::drivanaIni());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QTemporaryDir old;
        QVERIFY(OldFolderFixture::writeOldFolder(old.path()));

        OldDataImport import(old.path(), DataPath, ProgramFolder::path());
        bool reachedVisits = false;
        import.setProgress([&](const QString& table, qint64, qint64) {
            if (table == u"Visit"_s) {
                reachedVisits = true;
        if (!cancel)
            throw EngineError(u"디스크 오류"_s);
    }
        });
        import.setCancelled([&] { return cancel && reachedVisits;
        });
        const ImportReport& report = import.stage();
        QVERIFY(reachedVisits);
        if (cancel) {
            QCOMPARE(report.outcome, ImportReport::Outcome::Cancelled);
        } else {
            QCOMPARE(report.outcome, ImportReport::Outcome::Failed);
            QCOMPARE(report.error, u"디스크 오류"_s);
        }
        // Staging is cleaned up even after a throw or a cancel.
        QVERIFY(stagingLeftovers(t.folder.path()).isEmpty());
        // place() refuses when stage() did not end Staged.
        QVERIFY(!import.place(DataSafetyHooks::ImportHooksFor(*t.dm)).ok);

        // The member added before the import is the only row, and unchanged.
        QCOMPARE(rows(t.dm->Database, u"SELECT Gono, Name FROM Gomast"_s),
                 QStringList({u"77777|지금회원"_s}));
        QFile ini(ProgramFolder::drivanaIni());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), iniBefore);
        // Neither the photo nor an Auto_ safety archive was written.
        QVERIFY(!QFileInfo::exists(ProgramFolder::file(u"pic/00001.jpg"_s)));
        QVERIFY(QDir(ProgramFolder::file(u"Backup"_s)).entryList({u"Auto_*"_s}).isEmpty());
        }

        // A full disk while the old tables are read in, or while the safety archive is made before they
        // are put in place: a Korean message, the data folder and the settings as they were, nothing
        // staged left behind; with room the same import goes through.
        void diskFullLeavesTheTargetAsItWas_data()
        {
            QTest::addColumn<bool>("whilePlacing");
            QTest::newRow("reading in") << false;
            QTest::newRow("putting in place") << true;
        }
        void diskFullLeavesTheTargetAsItWas()
        {
            QFETCH(bool, whilePlacing);
            TestDataModule t;
            // The existing member is inserted with SQL here instead of through the table object.
            t.dm->Database.exec(u"INSERT INTO GoMast (Gono, Name) VALUES ('77777', '지금회원')"_s);
            QTemporaryDir old;
            QVERIFY(OldFolderFixture::writeOldFolder(old.path()));
            const QByteArray iniBefore = [] {
                QFile f(ProgramFolder::drivanaIni());
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }();

            OldDataImport import(old.path(), DataPath, ProgramFolder::path());
            QString message;
            // Staging is done with room, so only the safety archive and the placing meet the full
            // disk.
            if (whilePlacing) {
                QCOMPARE(import.stage().outcome, ImportReport::Outcome::Staged);
                // DiskFull lasts for its scope; isSet confirms that writes are now failing.
                DiskFull full;
                QVERIFY(full.isSet());
                const OldDataImport::Placed placed = import.place(DataSafetyHooks::ImportHooksFor(*t.dm));
                QVERIFY(!placed.ok);
                message = placed.message;
            } else {
                {
                    DiskFull full;
                    QVERIFY(full.isSet());
                    QCOMPARE(import.stage().outcome, ImportReport::Outcome::Failed);
                }
                // A failed stage puts its message in the report instead of in a Placed result.
                message = import.report().error;
                QVERIFY(stagingLeftovers(t.folder.path()).isEmpty());
            }
            QVERIFY2(message.contains(u"디스크에 쓰지 못해 저장하지 않았습니다."_s), qPrintable(message));
            // The failure does not close the database.
            QVERIFY(t.dm->Database.isOpen());
            QCOMPARE(rows(t.dm->Database, u"SELECT Gono, Name FROM Gomast"_s),
                     QStringList({u"77777|지금회원"_s}));
            QFile ini(ProgramFolder::drivanaIni());
            QVERIFY(ini.open(QIODevice::ReadOnly));
            QCOMPARE(ini.readAll(), iniBefore);
            QVERIFY(QDir(ProgramFolder::file(u"Backup"_s)).entryList({u"Auto_*"_s}).isEmpty());

            // A fresh import with room succeeds, so the failed attempt left nothing that blocks a
            // later one.
            OldDataImport again(old.path(), DataPath, ProgramFolder::path());
            QCOMPARE(again.stage().outcome, ImportReport::Outcome::Staged);
            const OldDataImport::Placed placed = again.place(DataSafetyHooks::ImportHooksFor(*t.dm));
            QVERIFY2(placed.ok, qPrintable(placed.message));
            QVERIFY(rows(t.dm->Database, u"SELECT Gono FROM Gomast"_s).contains(u"00001"_s));
        }

        void refusesAFolderWithoutTables()
        {
            TestDataModule t;
            QTemporaryDir empty;
            // The empty folder holds no .DB files, so staging fails with a message naming tables.
            OldDataImport import(empty.path(), DataPath, ProgramFolder::path());
            QCOMPARE(import.stage().outcome, ImportReport::Outcome::Failed);
            QVERIFY(import.report().error.contains(u"테이블"_s));
            // locate finds no tables in the folder either.
            QVERIFY(OldDataImport::locate(empty.path()).tables.isEmpty());
        }
        }
        ;

        // The main runs without widgets, since these tests show no screen.
        QTEST_GUILESS_MAIN(TestOldDataImport)
#include "tst_olddataimport.moc"

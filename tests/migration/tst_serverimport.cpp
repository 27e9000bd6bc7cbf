#include "AppState.h"
#include "DataSafetyHooks.h"
#include "Database.h"
#include "OldDataImport.h"
#include "OldFolderFixture.h"
#include "ProgramFolder.h"
#include "ServerBackup.h"
#include "TestDataModule.h"
#include "TestServer.h"
#include "ZipReader.h"

#include <QDir>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// An older installation imported on a desk whose tables are on the server: the rows go into the server's
// tables whole, after a safety archive of the server's data, and never from under another desk at work.
class TestServerImport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDataModule> data;
    TDatabase* db = nullptr;

    QString joined(const QString& sql) { return db->scalar(sql).toString(); }
    OldDataImport::Placed importOldFolder()
    {
        QTemporaryDir old;
        if (!OldFolderFixture::writeOldFolder(old.path())) {
            qWarning("the old folder could not be written");
            return {};
        }
        OldDataImport import(old.path(), DataPath, ProgramFolder::path());
        if (const ImportReport& report = import.stage(); report.outcome != ImportReport::Outcome::Staged) {
            qWarning("%s", qPrintable(report.text()));
            return {};
        }
        return import.place(DataSafetyHooks::ImportHooksFor(*data->dm));
    }

private Q_SLOTS:
    void init()
    {
        if (!TestServer::active())
            QSKIP("the tables are on a server");
        data = std::make_unique<TestDataModule>();
        db = &data->dm->Database;
        db->exec(u"INSERT INTO GoMast (No, Gono, Name) VALUES (?, ?, ?)"_s, {40, u"99999"_s, u"지금회원"_s});
        db->exec(
            u"INSERT INTO AuditLog (ADate, Operator, Action) VALUES ('2024-01-01', '마스터', '로그인')"_s);
    }
    void cleanup()
    {
        db = nullptr;
        data.reset();
    }

    void rowsGoIntoTheServersTables()
    {
        const OldDataImport::Placed placed = importOldFolder();
        QVERIFY2(placed.ok, qPrintable(placed.message));
        QCOMPARE(
            joined(u"SELECT string_agg(No || ':' || Gono || ':' || Name, ',' ORDER BY No) FROM GoMast"_s),
            u"1:00001:홍길동,2:00002:가나다라마바사아자차,5:00005:김철수"_s);
        QCOMPARE(joined(u"SELECT string_agg(No || ':' || InTime, ',' ORDER BY No) FROM Visit"_s),
                 u"10:09:10:11,11:10:00:00,12:11:30:00"_s);
        QCOMPARE(db->scalar(u"SELECT count(*) FROM UserList"_s).toInt(), 2);
        // The server's trail is kept; nothing was put in the data folder.
        QCOMPARE(db->scalar(u"SELECT count(*) FROM AuditLog WHERE Action = '로그인'"_s).toInt(), 1);
        QVERIFY(!QFileInfo::exists(QDir(DataPath).filePath(TDatabase::fileName())));
        // New rows are numbered after the imported ones.
        db->exec(u"INSERT INTO Visit (Gono, Name) VALUES ('00001', '홍길동')"_s);
        QCOMPARE(db->scalar(u"SELECT max(No) FROM Visit"_s).toInt(), 13);
        // The desk shows the imported rows at once.
        data->dm->DbGomast->last();
        QCOMPARE(data->dm->DbGomast->field(u"Gono"_s).asString(), u"00005"_s);
        // The safety archive holds the server's data as it was.
        ZipReader archive;
        QVERIFY(archive.open(placed.safetyArchive));
        QStringList names;
        for (const ZipReader::Entry& e : archive.entries())
            names << e.name;
        QVERIFY2(names.contains(ServerBackup::entryName()), qPrintable(names.join(u',')));
    }

    void refusedWhileAnotherDeskIsConnected()
    {
        {
            QSqlDatabase other = QSqlDatabase::cloneDatabase(db->connection(), u"other"_s);
            QVERIFY(other.open());
            const OldDataImport::Placed placed = importOldFolder();
            QVERIFY(!placed.ok);
            QVERIFY2(placed.message.contains(u"다른 자리 1곳"_s), qPrintable(placed.message));
            QVERIFY(placed.safetyArchive.isEmpty());
        }
        QSqlDatabase::removeDatabase(u"other"_s);
        QCOMPARE(joined(u"SELECT string_agg(Gono, ',') FROM GoMast"_s), u"99999"_s);
    }
};

QTEST_GUILESS_MAIN(TestServerImport)
#include "tst_serverimport.moc"

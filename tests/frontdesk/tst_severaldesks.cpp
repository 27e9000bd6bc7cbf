#include "AppState.h"
#include "CashBook.h"
#include "CheckIn.h"
#include "Dm.h"
#include "EngineError.h"
#include "ProgramFolder.h"
#include "Startup.h"
#include "Table.h"
#include "TestDataModule.h"
#include "TestServer.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int CheckInsPerDesk = 5000;
constexpr int EntriesPerDesk = 150;
const QStringList Members = {u"000001"_s, u"000002"_s};

// The second desk: this test's executable run again on the same program folder, doing one job.
int otherDesk(const QString& folder, const QString& job)
{
    ProgramFolder::setPath(folder);
    if (!Startup::prepareDataFolder().ok)
        return 2;
    TDm dm;
    try {
        if (job == u"checkins"_s) {
            dm.DbGomast->setIndexName(u"IGono"_s);
            for (int i = 0; i < CheckInsPerDesk; ++i) {
                if (!dm.DbGomast->findKey({Members[i % 2]}) || !CheckIn::coupon(dm).accepted)
                    return 3;
            }
        } else if (job == u"cashbook"_s) {
            for (int i = 0; i < EntriesPerDesk; ++i) {
                dm.DbAccount->append();
                dm.DbAccount->field(u"GDate"_s).setAsString(u"2024-05-%1"_s.arg(1 + i % 28, 2, 10, QChar(u'0')));
                dm.DbAccount->field(u"GaejungCode"_s).setAsString(u"0001"_s);
                dm.DbAccount->field(u"Inpay"_s).setAsFloat(1000 + i);
                dm.DbAccount->field(u"Outpay"_s).setAsFloat(i % 3 == 0 ? 300 : 0);
                CashBook::postEntry(dm);
            }
        } else if (job == u"visit"_s) {
            dm.DbGomast->setIndexName(u"IGono"_s);
            if (!dm.DbGomast->findKey({Members[0]}) || !CheckIn::coupon(dm).accepted)
                return 3;
        }
    } catch (const EngineError& e) {
        qWarning("%s", e.what());
        return 4;
    }
    return 0;
}

} // namespace

// Several desks on one server: what each writes counts, and each sees what the others wrote.
class TestSeveralDesks : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDataModule> data;
    TDm* dm = nullptr;

    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        return dm->Database.scalar(sql, values);
    }

    // Starts the other desks on `job`; each must end well.
    void runDesks(const QString& job, int desks)
    {
        std::vector<std::unique_ptr<QProcess>> children;
        for (int i = 0; i < desks; ++i) {
            auto child = std::make_unique<QProcess>();
            child->setProcessChannelMode(QProcess::ForwardedChannels);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(u"DRIVANA_OTHER_DESK"_s, data->folder.path());
            env.insert(u"DRIVANA_OTHER_DESK_JOB"_s, job);
            child->setProcessEnvironment(env);
            child->start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child->waitForStarted());
            children.push_back(std::move(child));
        }
        for (auto& child : children) {
            QVERIFY(child->waitForFinished(800'000));
            QCOMPARE(child->exitStatus(), QProcess::NormalExit);
            QCOMPARE(child->exitCode(), 0);
        }
    }

private Q_SLOTS:
    void init()
    {
        if (!TestServer::active())
            QSKIP("several desks share a server");
        data = std::make_unique<TestDataModule>(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
        dm = data->dm.get();
        // Coupon members with uses enough for every check-in, and several visits a day allowed.
        for (const QString& gono : Members)
            dm->Database.exec(u"INSERT INTO GoMast (Gono, Name, Gubun, Jancount, Incount) "
                              "VALUES (?, ?, '쿠폰회원', 100000, 0)"_s,
                              {gono, QString(u"회원"_s + gono)});
        dm->Database.exec(u"UPDATE Setup SET PrinterUse = ?"_s, {true});
        dm->closeAll();
        dm->openAll();
    }
    void cleanup()
    {
        dm = nullptr;
        data.reset();
    }

    // Two desks check the same two members in at once: every visit and every count is there.
    void checkInsOfTwoDesksAllCount()
    {
        runDesks(u"checkins"_s, 2);
        for (const QString& gono : Members) {
            QCOMPARE(scalar(u"SELECT count(*) FROM Visit WHERE Gono = ?"_s, {gono}).toInt(), CheckInsPerDesk);
            QCOMPARE(scalar(u"SELECT Incount FROM GoMast WHERE Gono = ?"_s, {gono}).toDouble(),
                     double(CheckInsPerDesk));
            QCOMPARE(scalar(u"SELECT Jancount FROM GoMast WHERE Gono = ?"_s, {gono}).toDouble(),
                     100000.0 - CheckInsPerDesk);
        }
    }

    // Two desks book the same cash book at once: every balance is the one before it plus the entry.
    void twoDesksBookOneCashBook()
    {
        runDesks(u"cashbook"_s, 2);
        QCOMPARE(scalar(u"SELECT count(*) FROM Account"_s).toInt(), 2 * EntriesPerDesk);
        QCOMPARE(
            scalar(u"SELECT count(*) FROM (SELECT Janpay, sum(Inpay - Outpay) OVER (ORDER BY GDate, Num) "
                   "AS Running FROM Account) AS b WHERE Janpay <> Running"_s)
                .toInt(),
            0);
    }

    // A visit checked in on the other desk shows here without a refresh, and this desk keeps its place.
    void aVisitOnTheOtherDeskShowsHere()
    {
        dm->DbGomast->setIndexName(u"IGono"_s);
        QVERIFY(dm->DbGomast->findKey({Members[0]}));
        QCOMPARE(dm->DbVisit->recordCount(), 0);
        runDesks(u"visit"_s, 1);
        QTRY_COMPARE_WITH_TIMEOUT(dm->DbVisit->recordCount(), 1, 10000);
        QTRY_COMPARE(dm->DbGomast->field(u"Incount"_s).asFloat(), 1.0);
        QCOMPARE(dm->DbGomast->field(u"Gono"_s).asString(), Members[0]);
    }

    // An edit in progress is left alone while the other desk's change arrives; its save is then refused
    // and the row shows the other desk's values.
    void theSecondSaveOfOneMemberIsTold()
    {
        TTable& mine = *dm->DbGomast;
        mine.setIndexName(u"IGono"_s);
        QVERIFY(mine.findKey({Members[0]}));
        mine.edit();
        mine.field(u"Name"_s).setAsString(u"이쪽 이름"_s);

        QSignalSpy told(&dm->Database, &TDatabase::changedElsewhere);
        TDatabase other;
        other.open(DataPath);
        TTable theirs(other, u"GoMast"_s);
        theirs.open();
        QVERIFY(theirs.locate(u"Gono"_s, Members[0]));
        theirs.edit();
        theirs.field(u"Name"_s).setAsString(u"저쪽 이름"_s);
        theirs.post();

        QTRY_VERIFY(told.contains(QVariantList{u"gomast"_s})); // arrived while the edit goes on
        QCOMPARE(mine.state(), TDataSet::State::Edit);
        QCOMPARE(mine.field(u"Name"_s).asString(), u"이쪽 이름"_s);
        QVERIFY_THROWS_EXCEPTION(ChangedElsewhereError, mine.post());
        QCOMPARE(mine.state(), TDataSet::State::Browse);
        QCOMPARE(mine.field(u"Name"_s).asString(), u"저쪽 이름"_s);
        QCOMPARE(scalar(u"SELECT Name FROM GoMast WHERE Gono = ?"_s, {Members[0]}).toString(),
                 u"저쪽 이름"_s);

        // Another field changed on the other desk does not stand in the way.
        mine.edit();
        theirs.edit();
        theirs.field(u"Tel1"_s).setAsString(u"02-123-4567"_s);
        theirs.post();
        mine.field(u"Name"_s).setAsString(u"새 이름"_s);
        mine.post();
        QCOMPARE(scalar(u"SELECT Name || ' ' || Tel1 FROM GoMast WHERE Gono = ?"_s, {Members[0]}).toString(),
                 u"새 이름 02-123-4567"_s);
    }
};

int main(int argc, char** argv)
{
    const QString otherDeskFolder = qEnvironmentVariable("DRIVANA_OTHER_DESK");
    if (!otherDeskFolder.isEmpty()) {
        QCoreApplication app(argc, argv);
        return otherDesk(otherDeskFolder, qEnvironmentVariable("DRIVANA_OTHER_DESK_JOB"));
    }
    QCoreApplication app(argc, argv);
    TestSeveralDesks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_severaldesks.moc"

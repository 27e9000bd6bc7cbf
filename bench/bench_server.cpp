#include "AppState.h"
#include "BenchData.h"
#include "CheckIn.h"
#include "Clock.h"
#include "Dm.h"
#include "Helpers.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "RegularMember.h"
#include "ReportQuery.h"
#include "ReportRunner.h"
#include "SchemaSetup.h"
#include "ServerBackup.h"
#include "Startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

// bench_server SOURCE_FOLDER CLUSTER_FOLDER [checkin|open|move|notify]: the desk's work on the PostgreSQL
// server beside the same statements sent by a plain connection. The cluster is one started by
// scripts/pg-test-cluster.sh (its socket and password file in CLUSTER_FOLDER; start it with "durable" so
// that commits reach the disk as on a range's server). The generated data of SOURCE_FOLDER is loaded once
// into the database "drivana_bench" and kept there for the next runs.
namespace {

const QString BenchDatabase = u"drivana_bench"_s;
const QString Regular = GeneratedNumber(4242);
const QString Other = GeneratedNumber(4243);

QString readPassword(const QString& cluster)
{
    QFile f(cluster + u"/pwfile"_s);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readLine()).trimmed() : QString();
}

bool ensureDatabase(const QString& cluster, const QString& password)
{
    PlainDatabase admin(cluster, u"postgres"_s, u"drivana"_s, password);
    QSqlQuery q(admin.db());
    q.exec(u"SELECT 1 FROM pg_database WHERE datname = '"_s + BenchDatabase + u'\'');
    if (q.next())
        return true;
    if (!q.exec(u"CREATE DATABASE "_s + BenchDatabase)) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

void writeInstallIni(const QString& programFolder, const QString& cluster)
{
    TIniFile ini(QDir(programFolder).filePath(u"Install.ini"_s));
    ini.writeString(u"Database"_s, u"Driver"_s, u"QPSQL"_s);
    ini.writeString(u"Database"_s, u"Host"_s, cluster);
    ini.writeString(u"Database"_s, u"Database"_s, BenchDatabase);
    ini.writeString(u"Database"_s, u"User"_s, u"drivana"_s);
    ini.writeString(u"Database"_s, u"PasswordFile"_s, cluster + u"/pwfile"_s);
}

// The other desk: a visit of the regular written and committed by a plain connection.
class VisitWriter
{
public:
    explicit VisitWriter(PlainDatabase& p)
        : m_db(p.db()),
          m_insert(p.prepare(u"INSERT INTO Visit (Gono, Name, Incount, InDate, InMonth, InTime, "
                             u"InWeek) VALUES (?, '단골', 1, ?, ?, '12:00:00', ?)"_s))
    {
    }
    // Writes the visit of `day` and starts `clock` just before the commit.
    void write(const QDate& day, QElapsedTimer& clock)
    {
        m_db.transaction();
        for (const QVariant& v : {QVariant(Regular), QVariant(DateText(day)),
                                  QVariant(day.toString(u"yyyy-MM"_s)), QVariant(WeekdayLetter(day))})
            m_insert.addBindValue(v);
        m_insert.exec();
        clock.start();
        m_db.commit();
    }

private:
    QSqlDatabase m_db;
    QSqlQuery m_insert;
};

// Runs the event loop until `done` holds; false after ten seconds.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer limit;
    limit.start();
    QTimer wake; // wakes the wait now and then, so that a notification that never comes ends it
    wake.start(100);
    while (!done()) {
        if (limit.elapsed() > 10'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_server SOURCE_FOLDER CLUSTER_FOLDER [checkin|open|move|notify]\n");
        return 2;
    }
    const QString source = QDir(QString::fromLocal8Bit(argv[1])).absoluteFilePath(u"Data/Drivana.db"_s);
    const QString cluster = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const auto wanted = [&](const QString& step) { return only.isEmpty() || only == step; };
    const QString password = readPassword(cluster);
    if (password.isEmpty() || !QFile::exists(source) || !ensureDatabase(cluster, password)) {
        std::fprintf(stderr, "need %s and a running cluster in %s\n", qPrintable(source),
                     qPrintable(cluster));
        return 1;
    }
    QTemporaryDir work;
    writeInstallIni(work.path(), cluster);
    ProgramFolder::setPath(work.path());
    if (!Startup::prepareDataFolder().ok)
        return 1;
    OperatorLevel = u"제한없음"_s;
    auto dm = std::make_unique<TDm>();
    if (dm->DbGomast->recordCount() == 0) {
        std::printf("loading %s into the server (once)...\n", qPrintable(source));
        QElapsedTimer t;
        t.start();
        ServerBackup::replaceTables(dm->Database, source);
        SchemaSetup::createMissing(dm->Database); // the row counters past the loaded rows, as after an import
        dm->Database.exec(u"ANALYZE"_s);
        std::printf("loaded in %.1f s\n", t.elapsed() / 1000.0);
    }
    PrepareRegular(*dm, Regular, Other);
    dm->closeAll();
    dm->openAll();
    std::printf("members %d, visits %lld; regular %s: %lld visits\n", dm->DbGomast->recordCount(),
                dm->Database.scalar(u"SELECT count(*) FROM Visit"_s).toLongLong(), qPrintable(Regular),
                dm->Database.scalar(u"SELECT count(*) FROM Visit WHERE Gono = ?"_s, {Regular}).toLongLong());

    PlainDatabase plain(cluster, BenchDatabase, u"drivana"_s, password);
    const int rounds = 61;
    dm->DbGomast->setIndexName(u"IGono"_s);

    if (wanted(u"checkin"_s)) {
        // Each round is a new day, so the once-a-day rule lets every check-in through. The desk's check-in
        // is today's, the newest visit of the member as at a range; the plain work checks in on days before
        // them all (were its visits newer, the desk's own would land behind them in the history and the
        // history would read its keys anew, which no check-in at a desk meets).
        PlainCheckIn plainCheckIn(plain);
        const QDateTime start(QDate(2030, 1, 1), QTime(10, 0));
        dm->DbGomast->findKey({Regular});
        const PairTimes t = MedianPair(
            rounds,
            [&](int r) {
                Clock::setFixed(start.addDays(r));
                if (!CheckIn::period(*dm).accepted)
                    std::fprintf(stderr, "refused on round %d\n", r);
            },
            [&](int r) { plainCheckIn.run(Regular, start.addDays(-1 - r)); });
        Report("check-in of a member with 600 visits (server)", t);
    }

    if (wanted(u"open"_s)) {
        QSqlQuery count =
            plain.prepare(u"SELECT COUNT(*) FROM Visit WHERE (InDate >= ?) AND (InDate <= ?)"_s);
        QSqlQuery rows =
            plain.prepare(u"SELECT * FROM Visit WHERE (InDate >= ?) AND (InDate <= ?) LIMIT 40"_s);
        const QVariantList allDays{u"1900-01-01"_s, u"9999-12-31"_s};
        ReportRequest r;
        r.number = 401;
        r.sDate = allDays[0].toString();
        r.eDate = allDays[1].toString();
        const PairTimes t = MedianPair(
            7,
            [&](int) {
                ReportRunner::run(*dm, r);
                FirstScreen(*dm->QrAnalyze);
            },
            [&](int) {
                ExecRead(count, allDays);
                ExecRead(rows, allDays);
            });
        Report("report 401 over all visits: count + first screen (server)", t);
    }

    if (wanted(u"move"_s)) {
        std::vector<QSqlQuery> histories;
        for (const QString& t : {u"Visit"_s, u"Registry"_s, u"Inout"_s, u"Inout3"_s, u"RacaUsed"_s})
            histories.push_back(
                plain.prepare(u"SELECT * FROM "_s + t + u" WHERE Gono = ? ORDER BY Gono, No LIMIT 12"_s));
        const PairTimes t = MedianPair(
            rounds, [&](int) { dm->DbGomast->findKey({Regular}); },
            [&](int) {
                for (QSqlQuery& q : histories)
                    ExecRead(q, {Regular}, 12);
            },
            [&](int, bool ours) {
                if (ours)
                    dm->DbGomast->findKey({Other});
            });
        Report("desk move to a member, histories following (server)", t);
    }

    if (wanted(u"notify"_s)) {
        // A second desk writes a visit of the member this desk stands on; timed from its commit to this
        // desk's visit history holding the new row. Ours first, then the plain listener on a desk of its
        // own: a desk listening at the same time would take its share of the event loop.
        PlainDatabase writerConnection(cluster, BenchDatabase, u"drivana"_s, password);
        VisitWriter writer(writerConnection);
        const QDate first(2040, 1, 1);
        std::vector<double> ours;
        dm->DbGomast->findKey({Regular});
        for (int r = 0; r < rounds; ++r) {
            const int before = dm->DbVisit->recordCount();
            QElapsedTimer clock;
            writer.write(first.addDays(r), clock);
            if (!waitFor([&] { return dm->DbVisit->recordCount() == before + 1; })) {
                std::fprintf(stderr, "this desk never showed the visit of round %d\n", r);
                return 1;
            }
            FirstScreen(*dm->DbVisit);
            ours.push_back(clock.nsecsElapsed() / 1000.0);
        }
        dm.reset();

        PlainDatabase listening(cluster, BenchDatabase, u"drivana"_s, password);
        QSqlDatabase listener = listening.db();
        bool told = false;
        QObject::connect(
            listener.driver(), &QSqlDriver::notification, &app,
            [&](const QString&, QSqlDriver::NotificationSource, const QVariant&) { told = true; });
        listener.driver()->subscribeToNotification(TDatabase::changesChannel());
        QSqlQuery history = plain.prepare(u"SELECT * FROM Visit WHERE Gono = ? ORDER BY Gono, No"_s);
        std::vector<double> plainTimes;
        for (int r = 0; r < rounds; ++r) {
            told = false;
            QElapsedTimer clock;
            writer.write(first.addDays(rounds + r), clock);
            if (!waitFor([&] { return told; })) {
                std::fprintf(stderr, "the plain listener was never told in round %d\n", r);
                return 1;
            }
            ExecRead(history, {Regular}, Screen);
            plainTimes.push_back(clock.nsecsElapsed() / 1000.0);
        }
        Report("a visit written on another desk shown here (server)", median(ours), median(plainTimes));
    }
    return 0;
}

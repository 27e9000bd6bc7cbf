#include "AppState.h"
#include "BenchData.h"
#include "CardReader.h"
#include "CheckIn.h"
#include "Clock.h"
#include "Dm.h"
#include "FedLine.h"
#include "ForgottenCard.h"
#include "Helpers.h"
#include "ProgramFolder.h"
#include "RegularMember.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>

#include <cstdio>

using namespace Qt::StringLiterals;

// bench_checkin FOLDER: a check-in of a member with several hundred visits, a card read from its carriage
// return to the committed check-in, and the search by the last four digits of the mobile number, each beside
// the plain SQL work on a second connection to the same file. Writes to the folder: use a copy.

namespace {

const QString Regular = GeneratedNumber(4242);
const QString Other = GeneratedNumber(4243);

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = BenchFolder(argc, argv, "bench_checkin PROGRAM_FOLDER (a copy: it writes)");
    if (folder.isEmpty())
        return 2;
    ProgramFolder::setPath(folder);
    if (!Startup::prepareDataFolder().ok)
        return 1;
    // The generated folder's alias may name the data folder it was made in: never write to that one.
    if (!QDir(DataPath).canonicalPath().startsWith(QDir(folder).canonicalPath() + u'/')) {
        std::fprintf(stderr, "the data folder %s lies outside %s: point engine.cfg PATH at the copy\n",
                     qPrintable(DataPath), qPrintable(folder));
        return 2;
    }
    const QString file = DataPath + u"/Drivana.db"_s;
    TDm dm;
    PrepareRegular(dm, Regular, Other);
    dm.closeAll();
    dm.openAll();
    std::printf("regular %s: %d visits\n", qPrintable(Regular),
                dm.Database.scalar(u"SELECT COUNT(*) FROM Visit WHERE Gono = ?"_s, {Regular}).toInt());

    PlainDatabase p(file);
    PlainCheckIn plain(p);
    // Each round is a new day, so the once-a-day rule lets every check-in through. The desk's check-in is
    // today's, the newest visit of the member as at a range; the plain work checks in on days before them
    // all (were its visits newer, the desk's own would land behind them in the history, which then reads
    // its keys anew: no check-in at a desk meets that).
    const QDateTime start(QDate(2030, 1, 1), QTime(10, 0));
    const int rounds = 61;

    dm.DbGomast->setIndexName(u"IGono"_s);
    dm.DbGomast->findKey({Regular});
    const qint64 entries = AuditEntries(p);
    const PairTimes checkIn = MedianPair(
        rounds,
        [&](int r) {
            Clock::setFixed(start.addDays(r));
            if (!CheckIn::period(dm).accepted)
                std::fprintf(stderr, "refused on round %d\n", r);
        },
        [&](int r) { plain.run(Regular, start.addDays(-1 - r)); });
    Report("check-in of a member with 600 visits (durable)", checkIn);
    std::printf("(audit entries written: %lld, expected %d)\n", AuditEntries(p) - entries, 2 * 2 * rounds);
    // The decision alone: a second check-in the same day is refused before any write.
    Clock::setFixed(start);
    Note("(the decision alone, refused)", MedianMicros(rounds, [&](int) { (void)CheckIn::period(dm); }));

    // A card read: from the carriage return to the committed check-in, the desk standing on another member.
    auto* line = new FedLine;
    CardReader reader(dm, std::unique_ptr<CardReaderLine>(line));
    reader.activate({{}, [&] { CheckIn::run(dm, {}); }, {}, {}});
    const QDateTime later = start.addDays(1000);
    const PairTimes card = MedianPair(
        rounds,
        [&](int r) {
            Clock::setFixed(later.addDays(r));
            line->swipe("\r");
        },
        [&](int r) { plain.run(Regular, start.addDays(-1 - rounds - r)); },
        [&](int, bool ours) {
            if (ours) {
                // The desk stands on another member; the card's number came before its carriage return.
                dm.DbGomast->findKey({Other});
                line->swipe(Regular.toLatin1());
            }
        });
    Report("card read, carriage return to committed check-in", card);
    // Of which: the desk moving to the card's member, its five histories following.
    std::vector<QSqlQuery> histories = HistoryQueries(p);
    const PairTimes move = MedianPair(
        rounds, [&](int) { dm.DbGomast->findKey({Regular}); },
        [&](int) {
            for (QSqlQuery& q : histories)
                ExecRead(q, {Regular}, 12);
        },
        [&](int, bool ours) {
            if (ours)
                dm.DbGomast->findKey({Other});
        });
    Report("(of which: moving the desk to the member, histories following)", move);

    // The forgotten card: 100,000 members searched by the last four digits.
    ForgottenCard::ensureIndex(dm.Database);
    QSqlQuery byPhone = p.prepare(
        u"SELECT Gono, Name, HandPhone, Gubun, StartDate, EndDate, Jancount FROM GoMast WHERE "
        u"substr(replace(replace(HandPhone, char(45), char()), char(32), char()), -4) = ? ORDER BY Name, Gono"_s);
    int found = 0;
    const PairTimes phone = MedianPair(
        201,
        [&](int r) { found += int(ForgottenCard::find(dm, QString::number(1000 + (r * 37) % 9000)).size()); },
        [&](int r) { ExecRead(byPhone, {QString::number(1000 + (r * 37) % 9000)}); });
    Report("forgotten card: members by the last four digits", phone);
    std::printf("(%.1f members found a search)\n", found / 201.0);
    QSqlQuery plan(p.db());
    plan.exec(u"EXPLAIN QUERY PLAN SELECT Gono FROM GoMast WHERE substr(replace(replace(HandPhone, char(45), "
              u"char()), char(32), char()), -4) = '1234'"_s);
    while (plan.next())
        std::printf("plan: %s\n", qPrintable(plan.value(3).toString()));
    plan.exec(
        u"EXPLAIN QUERY PLAN SELECT 1 FROM Visit WHERE Gono = '000001' AND InDate = '2030-01-01' LIMIT 1"_s);
    while (plan.next())
        std::printf("plan: %s\n", qPrintable(plan.value(3).toString()));
    return 0;
}

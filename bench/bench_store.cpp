/*
 * Times the data module's everyday work against the same work done with plain prepared statements
 * on the same database file. Each measurement hands MedianPair a run count and two lambdas, module
 * side first, and Report prints the pair it returns. All measurements after the first share one
 * TDm, one plain connection with its prepared queries, and one list of target member numbers.
 * Those numbers come from a fixed-seed generator, so every run looks up the same members in the
 * same order.
 */
#include "AppState.h"
#include "BenchData.h"
#include "Dm.h"
#include "ProgramFolder.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

using namespace Qt::StringLiterals;

// bench_store FOLDER: times the data module's everyday work on generated data beside the same work done
// with plain prepared statements on the same file, and prints the ratios.

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // An empty folder ends the run with exit code 2, and a failed data-folder preparation ends it
    // with 1.
    const QString folder = BenchFolder(argc, argv, "bench_store PROGRAM_FOLDER");
    if (folder.isEmpty())
        return 2;
    // The program folder is set before the data folder is prepared, and DataPath is read after
    // both.
    ProgramFolder::setPath(folder);
    if (!Startup::prepareDataFolder().ok)
        return 1;
    const QString file = DataPath + u"/Drivana.db"_s;
    // A fixed seed gives the same 200 targets on every run, so results can be compared between
    // runs.
    QRandomGenerator rng(7);
    const Volumes v;

    // Opening the data module: every component opened in order.
    const PairTimes open = MedianPair(
        7, [](int) { TDm dm; },
        [&](int) {
            // The plain side of opening counts each of the 18 tables and reads its first 64 rows.
            // It then reads the five detail tables for one member.
            PlainDatabase p(file);
            for (const QString& t :
                 {u"GoMast"_s, u"Setup"_s, u"User"_s, u"Damdang"_s, u"Program"_s, u"Gubun"_s, u"Daesang"_s,
                  u"ProramTime"_s, u"Week"_s, u"Sangmast"_s, u"Inout2"_s, u"Program2"_s, u"Raca2"_s,
                  u"Account"_s, u"GAEJUNG"_s, u"Temp"_s, u"UserList"_s, u"Raca1"_s}) {
                QSqlQuery count(p.db());
                count.exec(u"SELECT count(*) FROM "_s + t);
                ReadAll(count);
                QSqlQuery firstRows(p.db());
                firstRows.exec(u"SELECT * FROM "_s + t + u" LIMIT 64"_s);
                ReadAll(firstRows);
            }
            // The detail tables are read for the number of generated member 1.
            const QString gono = GeneratedNumber(1);
            for (const QString& t : {u"Visit"_s, u"Registry"_s, u"Inout"_s, u"Inout3"_s, u"RacaUsed"_s}) {
                QSqlQuery q(p.db());
                q.prepare(u"SELECT * FROM "_s + t + u" WHERE Gono = ? COLLATE NOCASE"_s);
                q.addBindValue(gono);
                q.exec();
                ReadAll(q);
            }
        });
    Report("open the data module", open);

    TDm dm;
    std::vector<QString> targets;
    // bounded(members) gives 0..members-1, so the +1 keeps numbers in 1..members. With 1000
    // members, a draw of 0 becomes member 1 and a draw of 999 becomes member 1000.
    for (int i = 0; i < 200; ++i)
        targets.push_back(GeneratedNumber(1 + int(rng.bounded(quint32(v.members)))));

    // Positioning on a member by number.
    TTable members(dm.Database, u"GoMast"_s);
    // The module positions through the IGono index, while the plain query compares numbers without
    // regard to case.
    members.setIndexName(u"IGono"_s);
    members.open();
    PlainDatabase p(file);
    QSqlQuery member(p.db());
    member.prepare(u"SELECT * FROM GoMast WHERE Gono = ? COLLATE NOCASE"_s);
    // Run r uses targets[r] on both sides, so each side looks up the same member.
    const PairTimes find = MedianPair(
        200,
        [&](int r) {
            members.findKey({targets[size_t(r)]});
            (void)members.field(u"Name"_s).asString();
        },
        [&](int r) { ExecRead(member, {targets[size_t(r)]}); });
    Report("position on a member by number", find);

    // The member desk moving to another member: the five detail tables follow.
    dm.DbGomast->setIndexName(u"IGono"_s);
    // The plain side executes each prepared detail query with the member number, beside the member
    // query.
    std::vector<QSqlQuery> details = HistoryQueries(p);
    const PairTimes follow = MedianPair(
        200,
        [&](int r) {
            dm.DbGomast->findKey({targets[size_t(r)]});
            for (TTable* t : {dm.DbVisit, dm.DbRegistry, dm.DbInout, dm.DbInout3, dm.DbRacaUsed})
                (void)t->field(u"Gono"_s).asString();
        },
        [&](int r) {
            ExecRead(member, {targets[size_t(r)]});
            for (QSqlQuery& q : details)
                ExecRead(q, {targets[size_t(r)]});
        });
    Report("change of member with five detail tables", follow);

    // One durable post of a visit.
    QSqlQuery insert(p.db());
    insert.prepare(u"INSERT INTO Visit (Gono, Name, Incount, InDate) VALUES (?, ?, 1, '2026-12-16')"_s);
    // Every post adds a row, so 50 runs on each side leave 100 extra Visit rows in the file.
    const PairTimes post = MedianPair(
        50,
        [&](int) {
            dm.DbVisit->append();
            dm.DbVisit->field(u"Incount"_s).setAsFloat(1);
            dm.DbVisit->field(u"InDate"_s).setAsString(u"2026-12-16"_s);
            dm.DbVisit->post();
        },
        [&](int) {
            insert.bindValue(0, targets[0]);
            insert.bindValue(1, u"홍길동"_s);
            insert.exec();
        });
    Report("one durable post of a visit", post);
    return 0;
}

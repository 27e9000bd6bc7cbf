/*
 * Times two desk commands, confirming a program registration and selling a coupon, against
 * hand-written SQLite transactions that do the same reads and writes on a temporary copy of the
 * data file. membersOf supplies member numbers of a kind, ensureProgram guarantees a program row
 * for both sides to read, and MedianPair alternates the two sides for Rounds rounds per command.
 * Ours works on even-indexed members and plain on odd-indexed ones, so no member is registered or
 * sold to by both sides. Both sides write two audit entries per run, and the total written is
 * checked against the expected count at the end.
 */
#include "BenchData.h"
#include "CouponSale.h"
#include "Dm.h"
#include "Helpers.h"
#include "MemberKinds.h"
#include "ProgramFolder.h"
#include "ProgramRegistration.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

// bench_programs FOLDER: confirming a registration and a coupon sale on a copy of the generated data, each
// beside one plain SQLite transaction doing the same reads and writes, in alternating rounds on different
// members of the kind.
namespace {

// Each command runs this many rounds per side, so membersOf must deliver 2 * Rounds = 82 members
// of a kind, one per side per round.
constexpr int Rounds = 41;

// Reads member numbers of one kind in Gono order through the data module's connection, stopping
// after 2 * Rounds; callers treat a shorter list as fatal.
QStringList membersOf(TDm& dm, const QString& kind)
{
    QStringList out;
    TQuery q(dm.Database);
    q.setSql(u"SELECT Gono FROM GoMast WHERE Gubun = :kind ORDER BY Gono"_s);
    q.setParam(u"kind"_s, kind);
    q.open();
    // The size test in the loop condition ends the scan early, so a kind with thousands of members
    // still costs only 82 rows.
    for (q.first(); !q.eof() && out.size() < 2 * Rounds; q.next())
        out << q.field(0).asString();
    return out;
}

// Both sides read the first program row (ours through chooseProgram after first(), plain through
// LIMIT 1), so an empty Program table gets one row priced 150,000 before timing starts; a table
// that already has rows is left as it is.
void ensureProgram(TDm& dm)
{
    if (!dm.DbProgram->isEmpty())
        return;
    dm.DbProgram->append();
    dm.DbProgram->field(u"ProgramCode"_s).setAsString(u"0001"_s);
    dm.DbProgram->field(u"ProgramName"_s).setAsString(u"3개월 레슨"_s);
    dm.DbProgram->field(u"ProgramTime"_s).setAsInteger(3);
    dm.DbProgram->field(u"Pay"_s).setAsFloat(150'000);
    dm.DbProgram->post();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // An empty folder means the arguments were unusable; exit code 2 keeps that apart from the
    // failures below, which return 1.
    const QString folder = BenchFolder(argc, argv, "bench_programs PROGRAM_FOLDER");
    if (folder.isEmpty())
        return 2;
    QTemporaryDir work;
    // QFile::copy does not create missing folders, so Data is made inside the temporary folder
    // before the database file is copied into it.
    QDir().mkpath(work.filePath(u"Data"_s));
    if (!work.isValid() ||
        !QFile::copy(folder + u"/Data/Drivana.db"_s, work.filePath(u"Data/Drivana.db"_s))) {
        std::fprintf(stderr, "cannot copy %s/Data/Drivana.db\n", qPrintable(folder));
        return 1;
    }
    // The program folder is pointed at the copy before prepareDataFolder runs and before the data
    // module is built, so the benchmark works on the copy and not on the source folder.
    ProgramFolder::setPath(work.path());
    if (!Startup::prepareDataFolder().ok)
        return 1;
    TDm dm;
    ensureProgram(dm);
    // With the Gono index active, findKey in the per-round hook looks a member up by its number.
    dm.DbGomast->setIndexName(u"IGono"_s);
    // A second connection to the same file the data module opened, so both sides read and write
    // the same tables.
    PlainDatabase plain(dm.Database.databaseFile());
    // Ours writes an entry for the new row and one for the member; so does the plain side.
    PlainAudit audit(plain);
    // Audit entries present before timing; the final line subtracts this to count only what the
    // benchmark wrote.
    const qint64 entries = AuditEntries(plain);
    const QString today = TodayText();

    // Registration: the row, the member's four values read with one statement, the member's period, status
    // and money, one durable commit.
    {
        const QStringList members = membersOf(dm, MemberKinds::Period);
        if (members.size() < 2 * Rounds) {
            std::fprintf(stderr, "too few period members\n");
            return 1;
        }
        // The money fields are texts with thousands separators; the plain side binds the same
        // amounts as numbers (150,000, 100,000 and 50,000) instead of parsing them.
        const ProgramRegistration::Input input{.gDate = today,
                                               .startDate = today,
                                               .endDate = DateText(QDate::currentDate().addMonths(3)),
                                               .startTime = u"00:00"_s,
                                               .endTime = u"24:00"_s,
                                               .outPay = u"150,000"_s,
                                               .inPay = u"100,000"_s,
                                               .miPay = u"50,000"_s,
                                               .payGubun = u"현금"_s,
                                               .damdangName = u"김코치"_s};
        // 23 placeholders: four member and date values, ten program columns and nine from the
        // input, in the order the plain round builds its values.
        QSqlQuery insert = plain.prepare(
            u"INSERT INTO Registry (Gono, Name, GDate, GMonth, ProgramCode, ProgramName, GubunCode, Gubun, "
            u"WeekCode, Week, TimeCode, ProgramTime, DaesangCode, Daesang, DamdangName, StartDate, EndDate, "
            u"StartTime, EndTime, Outpay, InPay, MiPay, PayGubun) "
            u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
        QSqlQuery program = plain.prepare(
            u"SELECT ProgramCode, ProgramName, GubunCode, Gubun, WeekCode, Week, TimeCode, ProgramTime, "
            u"DaesangCode, Daesang, Pay FROM Program LIMIT 1"_s);
        // The rowid is kept so the later update addresses the member's row directly instead of
        // searching by Gono a second time.
        QSqlQuery member = plain.prepare(u"SELECT rowid, Name, OutPay, MiPay FROM GoMast WHERE Gono = ?"_s);
        // Min and max over the member's registrations that have not ended before today give the
        // member's overall period; the row inserted earlier in the same round always qualifies,
        // since it ends three months ahead.
        QSqlQuery span = plain.prepare(u"SELECT Min(StartDate), Max(EndDate), Min(StartTime), Max(EndTime) "
                                       u"FROM Registry WHERE Gono = ? AND EndDate >= ?"_s);
        QSqlQuery update = plain.prepare(u"UPDATE GoMast SET StartDate = ?, EndDate = ?, StartTime = ?, "
                                         u"EndTime = ?, Status = ?, OutPay = ?, MiPay = ? WHERE rowid = ?"_s);
        int failures = 0;
        const PairTimes t = MedianPair(
            Rounds,
            [&](int round) {
                ProgramRegistration::appendNew(dm);
                dm.DbProgram->first();
                // The new row must exist before a program is chosen, and first() puts the program
                // table on the row ensureProgram guarantees.
                ProgramRegistration::chooseProgram(dm);
                // An empty result means the confirmation went through; anything else is a refusal,
                // counted and reported after timing rather than stopping the run.
                if (!ProgramRegistration::confirm(dm, input, {}).isEmpty())
                    ++failures;
                (void)round;
            },
            [&](int round) {
                // Plain round r takes member 2r+1 while ours takes 2r, e.g. round 3 gives
                // members[7] to plain and members[6] to ours.
                const QString gono = members[2 * round + 1];
                // Everything up to the commit is one transaction, so the reads, insert, update and
                // both audit entries pay for a single durable commit.
                plain.db().transaction();
                member.bindValue(0, gono);
                member.exec();
                member.next();
                const QVariant rowid = member.value(0);
                const QString name = member.value(1).toString();
                const double outPay = member.value(2).toDouble();
                const double miPay = member.value(3).toDouble();
                // Releasing the read's result before the same connection writes; every prepared
                // statement here is reused across rounds.
                member.finish();
                program.exec();
                program.next();
                // GMonth is the first seven characters of the date text.
                QVariantList values{gono, name, input.gDate, input.gDate.left(7)};
                // Only the first ten program columns go into the row; Pay, the eleventh, is
                // selected but not bound.
                for (int i = 0; i < 10; ++i)
                    values << program.value(i);
                program.finish();
                values << input.damdangName << input.startDate << input.endDate << input.startTime
                       << input.endTime << 150'000.0 << 100'000.0 << 50'000.0 << input.payGubun;
                for (int i = 0; i < values.size(); ++i)
                    insert.bindValue(i, values[i]);
                insert.exec();
                span.bindValue(0, gono);
                span.bindValue(1, today);
                span.exec();
                span.next();
                const QVariantList s{span.value(0), span.value(1), span.value(2), span.value(3)};
                span.finish();
                // The member counts as running when today lies within the span, with both bounds
                // compared as text.
                const bool running = s[0].toString() <= today && today <= s[1].toString();
                // Money adds onto the member's earlier totals: out-pay plus 150,000 and unpaid
                // plus 50,000; in-pay is not stored on the member.
                const QVariantList set{
                    s[0],           s[1], s[2], s[3], running ? u"True"_s : u"False"_s, outPay + 150'000,
                    miPay + 50'000, rowid};
                for (int i = 0; i < set.size(); ++i)
                    update.bindValue(i, set[i]);
                update.exec();
                // The audit keys and before-values are fixed strings, so the plain side's audit
                // cost does not depend on the member's actual values.
                audit.write(u"Registry"_s, u"300001"_s,
                            u"GDate: "_s + today + u", StartDate: "_s + input.startDate + u", EndDate: "_s +
                                input.endDate + u", Outpay: 150000, InPay: 100000, MiPay: 50000"_s);
                audit.write(u"GoMast"_s, gono,
                            u"StartDate: 2024-01-01 → "_s + input.startDate + u", EndDate: 2024-03-31 → "_s +
                                input.endDate + u", OutPay: 0 → 150000, MiPay: 0 → 50000"_s);
                plain.db().commit();
            },
            [&](int round, bool ours) {
                // Each side registers its own member; the desk has moved to it beforehand.
                if (ours)
                    dm.DbGomast->findKey({members[2 * round]});
            });
        // Refusals do not stop the benchmark; the count tells the reader that ours did less work
        // in those rounds.
        if (failures)
            std::fprintf(stderr, "%d registrations refused\n", failures);
        Report("confirm a registration (row, member, durable)", t);
    }

    // Coupon sale: the sale row and the member's money, counts and status, one durable commit.
    {
        const QStringList members = membersOf(dm, MemberKinds::Coupon);
        if (members.size() < 2 * Rounds) {
            std::fprintf(stderr, "too few coupon members\n");
            return 1;
        }
        const CouponSale::Input input{.gDate = today,
                                      .sangPumName = u"10회 쿠폰"_s,
                                      .outPay = u"100,000"_s,
                                      .cnt = u"10"_s,
                                      .payGubun = u"현금"_s};
        // Reads the row id, name, out-pay, sold count and remaining count in one statement, the
        // values the update below adds to.
        QSqlQuery member =
            plain.prepare(u"SELECT rowid, Name, OutPay, Outcount, Jancount FROM GoMast WHERE Gono = ?"_s);
        QSqlQuery insert = plain.prepare(
            u"INSERT INTO Inout3 (GDate, GMonth, GWeek, GTime, Gono, Name, SangPumName, OutPay, "
            u"Cnt, PayGubun) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
        QSqlQuery update = plain.prepare(
            u"UPDATE GoMast SET OutPay = ?, Outcount = ?, Jancount = ?, Status = ? WHERE rowid = ?"_s);
        int failures = 0;
        const PairTimes t = MedianPair(
            Rounds,
            [&](int) {
                CouponSale::appendNew(dm);
                if (!CouponSale::confirm(dm, input).isEmpty())
                    ++failures;
            },
            [&](int round) {
                const QString gono = members[2 * round + 1];
                plain.db().transaction();
                member.bindValue(0, gono);
                member.exec();
                member.next();
                const QVariantList m{member.value(0), member.value(1), member.value(2), member.value(3),
                                     member.value(4)};
                member.finish();
                // Ten values in the insert's column order; GWeek is the weekday letter of the sale
                // date and GTime the current time text.
                const QVariantList row{input.gDate,
                                       input.gDate.left(7),
                                       WeekdayLetter(DateFromText(input.gDate)),
                                       TimeText(),
                                       gono,
                                       m[1],
                                       input.sangPumName,
                                       100'000.0,
                                       10,
                                       input.payGubun};
                for (int i = 0; i < row.size(); ++i)
                    insert.bindValue(i, row[i]);
                insert.exec();
                // The remaining count grows by the ten coupons sold, e.g. 3 left becomes 13, and
                // the status is True whenever that result is above zero.
                const double left = m[4].toDouble() + 10;
                // OutPay gains the 100,000 sale and Outcount the ten coupons; m[0], the row id,
                // fills the WHERE placeholder.
                const QVariantList set{m[2].toDouble() + 100'000, m[3].toDouble() + 10, left,
                                       left > 0 ? u"True"_s : u"False"_s, m[0]};
                for (int i = 0; i < set.size(); ++i)
                    update.bindValue(i, set[i]);
                update.exec();
                audit.write(u"Inout3"_s, u"100001"_s, u"GDate: "_s + today + u", OutPay: 100000, Cnt: 10"_s);
                audit.write(u"GoMast"_s, gono, u"OutPay: 0 → 100000, Outcount: 0 → 10, Jancount: 0 → 10"_s);
                plain.db().commit();
            },
            [&](int round, bool ours) {
                if (ours)
                    dm.DbGomast->findKey({members[2 * round]});
            });
        if (failures)
            std::fprintf(stderr, "%d coupon sales refused\n", failures);
        Report("confirm a coupon sale (row, member, durable)", t);
    }
    // Both commands ran Rounds times on each side; every run writes two entries.
    std::printf("(audit entries written: %lld, expected %d)\n", AuditEntries(plain) - entries,
                2 * 2 * 2 * Rounds);
    return 0;
}

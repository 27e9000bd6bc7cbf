#include "BenchData.h"
#include "Birthday.h"
#include "BirthdayRefresh.h"
#include "Dm.h"
#include "ProgramFolder.h"
#include "Query.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

// bench_birthday FOLDER: times the yearly birthday refresh of every member (in batches) on a copy of the
// generated data beside the plain work it does: the same conversions and the same writes in one plain SQLite
// transaction, in alternating rounds; prints the ratio.
namespace {

bool copyDataFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QStringList files = QDir(from).entryList(QDir::Files);
    for (const QString& name : files) {
        if (!QFile::copy(from + u'/' + name, to + u'/' + name)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(name));
            return false;
        }
    }
    return true;
}

double seconds(double micros)
{
    return micros / 1e6;
}

// The refresh's work written plainly: every member read, converted and written back with a prepared UPDATE,
// all in one transaction with one durable commit.
int plainRefresh(PlainDatabase& p)
{
    QSqlQuery read = p.prepare(u"SELECT rowid, BirthDay, bEm FROM GoMast ORDER BY rowid"_s);
    QSqlQuery write = p.prepare(u"UPDATE GoMast SET yBirthDay = ?, Nai = ? WHERE rowid = ?"_s);
    p.db().transaction();
    read.exec();
    int rows = 0;
    while (read.next()) {
        const std::optional<Birthday::ThisYear> now =
            Birthday::thisYear(read.value(1).toString(), read.value(2).toString());
        if (now) {
            write.bindValue(0, now->yBirthDay ? QVariant(*now->yBirthDay) : QVariant());
            write.bindValue(1, now->age);
            write.bindValue(2, read.value(0));
            write.exec();
        }
        ++rows;
    }
    read.finish();
    p.db().commit();
    return rows;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString folder = BenchFolder(argc, argv, "bench_birthday PROGRAM_FOLDER");
    if (folder.isEmpty())
        return 2;

    // The refresh writes: it works on a copy, the generated folder stays as it is.
    QTemporaryDir work;
    if (!work.isValid() || !copyDataFolder(folder + u"/Data"_s, work.filePath(u"Data"_s)))
        return 1;
    ProgramFolder::setPath(work.path());
    if (!Startup::prepareDataFolder().ok)
        return 1;
    TDm dm;
    const int members = dm.DbGomast->recordCount();
    const QVariant lunar = dm.Database.scalar(u"SELECT count(*) FROM GoMast WHERE bEm = ?"_s, {u"음"_s});
    std::printf("%d members, %d of them lunar\n", members, lunar.toInt());

    // The conversions alone, without the table: what the refresh adds to writing.
    {
        QList<QPair<QString, QString>> births;
        TQuery q(dm.Database);
        q.setSql(u"SELECT BirthDay, bEm FROM GoMast"_s);
        q.open();
        for (q.first(); !q.eof(); q.next())
            births.append({q.field(u"BirthDay"_s).asString(), q.field(u"bEm"_s).asString()});
        QElapsedTimer c;
        c.start();
        int converted = 0;
        for (const auto& [birthDay, mark] : std::as_const(births))
            converted += Birthday::thisYear(birthDay, mark).has_value() ? 1 : 0;
        std::printf("conversions alone         %8.3f s  (%d birthdays)\n", double(c.nsecsElapsed()) / 1e9,
                    converted);
    }

    PlainDatabase plain(dm.Database.databaseFile());
    int oursRows = 0;
    int plainRows = 0;
    QString stopped;
    const PairTimes t = MedianPair(
        3,
        [&](int) {
            const BirthdayRefresh::Outcome outcome = BirthdayRefresh::run(dm);
            oursRows = outcome.posted;
            if (outcome.result != BirthdayRefresh::Result::Done)
                stopped = outcome.error;
        },
        [&](int) { plainRows = plainRefresh(plain); },
        [&](int, bool) {
            // Every row has something to write again, on either side, and the component reads it anew.
            QSqlQuery reset = plain.prepare(u"UPDATE GoMast SET yBirthDay = NULL, Nai = -1"_s);
            reset.exec();
            dm.DbGomast->refresh();
        });
    if (!stopped.isEmpty()) {
        std::fprintf(stderr, "refresh stopped: %s\n", qPrintable(stopped));
        return 1;
    }
    std::printf("birthday refresh          %8.2f s  (%d rows)\n", seconds(t.ours), oursRows);
    std::printf("plain, one transaction    %8.2f s  (%d rows)\n", seconds(t.plain), plainRows);
    std::printf("refresh %.2f s / plain %.2f s = ratio %.2f (goal <= 1.5)\n", seconds(t.ours),
                seconds(t.plain), t.ours / t.plain);
    return 0;
}

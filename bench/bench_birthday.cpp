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
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

// bench_birthday FOLDER: times the yearly birthday refresh of every member on a copy of the generated data
// beside posting the same rows through the same component without any conversion, and prints the ratio.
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

// The same walk and posts as the refresh: the stored yBirthDay written back, Nai set to a constant that
// differs from what is stored, so every row is written as the refresh writes it.
// A line every 25,000 rows, so a long run shows it is moving.
void tick(int done, const QElapsedTimer& t)
{
    if (done > 0 && done % 25'000 == 0)
        std::printf("  %6d rows  %7.1f s\n", done, double(t.elapsed()) / 1000.0);
}

int postWithoutConversion(TDm& dm, double nai, const QElapsedTimer& t)
{
    TTable& members = *dm.DbGomast;
    const int yBirthDay = members.fieldIndex(u"yBirthDay"_s);
    const int age = members.fieldIndex(u"Nai"_s);
    dm.DsGomast->setEnabled(false);
    int posted = 0;
    for (members.first(); !members.eof(); members.next()) {
        members.edit();
        members.field(yBirthDay).setAsString(members.field(yBirthDay).asString());
        members.field(age).setAsFloat(nai);
        members.post();
        tick(++posted, t);
    }
    dm.DsGomast->setEnabled(true);
    return posted;
}

double seconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // A run takes minutes: show each figure as it comes.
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

    // The conversions alone, without the table: what the refresh adds to posting.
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
        std::printf("conversions alone         %8.3f s  (%d birthdays)\n", seconds(c), converted);
    }

    // Baseline before and after the refresh, so a warmer file favours neither side.
    QElapsedTimer t;
    t.start();
    const int plainRows1 = postWithoutConversion(dm, -1, t);
    const double plain1 = seconds(t);
    std::printf("post without conversion   %8.2f s  (%d rows)\n", plain1, plainRows1);

    t.restart();
    const BirthdayRefresh::Outcome outcome = BirthdayRefresh::run(dm, [&t](int done, int) { tick(done, t); });
    const double refresh = seconds(t);
    if (outcome.result != BirthdayRefresh::Result::Done) {
        std::fprintf(stderr, "refresh stopped: %s\n", qPrintable(outcome.error));
        return 1;
    }
    std::printf("birthday refresh          %8.2f s  (%d rows)\n", refresh, outcome.posted);

    t.restart();
    const int plainRows2 = postWithoutConversion(dm, -2, t);
    const double plain2 = seconds(t);
    std::printf("post without conversion   %8.2f s  (%d rows)\n", plain2, plainRows2);

    const double plain = (plain1 + plain2) / 2;
    std::printf("refresh %.2f s / posting %.2f s = ratio %.2f (goal <= 1.5)\n", refresh, plain,
                refresh / plain);
    return 0;
}

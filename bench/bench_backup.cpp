#include "AppState.h"
#include "BackupJob.h"
#include "BenchData.h"
#include "DataSafetyHooks.h"
#include "Dm.h"
#include "ProgramFolder.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

// bench_backup FOLDER: times a backup of the generated data folder through BackupJob, with a screen's
// worth of observer attached, beside Info-ZIP's `zip -6 -q -j` of the same files. The database goes to zip
// as a snapshot file, so both compress the same bytes; the snapshot is timed apart, since zip alone could
// not make a consistent copy of a live database.
namespace {

double seconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// User and system time, so the comparison still means something on a machine busy with other work.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    auto secs = [](const timeval& tv) { return double(tv.tv_sec) + double(tv.tv_usec) / 1e6; };
    return secs(usage.ru_utime) + secs(usage.ru_stime);
}

qint64 sizeOf(const QString& file)
{
    return QFileInfo(file).size();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString zipProgram = QStandardPaths::findExecutable(u"zip"_s);
    if (zipProgram.isEmpty()) {
        std::fprintf(stderr, "Info-ZIP's zip is not installed\n");
        return 2;
    }
    const QString folder = BenchFolder(argc, argv, "bench_backup PROGRAM_FOLDER");
    if (folder.isEmpty())
        return 2;
    ProgramFolder::setPath(folder);
    if (!Startup::prepareDataFolder().ok)
        return 1;
    TDm dm;

    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    const QString oursFolder = work.filePath(u"ours"_s);

    // Ours, as the backup screen runs it: snapshot, then compression with the observer reporting.
    BackupJob job(DataPath, oursFolder);
    job.setDatabaseName(TDatabase::fileName());
    double snapshotSeconds = 0;
    const BackupJob::Snapshot snapshot = DataSafetyHooks::SnapshotFor(dm);
    job.setSnapshot([&](const QString& target, QString* error) {
        QElapsedTimer t;
        t.start();
        const bool ok = snapshot(target, error);
        snapshotSeconds += seconds(t);
        return ok;
    });
    int progressCalls = 0;
    int lastTotal = 0;
    QStringList files;
    QString lastStatus;
    ZipObserver observer;
    observer.fileStarted = [&](const QString& name) { files << name; };
    observer.progress = [&](int, int total) {
        ++progressCalls;
        lastTotal = total;
        QCoreApplication::processEvents(); // as a screen lets itself repaint
    };
    observer.status = [&](const QString& text) { lastStatus = text; };
    job.setObserver(observer);

    QElapsedTimer t;
    t.start();
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    const BackupResult made = job.run();
    const double oursSeconds = seconds(t);
    const double oursCpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    if (!made.done()) {
        std::fprintf(stderr, "backup failed: %s\n", qPrintable(made.message));
        return 1;
    }

    // Info-ZIP on the same bytes: the data folder's files, the database as a snapshot.
    const QString snapshotFile = work.filePath(u"snap/"_s + TDatabase::fileName());
    QDir().mkpath(QFileInfo(snapshotFile).absolutePath());
    QString error;
    if (!snapshot(snapshotFile, &error)) {
        std::fprintf(stderr, "snapshot failed: %s\n", qPrintable(error));
        return 1;
    }
    QStringList arguments{u"-6"_s, u"-q"_s, u"-j"_s, work.filePath(u"zip.zip"_s)};
    const QFileInfoList dataFiles = QDir(DataPath).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& f : dataFiles) {
        if (f.fileName() == TDatabase::fileName())
            arguments << snapshotFile;
        else if (files.contains(f.fileName()))
            arguments << f.absoluteFilePath();
    }
    QProcess zip;
    const double childCpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    t.start();
    zip.start(zipProgram, arguments);
    if (!zip.waitForFinished(-1) || zip.exitCode() != 0) {
        std::fprintf(stderr, "zip failed: %s\n", zip.readAllStandardError().constData());
        return 1;
    }
    const double zipSeconds = seconds(t);
    const double zipCpu = cpuSeconds(RUSAGE_CHILDREN) - childCpuBefore;

    qint64 liveBytes = 0;
    for (const QFileInfo& f : dataFiles)
        liveBytes += f.size();
    std::printf("data folder %s: %lld files archived, %.1f MB on disk, database snapshot %.1f MB\n",
                qPrintable(DataPath), qlonglong(files.size()), double(liveBytes) / 1e6,
                double(sizeOf(snapshotFile)) / 1e6);
    std::printf("%-36s %8.2f s wall %8.2f s cpu  archive %.1f MB  (%d progress calls, last %d%%)\n",
                "BackupJob with observer", oursSeconds, oursCpu, double(sizeOf(made.archivePath)) / 1e6,
                progressCalls, lastTotal);
    std::printf("%-36s %8.2f s wall\n", "  of which the database snapshot", snapshotSeconds);
    std::printf("%-36s %8.2f s wall %8.2f s cpu  archive %.1f MB\n", "zip -6 -q -j of the same bytes",
                zipSeconds, zipCpu, double(sizeOf(work.filePath(u"zip.zip"_s))) / 1e6);
    std::printf("ratio whole backup / zip            wall %5.2f  cpu %5.2f\n", oursSeconds / zipSeconds,
                oursCpu / zipCpu);
    std::printf("ratio without the snapshot / zip    wall %5.2f\n",
                (oursSeconds - snapshotSeconds) / zipSeconds);
    return 0;
}

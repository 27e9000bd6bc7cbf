/*
 * Builds one ZIP backup of a data folder. It first frees the archive name, moving a same-named
 * archive to the trash, and claims that name with an empty file. It then plans the entries,
 * staging a database snapshot where one is needed, and hands the plan to ZipWriter, whose
 * callbacks feed progress to the observer. Every failure after the claim goes through fail, which
 * removes the partial archive.
 */
#include "BackupJob.h"

#include "BackupFolder.h"
#include "Clock.h"
#include "Database.h"
#include "ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct PlannedEntry
{
    QString name;       // plain file name in the archive
    QString sourcePath; // what is read: the file itself, or the database snapshot
    QDateTime modified; // always the data folder file's own date
    qint64 size = 0;
};

// Overall percent, capped at 100. An empty whole counts as finished. E.g. 3 of 8 bytes gives 37.
int percent(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return 100;
    return int(std::min<qint64>(100, part * 100 / whole));
}

} // namespace

BackupJob::BackupJob(QString dataFolder, QString archiveFolder)
    : m_dataFolder(std::move(dataFolder)), m_archiveFolder(std::move(archiveFolder)),
      m_databaseName(TDatabase::fileName())
{
}

QString BackupJob::safetyFolder()
{
    return BackupFolder::programDefault();
}

QString BackupJob::stamp()
{
    return Clock::now().toString(u"yyMMdd_HHmmss"_s);
}

QString BackupJob::compressingText(const QString& fileName)
{
    return u" %1 파일 압축중..."_s.arg(fileName);
}

QString BackupJob::savingText()
{
    return u"압축 파일 저장 중입니다.  잠시만 기다려 주세요."_s;
}

QString BackupJob::doneMessage(int fileCount)
{
    return u"%1 개의 파일을 압축하였습니다."_s.arg(fileCount);
}

QString BackupJob::doneStatus(int fileCount)
{
    return u" "_s + doneMessage(fileCount);
}

QString BackupJob::newFolderQuestion(const QString& folder)
{
    return u"백업 폴더가 없습니다.\r\r%1\r\r폴더를 만드시겠습니까?"_s.arg(QDir::toNativeSeparators(folder));
}

QString BackupJob::noFolderStatus()
{
    return u" 백업 폴더가 없어 백업하지 않았습니다."_s;
}

BackupResult BackupJob::run()
{
    BackupResult result;
    // An empty data folder setting, or an archive folder that cannot be made, ends as Stopped with
    // no message.
    if (m_dataFolder.trimmed().isEmpty() || !QDir().mkpath(m_archiveFolder))
        return result;

    result.archivePath = QDir(m_archiveFolder).absoluteFilePath(m_prefix + stamp() + u".zip"_s);
    const QFileInfo archiveInfo(result.archivePath);
    // A dangling link at that path reports exists() as false, so isSymLink is checked as well.
    if (archiveInfo.exists() || archiveInfo.isSymLink()) {
        if (!QFile::moveToTrash(result.archivePath, &result.trashedPath)) {
            // Never write over an earlier backup that could not be put aside.
            result.outcome = BackupResult::Outcome::Failed;
            result.message =
                u"같은 이름의 백업 파일을 휴지통으로 옮기지 못했습니다.\r\r%1"_s.arg(result.archivePath);
            return result;
        }
    }
    {
        QFile probe(result.archivePath);
        // NewOnly refuses a path that exists again after the trash move, so no file is
        // overwritten; this ends as Stopped without a message.
        if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return result;
    }
    // Returns a copy of result, so each caller's return hands back the Failed outcome. The archive
    // path is now this job's own file, which is why it may be removed.
    auto fail = [&](const QString& why) {
        QFile::remove(result.archivePath);
        result.outcome = BackupResult::Outcome::Failed;
        result.message = u"백업 파일을 만들지 못했습니다.\r\r%1\r\r%2"_s.arg(result.archivePath, why);
        return result;
    };
    m_observer.notifyArchiveStarted(result.archivePath);

    // Regular files directly in the data folder whatever their attributes (hidden and system ones too);
    // not subfolders, links, pipes or devices, which are no table files and could block the reading.
    const QDir data(m_dataFolder);
    // The archive folder may be the data folder itself; comparing canonical paths keeps the
    // claimed archive out of its own contents.
    const QString archiveCanonical = QFileInfo(result.archivePath).canonicalFilePath();
    const QFileInfoList files = data.entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);

    std::optional<QTemporaryDir> staging;
    QList<PlannedEntry> plan;
    qint64 totalBytes = 0;
    // The database is never read as it lies: a consistent copy is staged and archived under its name.
    auto addSnapshot = [&](PlannedEntry entry) {
        if (!m_snapshot)
            return u"데이터베이스 사본을 만드는 방법이 지정되지 않았습니다."_s;
        if (!staging) {
            staging.emplace(QDir(m_archiveFolder).filePath(u".snapshot-XXXXXX"_s));
            if (!staging->isValid())
                return staging->errorString();
        }
        entry.sourcePath = staging->filePath(entry.name);
        QString error;
        if (!m_snapshot(entry.sourcePath, &error) || !QFileInfo::exists(entry.sourcePath))
            return u"데이터베이스 사본을 만들지 못했습니다 : %1"_s.arg(error);
        entry.size = QFileInfo(entry.sourcePath).size();
        totalBytes += entry.size;
        plan.append(entry);
        return QString();
    };
    for (const QFileInfo& file : files) {
        if (!file.isFile() || file.canonicalFilePath() == archiveCanonical ||
            TDatabase::isSideFile(file.fileName(), m_databaseName))
            continue;
        PlannedEntry entry{file.fileName(), file.absoluteFilePath(), file.lastModified(), file.size()};
        if (file.fileName().compare(m_databaseName, Qt::CaseInsensitive) == 0) {
            if (m_databaseOutside)
                continue; // a stray file under the name the server's snapshot takes
            // The live database file itself is never planned; only its snapshot is.
            if (const QString error = addSnapshot(entry); !error.isEmpty())
                return fail(error);
            continue;
        }
        totalBytes += entry.size;
        plan.append(entry);
    }
    if (m_databaseOutside) {
        // With the database outside the folder, no folder file carries its date, so the program
        // clock dates the entry.
        if (const QString error = addSnapshot({m_databaseName, {}, Clock::now(), 0}); !error.isEmpty())
            return fail(error);
    }

    ZipWriter writer;
    if (!writer.open(result.archivePath))
        return fail(writer.errorString());
    for (const PlannedEntry& entry : std::as_const(plan)) {
        if (!writer.addFile(entry.name, entry.sourcePath, entry.modified))
            return fail(writer.errorString());
    }

    qint64 bytesBefore = 0; // of the entries already finished
    int finished = 0;
    int lastFile = -1;
    int lastTotal = -1;
    // Forwards progress only when either percent changed, so a large file does not flood the
    // observer.
    auto report = [&](int filePercent, int totalPercent) {
        if (filePercent == lastFile && totalPercent == lastTotal)
            return;
        lastFile = filePercent;
        lastTotal = totalPercent;
        m_observer.notifyProgress(filePercent, totalPercent);
    };
    writer.setCallbacks({
        [&](int index) {
            const QString& name = plan.at(index).name;
            m_observer.notifyFileStarted(name);
            m_observer.notifyStatus(compressingText(name));
            report(0, percent(bytesBefore, totalBytes));
        },
        [&](int index, qint64 bytesRead) {
            // E.g. 400 of 1000 bytes finished before, and 50 bytes into a 200-byte file, reports
            // 25 for the file and 45 overall.
            report(percent(bytesRead, plan.at(index).size), percent(bytesBefore + bytesRead, totalBytes));
        },
        [&](int index) {
            bytesBefore += plan.at(index).size;
            report(100, percent(bytesBefore, totalBytes));
            if (++finished == plan.size())
                m_observer.notifyStatus(savingText());
        },
    });
    // With an empty plan no callback fires, so the saving status is shown here.
    if (plan.isEmpty())
        m_observer.notifyStatus(savingText());
    if (!writer.close())
        return fail(writer.errorString());
    m_observer.notifyStatus(QString());

    result.outcome = BackupResult::Outcome::Done;
    result.fileCount = int(plan.size());
    return result;
}

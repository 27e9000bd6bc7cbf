/*
 * Restores a data folder from a ZIP archive in four stages, any of which may end the run before
 * the live data is touched. First every entry is checked by kind, name, size and ratio. Then a
 * safety archive of the current folder is made. Next the entries are inflated into a staging
 * folder while the limits and free space are enforced on the real bytes. Last the staged database
 * is verified before StagedSwap puts the files in place. The hooks supply readiness, snapshot,
 * verification and reopening; with switchDatabase set, the database is left out of the move.
 */
#include "RestoreJob.h"

#include "ArchiveNames.h"
#include "Database.h"
#include "StagedSwap.h"
#include "ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Clamped both ways, so a part beyond the whole, such as an entry inflating past its declared
// size, reports 100.
int percent(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return 100;
    return int(std::clamp<qint64>(part * 100 / whole, 0, 100));
}

QString problemText(ArchiveNames::Problem problem, const QString& name)
{
    using P = ArchiveNames::Problem;
    switch (problem) {
    case P::Empty:
        return u"이름이 없는 항목이 있습니다."_s;
    case P::Absolute:
        return u"절대 경로로 된 항목이 있습니다 : %1"_s.arg(name);
    case P::Drive:
        return u"드라이브 경로로 된 항목이 있습니다 : %1"_s.arg(name);
    case P::Parent:
        return u"상위 폴더(..)를 가리키는 항목이 있습니다 : %1"_s.arg(name);
    case P::Folder:
        return u"폴더 항목이 있습니다 : %1"_s.arg(name);
    case P::BadCharacter:
    case P::Reserved:
        return u"파일 이름으로 쓸 수 없는 항목이 있습니다 : %1"_s.arg(name);
    case P::None:
        break;
    }
    return {};
}

// The free space of the disk a folder is on, or would be on once made.
qint64 diskFreeSpace(const QString& folder)
{
    QDir dir(folder);
    while (!dir.exists() && !dir.isRoot()) {
        if (!dir.cdUp())
            break;
    }
    const QStorageInfo storage(dir.absolutePath());
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

QString megabytes(qint64 bytes)
{
    // Rounds up to whole megabytes and shows a negative value as 0; e.g. 1,048,577 bytes shows as
    // 2 MB.
    return u"%1 MB"_s.arg(
        QLocale(QLocale::Korean).toString((std::max<qint64>(bytes, 0) + (1 << 20) - 1) >> 20));
}

// More inflated bytes per stored byte than any real data folder gives.
bool beyondRatio(const ZipLimits& limits, qint64 inflated, qint64 stored)
{
    // Entries of up to ratioFreeBytes are never judged by ratio, and a stored size of 0 is taken
    // as 1 to avoid a division by zero.
    return inflated > limits.ratioFreeBytes && inflated / std::max<qint64>(stored, 1) > limits.maxRatio;
}

struct Planned
{
    ZipReader::Entry entry;
    QString name;          // plain file name
    bool database = false; // the database file, whatever the case of its name in the archive
    QString staged;        // its path in the staging folder
};

} // namespace

RestoreJob::RestoreJob(QString dataFolder, QString archivePath, RestoreHooks hooks)
    : m_dataFolder(std::move(dataFolder)), m_archivePath(std::move(archivePath)), m_hooks(std::move(hooks)),
      m_databaseName(TDatabase::fileName()), m_freeSpace(diskFreeSpace)
{
}

QString RestoreJob::confirmText()
{
    return u"기존의 사용중인 모든 자료가 삭제됩니다.\r\r복구 하시겠습니까?."_s;
}

QString RestoreJob::extractingText(const QString& fileName)
{
    return u" %1 파일 압축해제 중..."_s.arg(fileName);
}

QString RestoreJob::doneMessage(int fileCount)
{
    return u"압축 풀기 완료 : %1"_s.arg(fileCount);
}

QString RestoreJob::unusableMessage()
{
    return u"복구한 자료에 문제가 있거나, 프로그램 버전과 맞지 않습니다.\r\r구입처에 문의하세요"_s;
}

QString RestoreJob::refusal(const QString& reason) const
{
    return u"이 압축 파일로는 복구할 수 없습니다. 기존 자료는 그대로 두었습니다.\r\r%1\r\r%2"_s.arg(
        QDir::toNativeSeparators(m_archivePath), reason);
}

RestoreResult RestoreJob::run()
{
    RestoreResult result;
    if (m_dataFolder.trimmed().isEmpty())
        return result;
    // The cleaned absolute path fixes what the parent folder and the folder name are for the steps
    // below.
    const QDir data(QDir::cleanPath(QDir(m_dataFolder).absolutePath()));

    // Every exit from here on clears the status line and returns a copy of result with its outcome
    // and message set.
    auto finish = [&](RestoreResult::Outcome outcome, const QString& message) {
        m_observer.notifyStatus(QString());
        result.outcome = outcome;
        result.message = message;
        return result;
    };
    auto refuse = [&](const QString& reason) {
        return finish(RestoreResult::Outcome::Refused, refusal(reason));
    };
    const QString tooBig = u"압축을 풀면 허용된 크기를 넘는 항목이 있습니다 : %1"_s;
    const QString tooMany = u"항목이 너무 많습니다 (%1개 초과)."_s.arg(m_limits.maxEntries);
    const QString packedTooTight = u"압축률이 비정상적으로 높은 항목이 있습니다 : %1"_s;
    const auto noRoom = [this](qint64 needed, qint64 free) {
        return u"자료 폴더의 디스크 공간이 부족합니다. (필요 %1, 남은 공간 %2)"_s.arg(megabytes(needed),
                                                                                      megabytes(free));
    };

    // The ready hook runs before the archive is even opened, so a refusal here leaves nothing
    // made.
    if (m_hooks.ready) {
        QString why;
        if (!m_hooks.ready(&why))
            return finish(RestoreResult::Outcome::Refused,
                          u"지금은 복구할 수 없습니다. 기존 자료는 그대로 두었습니다.\r\r%1"_s.arg(why));
    }

    // 1. The archive's structure and every entry's name and kind, before anything else happens.
    ZipReader reader;
    const QString duplicate = u"같은 이름의 항목이 두 번 이상 있습니다"_s;
    if (!reader.open(m_archivePath)) {
        // Duplicate names get their own message, since the reader refuses such an archive when
        // opening it.
        if (reader.duplicateNames())
            return refuse(duplicate + u'.');
        return refuse(u"ZIP 압축 파일이 아니거나 손상된 파일입니다. (%1)"_s.arg(reader.errorString()));
    }
    if (reader.entries().size() > m_limits.maxEntries)
        return refuse(tooMany);
    QList<Planned> plan;
    QSet<QString> seen; // without regard to case: on Windows those names are one file
    qint64 declaredTotal = 0;
    for (const ZipReader::Entry& entry : reader.entries()) {
        const QString shown = ArchiveNames::printable(entry.name);
        switch (entry.kind) {
        case ZipReader::Kind::File:
            break;
        case ZipReader::Kind::Folder:
            return refuse(u"폴더 항목이 있습니다 : %1"_s.arg(shown));
        case ZipReader::Kind::Link:
            return refuse(u"링크 항목이 있습니다 : %1"_s.arg(shown));
        case ZipReader::Kind::Other:
            return refuse(u"일반 파일이 아닌 항목이 있습니다 : %1"_s.arg(shown));
        }
        const ArchiveNames::Result name = ArchiveNames::plainName(entry.name);
        if (name.problem != ArchiveNames::Problem::None)
            return refuse(problemText(name.problem, shown));
        if (entry.encrypted)
            return refuse(u"암호가 걸린 항목이 있습니다 : %1"_s.arg(shown));
        // A journal or WAL belongs to the database file it was written beside, never to a restored one.
        if (TDatabase::isSideFile(name.plainName, m_databaseName))
            return refuse(u"데이터베이스 보조 파일은 복구할 수 없습니다 : %1"_s.arg(shown));
        // Case folding makes "a.txt" and "A.TXT" one key, so the second of them is refused.
        const QString key = name.plainName.toCaseFolded();
        if (seen.contains(key))
            return refuse(duplicate + u" : "_s + name.plainName);
        seen.insert(key);
        // The running sum stops at the first entry that pushes it over the total limit, and it is
        // the space checked below.
        declaredTotal += entry.size;
        if (entry.size > m_limits.maxEntryBytes || declaredTotal > m_limits.maxTotalBytes)
            return refuse(tooBig.arg(shown));
        if (beyondRatio(m_limits, entry.size, entry.compressedSize))
            return refuse(packedTooTight.arg(shown));
        // Under the database's own name, so that "DRIVANA.DB" replaces the database and is no stray file.
        const bool database = name.plainName.compare(m_databaseName, Qt::CaseInsensitive) == 0;
        // A database entry named in any case is staged under m_databaseName, so it lands on the
        // live database's exact name.
        plan.append({entry, database ? m_databaseName : name.plainName, database, {}});
    }
    // Every table lives in the database: an archive without it holds none of this program's data.
    if (std::none_of(plan.cbegin(), plan.cend(), [](const Planned& p) { return p.database; })) {
        return refuse(
            u"이 프로그램의 백업 파일이 아닙니다. 데이터베이스 파일이 없습니다 : %1"_s.arg(m_databaseName));
    }
    // The parent of the data folder, where the staging folder is made too; diskFreeSpace climbs to
    // the nearest existing folder.
    const QString dataDisk = QFileInfo(data.path()).absolutePath();
    // An unknown free space (-1) skips this check; otherwise the declared total plus the margin
    // must fit in what is free.
    if (const qint64 free = m_freeSpace(dataDisk); free >= 0 && declaredTotal + m_limits.spaceMargin > free)
        return refuse(noRoom(declaredTotal + m_limits.spaceMargin, free));

    // 2. The safety archive of the data folder as it is now.
    BackupJob safety(m_dataFolder, BackupJob::safetyFolder());
    safety.setArchivePrefix(u"Auto_"_s);
    safety.setDatabaseName(m_databaseName);
    // With a switch hook the database is not a file of the folder, so the safety archive takes its
    // snapshot under the database name.
    safety.setDatabaseOutsideFolder(bool(m_hooks.switchDatabase));
    safety.setSnapshot(m_hooks.snapshot);
    safety.setObserver(m_observer);
    const BackupResult made = safety.run();
    if (!made.done()) {
        // A safety backup that stopped without a message becomes Stopped; any other failure
        // becomes Failed with the backup's message.
        return finish(made.outcome == BackupResult::Outcome::Stopped ? RestoreResult::Outcome::Stopped
                                                                     : RestoreResult::Outcome::Failed,
                      made.message);
    }
    result.safetyArchive = made.archivePath;

    // 3. Inflate into a staging folder beside the data folder, on the same file system.
    auto failed = [&](const QString& why) {
        return finish(RestoreResult::Outcome::Failed,
                      u"압축을 풀지 못했습니다. 기존 자료는 그대로 두었습니다.\r\r%1"_s.arg(why));
    };
    const QFileInfo dataInfo(data.path());
    if (!QDir().mkpath(dataInfo.absolutePath()))
        return failed(QDir::toNativeSeparators(dataInfo.absolutePath()));
    // The staging folder is deleted, with everything left in it, whenever run returns.
    QTemporaryDir staging(
        QDir(dataInfo.absolutePath()).filePath(u"."_s + dataInfo.fileName() + u"-restore-XXXXXX"_s));
    if (!staging.isValid())
        return failed(staging.errorString());

    m_observer.notifyListCleared();
    // What the headers claim is not trusted: the real bytes stop where the disk, less its margin, ends.
    // Measured after the safety archive, which may have taken from the same disk.
    const qint64 freeNow = m_freeSpace(dataDisk);
    // Without a known free space the room is unlimited; e.g. 900 MB free less a 100 MB margin
    // leaves 800 MB for inflated bytes.
    const qint64 room = freeNow < 0 ? std::numeric_limits<qint64>::max() : freeNow - m_limits.spaceMargin;
    qint64 inflatedTotal = 0;
    qint64 declaredDone = 0;
    for (Planned& planned : plan) {
        const QString shown = ArchiveNames::printable(planned.entry.name);
        m_observer.notifyFileStarted(planned.name);
        m_observer.notifyStatus(extractingText(planned.name));
        m_observer.notifyProgress(0, percent(declaredDone, declaredTotal));

        planned.staged = staging.filePath(planned.name);
        QFile out(planned.staged);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return failed(planned.staged + u": "_s + out.errorString());
        qint64 entryBytes = 0;
        QString stop; // why the reading stopped, when it was the limits
        const ZipReader::ReadResult read = reader.read(planned.entry, [&](const char* bytes, qint64 size) {
            entryBytes += size;
            inflatedTotal += size;
            // The limits are tested before a chunk is written, so a chunk that crosses one never
            // reaches the disk.
            if (entryBytes > m_limits.maxEntryBytes || inflatedTotal > m_limits.maxTotalBytes)
                stop = tooBig.arg(shown);
            else if (beyondRatio(m_limits, entryBytes, planned.entry.compressedSize))
                stop = packedTooTight.arg(shown);
            else if (inflatedTotal > room)
                stop = noRoom(inflatedTotal + m_limits.spaceMargin, freeNow);
            if (!stop.isEmpty())
                return false;
            if (out.write(bytes, size) != size)
                return false;
            m_observer.notifyProgress(
                percent(entryBytes, planned.entry.size),
                percent(declaredDone + std::min(entryBytes, planned.entry.size), declaredTotal));
            return true;
        });
        switch (read) {
        case ZipReader::ReadResult::Ok:
            break;
        case ZipReader::ReadResult::Stopped:
            // A stop with a reason came from the limits and refuses the archive; one without a
            // reason was a failed write to the staged file.
            if (!stop.isEmpty())
                return refuse(stop);
            return failed(planned.staged + u": "_s + out.errorString());
        case ZipReader::ReadResult::BadCrc:
            return refuse(u"CRC 검사에 실패한 항목이 있습니다 : %1"_s.arg(shown));
        case ZipReader::ReadResult::Failed:
            return refuse(u"압축을 풀 수 없는 항목이 있습니다 : %1 (%2)"_s.arg(shown, reader.errorString()));
        }
        // The staged file takes the entry's modification time, so the restored file keeps the date
        // it was archived with.
        if (planned.entry.modified.isValid())
            out.setFileTime(planned.entry.modified, QFileDevice::FileModificationTime);
        if (!out.flush() || out.error() != QFileDevice::NoError)
            return failed(planned.staged + u": "_s + out.errorString());
        out.close();
        declaredDone += planned.entry.size;
        m_observer.notifyProgress(100, percent(declaredDone, declaredTotal));
    }
    m_observer.notifyStatus(QString());

    // The staged database must open, pass its check and carry the schema before the live one is given up.
    for (const Planned& planned : std::as_const(plan)) {
        if (!planned.database)
            continue;
        QString error;
        // Only database entries are verified, and a missing verify hook counts as a failed check.
        if (!m_hooks.verify || !m_hooks.verify(planned.staged, &error)) {
            return finish(RestoreResult::Outcome::Unusable,
                          refusal(u"데이터베이스에 문제가 있거나, 프로그램 버전과 맞지 않습니다. (%1)"_s.arg(
                              error.trimmed())));
        }
    }
    // 4. Into place.
    QList<StagedSwap::File> files;
    for (const Planned& planned : std::as_const(plan)) {
        // With a switch hook, the staged database is not among the files moved into the data
        // folder.
        if (!(planned.database && m_hooks.switchDatabase))
            files.append({planned.name, planned.staged, planned.database});
    }
    const StagedSwap::Result swapped =
        StagedSwap::run(data.path(), staging.filePath(u".replaced"_s), files, m_hooks);
    switch (swapped.outcome) {
    case StagedSwap::Result::Outcome::Moved:
        break;
    case StagedSwap::Result::Outcome::ReopenFailed:
        // When the files were moved but the tables did not reopen, the count still reports the
        // files now in place.
        if (swapped.moved)
            result.fileCount = int(plan.size());
        return finish(RestoreResult::Outcome::ReopenFailed, unusableMessage());
    case StagedSwap::Result::Outcome::NotStarted:
        return failed(swapped.error);
    case StagedSwap::Result::Outcome::Failed: {
        // The message depends on whether the old files were put back; if they were not, it points
        // to the safety archive as the way to the earlier data.
        const QString message =
            swapped.undone ? u"복구한 파일을 자료 폴더로 옮기지 못해 기존 자료로 되돌렸습니다.\r\r%1"_s.arg(
                                 swapped.error)
                           : u"복구한 파일을 자료 폴더로 옮기지 못했고, 기존 자료로 모두 되돌리지도 "
                             u"못했습니다.\r\r%1\r\r"
                             u"복구 전 자료는 %2 에 있습니다."_s.arg(
                                 swapped.error, QDir::toNativeSeparators(made.archivePath));
        return finish(RestoreResult::Outcome::Failed, message);
    }
    }

    result.fileCount = int(plan.size());
    // The restored hook runs only after full success and receives the safety archive's path for
    // its record.
    if (m_hooks.restored)
        m_hooks.restored(m_archivePath, result.fileCount, result.safetyArchive);
    return finish(RestoreResult::Outcome::Restored, doneMessage(result.fileCount));
}

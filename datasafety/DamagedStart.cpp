/*
 * Handles a start whose database is damaged. recover moves the file aside before anything else. It
 * then looks in the program's own Backup folder for the newest plain backup and, if the operator
 * agrees, runs a RestoreJob whose hooks expect no open tables. Each message names where the
 * damaged file now lies.
 */
#include "DamagedStart.h"

#include "AuditTrail.h"
#include "BackupFolder.h"
#include "DataFileCheck.h"
#include "Database.h"
#include "Dialogs.h"
#include "EngineError.h"
#include "RestoreJob.h"
#include "Startup.h"

#include <QDir>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace DamagedStart {

QString newestBackup(const QString& folder)
{
    // Only six digits, an underscore and six digits match, so prefixed safety archives such as
    // "Auto_..." are skipped.
    static const QRegularExpression name(u"^\\d{6}_\\d{6}\\.zip$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    QString newest;
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // Fixed-width names with the year first compare as text in date order, so the greatest is
        // the newest.
        if (name.match(file).hasMatch() && (newest.isEmpty() || file.toLower() > newest.toLower()))
            newest = file;
    }
    return newest.isEmpty() ? QString() : QDir(folder).absoluteFilePath(newest);
}

QString restoreQuestion(const QString& asideFile, const QString& backup)
{
    return u"데이터 파일이 손상되어 열 수 없습니다.\r\r손상된 파일은 %1 에 옮겨 두었습니다.\r\r"
           u"가장 최근 백업으로 복구하시겠습니까?\r%2\r\r아니오를 누르면 빈 자료로 시작합니다."_s.arg(
               QDir::toNativeSeparators(asideFile), QDir::toNativeSeparators(backup));
}

QString noBackupMessage(const QString& asideFile)
{
    return u"데이터 파일이 손상되어 열 수 없습니다.\r\r손상된 파일은 %1 에 옮겨 두었습니다.\r\r"
           u"복구할 백업 파일이 없어 빈 자료로 시작합니다."_s.arg(QDir::toNativeSeparators(asideFile));
}

QString notMovedMessage(const QString& error)
{
    return u"데이터 파일이 손상되어 열 수 없습니다.\r\r손상된 파일을 옮기지 못해 프로그램을 마칩니다.\r\r%1"_s
        .arg(error);
}

RestoreHooks hooksWithoutDatabase(const QString& dataFolder)
{
    // No tables are open yet and the data folder holds no database now: the safety archive takes the
    // other files.
    RestoreHooks hooks;
    // With no live database there is nothing to copy, so this fails, giving the database file name
    // as its reason.
    hooks.snapshot = [](const QString&, QString* why) {
        if (why)
            *why = TDatabase::fileName();
        return false;
    };
    hooks.verify = [](const QString& file, QString* why) { return TDatabase::checkFile(file, why); };
    hooks.closeTables = [] {};
    // The restored database brought to this version, as the start goes on to open it.
    hooks.openTables = [] { return Startup::prepareDataFolder().ok; };
    // Opens its own connection to write the audit entry, since none of the program's tables are
    // open yet.
    hooks.restored = [dataFolder](const QString& archive, int fileCount, const QString& safetyArchive) {
        try {
            TDatabase db;
            db.open(dataFolder);
            AuditTrail::recordRestore(db, archive, fileCount, safetyArchive);
        } catch (const EngineError&) {
            // The files are back: a trail entry that cannot be written undoes none of it.
        }
    };
    return hooks;
}

bool recover(const QString& dataFolder)
{
    QString error;
    const QString aside = DataFileCheck::putAside(QDir(dataFolder).filePath(TDatabase::fileName()), &error);
    // If the damaged file cannot be moved aside, the start ends.
    if (aside.isEmpty()) {
        Dialogs::message(notMovedMessage(error));
        return false;
    }
    const QString backup = newestBackup(BackupFolder::programDefault());
    if (backup.isEmpty()) {
        Dialogs::message(noBackupMessage(aside));
        return true;
    }
    // No keeps the file moved aside and lets the start go on with empty data.
    if (!Dialogs::confirm({Dialogs::Kind::Question, {}, restoreQuestion(aside, backup), false}))
        return true;

    RestoreJob job(dataFolder, backup, hooksWithoutDatabase(dataFolder));
    const RestoreResult result = job.run();
    // Any outcome but Restored stops the start, showing the job's message when there is one.
    if (result.outcome != RestoreResult::Outcome::Restored) {
        if (!result.message.isEmpty())
            Dialogs::message(result.message);
        return false;
    }
    Dialogs::message(RestoreJob::doneMessage(result.fileCount));
    return true;
}

} // namespace DamagedStart

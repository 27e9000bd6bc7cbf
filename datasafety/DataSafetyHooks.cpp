#include "DataSafetyHooks.h"

#include "AppState.h"
#include "AuditTrail.h"
#include "BackupFolder.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "ResidentSeal.h"
#include "SchemaSetup.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString backupSetting(TDm& dm)
{
    QString setting;
    TTable* setup = dm.DbSetUp;
    if (setup && setup->active() && setup->recordCount() > 0) {
        try {
            setting = setup->field(u"BackupPath"_s).asString();
        } catch (const EngineError&) {
            setting.clear();
        }
    }
    return setting;
}

} // namespace

namespace DataSafetyHooks {

BackupJob::Snapshot SnapshotFor(TDm& dm)
{
    return [&dm](const QString& targetFile, QString* error) {
        try {
            dm.Database.snapshotTo(targetFile);
            return true;
        } catch (const EngineError& e) {
            if (error)
                *error = e.message();
            return false;
        }
    };
}

RestoreHooks HooksFor(TDm& dm)
{
    RestoreHooks hooks;
    hooks.snapshot = SnapshotFor(dm);
    hooks.verify = [](const QString& file, QString* error) { return TDatabase::checkFile(file, error); };
    hooks.closeTables = [&dm] {
        dm.closeAll();
        dm.Database.close();
    };
    hooks.openTables = [&dm] {
        try {
            dm.Database.open(DataPath);
            // An older backup comes back with its resident numbers whole: they are sealed before any
            // screen reads the tables.
            SchemaSetup::addSealFields(dm.Database);
            SchemaSetup::createMissing(dm.Database); // the audit trail of an older backup
            ResidentSeal::sealStoredNumbers(dm.Database);
            dm.openAll();
            return true;
        } catch (const EngineError&) {
            // Half-open components would show a database the program cannot use.
            dm.closeAll();
            dm.Database.close();
            return false;
        }
    };
    hooks.restored = [&dm](const QString& archive, int fileCount, const QString& safetyArchive) {
        try {
            AuditTrail::recordRestore(dm.Database, archive, fileCount, safetyArchive);
        } catch (const EngineError&) {
            // The files are back and the tables open: a trail entry that cannot be written undoes none of it.
        }
    };
    return hooks;
}

QString BackupFolderFor(TDm& dm)
{
    return BackupFolder::resolve(backupSetting(dm));
}

bool ConfirmBackupFolder(TDm& dm)
{
    const QString setting = backupSetting(dm);
    const QString folder = BackupFolder::resolve(setting);
    if (BackupFolder::isProgramDefault(setting) || QFileInfo(folder).isDir())
        return true;
    // A folder named by the setting may belong to another computer: making it unasked would scatter
    // backups where nobody looks for them.
    return Dialogs::confirm({Dialogs::Kind::Question, {}, BackupJob::newFolderQuestion(folder), true});
}

BackupJob BackupJobFor(TDm& dm)
{
    BackupJob job(DataPath, BackupFolderFor(dm));
    job.setDatabaseName(TDatabase::fileName());
    job.setSnapshot(SnapshotFor(dm));
    return job;
}

} // namespace DataSafetyHooks

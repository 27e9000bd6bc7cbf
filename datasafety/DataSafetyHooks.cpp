#include "DataSafetyHooks.h"

#include "AppState.h"
#include "AuditTrail.h"
#include "BackupFolder.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "ResidentSeal.h"
#include "SchemaSetup.h"
#include "ServerBackup.h"

#include <QFileInfo>

#include <memory>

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

// Runs a step of the store's work; false with its message when it throws.
template <typename Step> bool attempt(QString* error, const Step& step)
{
    try {
        step();
        return true;
    } catch (const EngineError& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

} // namespace

namespace DataSafetyHooks {

BackupJob::Snapshot SnapshotFor(TDm& dm)
{
    return [&dm](const QString& targetFile, QString* error) {
        return attempt(error, [&] { dm.Database.snapshotTo(targetFile); });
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

BackupJob BackupJobFor(TDm& dm, const QString& folder)
{
    BackupJob job(DataPath, folder.isEmpty() ? BackupFolderFor(dm) : folder);
    const bool server = dm.Database.isServer();
    job.setDatabaseName(server ? ServerBackup::entryName() : TDatabase::fileName());
    job.setDatabaseOutsideFolder(server);
    job.setSnapshot(SnapshotFor(dm));
    return job;
}

RestoreHooks ImportHooksFor(TDm& dm)
{
    RestoreHooks hooks = HooksFor(dm);
    if (!dm.Database.isServer())
        return hooks;
    hooks.ready = [&dm](QString* error) {
        return attempt(error, [&] { ServerBackup::checkNoOtherDesk(dm.Database); });
    };
    hooks.verify = [&dm](const QString& staged, QString* error) {
        return TDatabase::checkFile(staged, error) &&
               attempt(error, [&] { ServerBackup::replaceTables(dm.Database, staged); });
    };
    // The rows are in the server's tables already; closing and opening them again shows them.
    hooks.switchDatabase = [](QString*) { return true; };
    return hooks;
}

RestoreJob RestoreJobFor(TDm& dm, const QString& archive)
{
    RestoreHooks hooks = HooksFor(dm);
    if (!dm.Database.isServer()) {
        RestoreJob job(DataPath, archive, hooks);
        job.setDatabaseName(TDatabase::fileName());
        return job;
    }
    // One restore of the server's database from the first question to the switch.
    auto server = std::make_shared<std::unique_ptr<ServerBackup::Restore>>();
    hooks.ready = [&dm, server](QString* error) {
        return attempt(error, [&] {
            *server = std::make_unique<ServerBackup::Restore>(dm.Database);
            (*server)->checkReady();
        });
    };
    hooks.verify = [server](const QString& dump, QString* error) {
        return attempt(error, [&] { (*server)->load(dump); });
    };
    hooks.switchDatabase = [server](QString* error) {
        return attempt(error, [&] { (*server)->switchIn(); });
    };
    RestoreJob job(DataPath, archive, hooks);
    job.setDatabaseName(ServerBackup::entryName());
    return job;
}

} // namespace DataSafetyHooks

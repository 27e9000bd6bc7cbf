#pragma once

#include "BackupJob.h"
#include "RestoreJob.h"

#include <QString>

class TDm;

// What backup and restore need from the data module, in one place: the database snapshot, the check of a
// staged database, closing and opening the tables, and the backup folder setting.
namespace DataSafetyHooks {

// A consistent copy of the live database (VACUUM INTO, or pg_dump on a server), the engine's error text on
// failure.
BackupJob::Snapshot SnapshotFor(TDm& dm);

// Snapshot and check through the store; the tables closed with the connection, so the database file and
// its side files are free to be replaced, and opened again on DataPath. A failed reopening leaves
// everything closed.
RestoreHooks HooksFor(TDm& dm);

// The folder of backups: Setup.BackupPath as BackupFolder resolves it ("Backup" beside the program when
// the setting means it or cannot be read). Nothing is created.
QString BackupFolderFor(TDm& dm);

// Whether a backup may go ahead into BackupFolderFor(dm): the program's own Backup is made when missing,
// a set folder that does not exist is asked about first (No as the default).
bool ConfirmBackupFolder(TDm& dm);

// A backup of DataPath into `folder` (BackupFolderFor(dm) when empty), snapshot attached; on a server, its
// dump in place of the database file.
BackupJob BackupJobFor(TDm& dm, const QString& folder = {});

// A restore of an archive into DataPath with HooksFor(dm); on a server, the archive's dump is loaded
// beside the live database and switched in (refused while another desk is connected).
RestoreJob RestoreJobFor(TDm& dm, const QString& archive);

} // namespace DataSafetyHooks

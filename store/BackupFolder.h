#pragma once

#include <QString>

// The folder that receives backups, from the setting "백업경로" (Setup.BackupPath). The program folder's own
// Backup is kept as an empty setting and found anew at each use, so a data folder copied to another
// computer, or restored there, backs up beside the program that runs it. Rows written before kept that
// default as an absolute path: a folder named Backup in a program folder (this one, another installation's
// here, or one that is not on this computer at all) is taken as the default too.
namespace BackupFolder {

// "Backup" beside the program.
QString programDefault();

// Whether the setting means the program folder's own Backup.
bool isProgramDefault(const QString& setting);

// The folder to back up into: the program folder's Backup, or the set folder (a relative one taken from
// the program folder). Nothing is created.
QString resolve(const QString& setting);

// The setting as the settings screen shows it (the default as the folder it stands for), and the typed
// text as the row keeps it (empty for the default).
QString shown(const QString& setting);
QString stored(const QString& typed);

} // namespace BackupFolder

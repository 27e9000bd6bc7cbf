#pragma once

#include "RestoreJob.h"

#include <QString>

// What the start does with a damaged database file: the file is moved aside whole, and the newest backup
// beside the program is offered in its place. The backup folder setting lives in the damaged file, so only
// the program's own Backup is searched.
namespace DamagedStart {

// The newest backup in a folder by the date in its name ("YYMMDD_hhmmss.zip"); a restore's safety
// archives ("Auto_...") are left out, as one made at a start-up holds no database. Empty when none.
QString newestBackup(const QString& folder);

// The question, and the messages where no backup is there or the file could not be moved.
QString restoreQuestion(const QString& asideFile, const QString& backup);
QString noBackupMessage(const QString& asideFile);
QString notMovedMessage(const QString& error);

// A restore into a data folder whose database was moved aside: no tables to close, the other files for the
// safety archive, the restored database brought to this version.
RestoreHooks hooksWithoutDatabase(const QString& dataFolder);

// Moves the damaged database of the data folder aside and asks whether the newest backup is to be put
// back. True when the start may go on: the backup restored, or an empty data file chosen; false when the
// file could not be moved or the restore failed (its message shown).
bool recover(const QString& dataFolder);

} // namespace DamagedStart

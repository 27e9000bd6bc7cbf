#pragma once

#include "RestoreJob.h"

#include <QList>
#include <QString>

// The last step of putting a whole new set of files into the data folder (a restore, an import of an older
// installation): the tables closed, each staged file renamed into place with the file it replaces (and, for
// the database, its old log and journal) moved aside first, the tables opened again. Every step is a rename
// on one file system, so a failure midway is undone step by step and a crash leaves whole files.
namespace StagedSwap {

struct File
{
    QString name;          // plain file name in the data folder
    QString staged;        // where it waits, beside the data folder on the same disk
    bool database = false; // the database file: its side files go aside too
};

struct Result
{
    enum class Outcome {
        Moved,        // in place, tables open again
        NotStarted,   // the data folder could not take the files; nothing was closed or moved
        Failed,       // not moved; `undone` tells whether the data folder is as it was
        ReopenFailed, // the tables did not open again (after the move, or after undoing it)
    };
    Outcome outcome = Outcome::Failed;
    bool moved = false; // every file is in place (also when the tables did not open again)
    bool undone = true;
    QString error; // the failed rename, when Failed
};

// Checks first that the data folder exists or can be made and that no file to replace is a folder.
// `asideFolder` receives the replaced files and is created.
Result run(const QString& dataFolder, const QString& asideFolder, const QList<File>& files,
           const RestoreHooks& hooks);

} // namespace StagedSwap

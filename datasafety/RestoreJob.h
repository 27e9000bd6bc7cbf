#pragma once

#include "BackupJob.h"
#include "ZipObserver.h"

#include <QString>

#include <functional>

// How far an archive from outside may inflate. Counted on the real bytes while inflating; the sizes the
// headers claim are only used to refuse early.
struct ZipLimits
{
    qint64 maxEntries = 10000;
    qint64 maxTotalBytes = qint64(16) << 30;
    qint64 maxEntryBytes = qint64(16) << 30;
    // Inflated bytes per stored byte. A data folder's tables and files pack a few times, seldom tens of
    // times; only runs of one byte pack near deflate's limit of about a thousand. Small entries are exempt.
    qint64 maxRatio = 200;
    qint64 ratioFreeBytes = qint64(1) << 20;
    // Free space left on the data folder's disk after extracting, for the tables to go on working.
    qint64 spaceMargin = qint64(64) << 20;
};

// What the restore needs from the table engine. Every member but the last must be set.
struct RestoreHooks
{
    BackupJob::Snapshot snapshot; // for the safety archive
    // Whether a staged database is one the tables can open: sound, and carrying the schema.
    std::function<bool(const QString& file, QString* error)> verify;
    std::function<void()> closeTables;
    std::function<bool()> openTables;
    // Once the files are in place and the tables open again: the restore's entry in the audit trail of the
    // restored tables (the archive, the files put back, the safety archive). Optional.
    std::function<void(const QString& archive, int fileCount, const QString& safetyArchive)> restored;
    // When the tables live on a server rather than in a file of the data folder, both are set: whether a
    // restore can go on now (asked before anything else), and, once the tables are closed, the database
    // that `verify` loaded put in place of the live one. The archive's database entry stays out of the
    // data folder then.
    std::function<bool(QString* error)> ready;
    std::function<bool(QString* error)> switchDatabase;
};

struct RestoreResult
{
    enum class Outcome {
        Restored, // the files are in place and the tables open again
        Stopped,  // the safety archive could not be made or the data folder is not set: no message
        Refused,  // the archive is unsafe, unreadable or holds no database, or the server is not ready for a
                  // restore; nothing was closed or touched
        Unusable, // its database fails the verify hook; nothing was closed or touched
        Failed,   // the files could not be put in place; the data folder was put back as it was
        ReopenFailed, // the files are in place but the tables did not open again
    };
    Outcome outcome = Outcome::Stopped;
    int fileCount = 0;     // entries extracted (Restored, ReopenFailed)
    QString safetyArchive; // "Backup/Auto_YYMMDD_hhmmss.zip", when it was made
    QString message;       // for every outcome but Restored and Stopped: the text to show
};

// Puts the files of a backup archive back into the data folder:
//   1. open the archive and check every entry's name and kind (refuse the whole archive on any problem, and
//      an archive without the database);
//   2. pack the current data folder into the safety archive "Auto_<stamp>.zip" in Backup beside the program;
//   3. inflate every entry into a staging folder beside the data folder, counting entries and bytes and
//      checking CRCs, and have the database opened and checked;
//   4. close the tables, move the staged files into the data folder (each a rename on the same file system,
//      the replaced files and the old database's side files moved aside so a failure can put them back),
//      open the tables again.
// Files of the data folder that are not in the archive stay as they are.
class RestoreJob
{
public:
    RestoreJob(QString dataFolder, QString archivePath, RestoreHooks hooks);

    static QString confirmText();
    static QString extractingText(const QString& fileName);
    static QString doneMessage(int fileCount);
    static QString unusableMessage();

    void setLimits(const ZipLimits& limits) { m_limits = limits; }
    void setDatabaseName(const QString& name) { m_databaseName = name; }
    void setObserver(ZipObserver observer) { m_observer = std::move(observer); }
    // The free bytes of the disk holding a folder; by default the file system's own figure.
    using FreeSpace = std::function<qint64(const QString& folder)>;
    void setFreeSpace(FreeSpace freeSpace) { m_freeSpace = std::move(freeSpace); }

    RestoreResult run();

private:
    QString refusal(const QString& reason) const;

    QString m_dataFolder;
    QString m_archivePath;
    RestoreHooks m_hooks;
    ZipLimits m_limits;
    QString m_databaseName;
    ZipObserver m_observer;
    FreeSpace m_freeSpace;
};

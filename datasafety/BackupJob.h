#pragma once

#include "ZipObserver.h"

#include <QString>

#include <functional>

struct BackupResult
{
    enum class Outcome {
        Done,
        Stopped,  // the archive could not be created or the data folder is not set: ends without a message
        Failed,   // message says why
        Declined, // the operator chose not to make the missing backup folder
    };
    Outcome outcome = Outcome::Stopped;
    QString archivePath;
    int fileCount = 0;
    QString trashedPath; // where an archive of the same name went, when there was one
    QString message;

    bool done() const { return outcome == Outcome::Done; }
};

// Packs every file directly in the data folder into "<prefix>YYMMDD_hhmmss.zip" in the archive folder.
// The tables stay open meanwhile, so the live database file is never read: the snapshot callback writes a
// consistent copy of it into a staging folder, and that copy is stored under the database file's name and
// date. The database's side files (journal, WAL) are not archived.
class BackupJob
{
public:
    // Writes a consistent copy of the live database to targetFile (the store does it with VACUUM INTO).
    using Snapshot = std::function<bool(const QString& targetFile, QString* error)>;

    BackupJob(QString dataFolder, QString archiveFolder);

    // Where restore puts its safety archive, whatever the setting says: "Backup" beside the program.
    static QString safetyFolder();
    // "YYMMDD_hhmmss" of the program clock.
    static QString stamp();

    // The status line while a file is compressed, and while the archive is written out.
    static QString compressingText(const QString& fileName);
    static QString savingText();
    // The backup screen's message at the end, and the automatic backup screen's status line.
    static QString doneMessage(int fileCount);
    static QString doneStatus(int fileCount);
    // The question before a set backup folder that does not exist is made, and the automatic backup
    // screen's status line when the answer was No.
    static QString newFolderQuestion(const QString& folder);
    static QString noFolderStatus();

    void setArchivePrefix(const QString& prefix)
    {
        m_prefix = prefix;
    } // "Auto_" for restore's safety archive
    void setDatabaseName(const QString& name) { m_databaseName = name; }
    // The tables live on a server, not in a file of the data folder: the snapshot is archived under the
    // database name all the same.
    void setDatabaseOutsideFolder(bool outside) { m_databaseOutside = outside; }
    void setSnapshot(Snapshot snapshot) { m_snapshot = std::move(snapshot); }
    void setObserver(ZipObserver observer) { m_observer = std::move(observer); }

    BackupResult run();

private:
    QString m_dataFolder;
    QString m_archiveFolder;
    QString m_prefix;
    QString m_databaseName;
    bool m_databaseOutside = false;
    Snapshot m_snapshot;
    ZipObserver m_observer;
};

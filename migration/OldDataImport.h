#pragma once

#include "ImportReport.h"
#include "RestoreJob.h"

#include <QString>

#include <functional>
#include <memory>

class QTemporaryDir;
class TDatabase;

// Moves a range in from the old program: its Paradox tables (CP949 text, memos in .MB files), its
// Drivana.ini and SaleInfo.ini, its photo folder `pic`.
//
//     OldDataImport import(oldFolder, DataPath);
//     const ImportReport& report = import.stage();    // everything read into a folder beside the target
//     ... show the report, ask ...
//     import.place(hooks);                             // safety archive, then the staged files into place
//
// stage() never touches the target; a failure or a cancel there leaves it as it was. Rows are written
// through the table components (TTable::insertRow), so every rule the store applies to a stored value
// applies to imported ones too.
class OldDataImport
{
public:
    // Where the old tables are: the folder itself, or its `Data` subfolder (an old program folder given).
    // The settings files and `pic` are looked for beside the tables and then one folder up. Empty when
    // neither holds a table of the schema.
    struct Source
    {
        QString tables;
        QString programFolder;
    };
    static Source locate(const QString& folder);

    // target: the data folder to be replaced; the program folder receives the settings files and `pic`.
    OldDataImport(QString oldFolder, QString dataFolder, QString programFolder);
    ~OldDataImport();
    OldDataImport(const OldDataImport&) = delete;
    OldDataImport& operator=(const OldDataImport&) = delete;

    // (table, rows done, rows in all tables), every few hundred rows and at each table's end. It may throw
    // EngineError: the import then fails as if the engine had.
    using Progress = std::function<void(const QString& table, qint64 done, qint64 total)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Asked between rows; true stops the import (Cancelled).
    void setCancelled(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }

    // Reads every table of the schema present in the old folder into a staged data folder beside the target
    // and saves the report beside the data folder (reportFile()).
    const ImportReport& stage();
    const ImportReport& report() const { return m_report; }
    QString reportFile() const { return m_reportFile; }

    struct Placed
    {
        bool ok = false;
        QString safetyArchive; // the archive of the data folder as it was, when one was made
        QString message;       // why not, when not
    };
    // After a staged import: packs the data folder as it is into "Auto_<stamp>.zip" in Backup beside the
    // program (as the restore does), then puts the staged database in place (the hooks close and reopen the
    // tables; the snapshot hook writes the live database into the archive), then the settings files and
    // the photos.
    Placed place(const RestoreHooks& hooks);

    // Whether a data folder's database holds rows worth asking about before it is replaced: any table but
    // the settings row, the operators and the postal codes, which every installation has.
    static bool holdsData(TDatabase& db);

    // The report's file name: "이전자료_<YYMMDD_hhmmss>.txt" beside the data folder.
    static QString reportFileFor(const QString& dataFolder);

private:
    void importTables(TDatabase& db);
    void convertSettings();

    QString m_oldFolder;
    QString m_dataFolder;
    QString m_programFolder;
    Source m_source;
    Progress m_progress;
    std::function<bool()> m_cancelled;
    ImportReport m_report;
    QString m_reportFile;
    std::unique_ptr<QTemporaryDir> m_staging;
};

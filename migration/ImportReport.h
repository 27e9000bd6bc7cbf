#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What the import of an older installation's data folder took over, table by table, and everything it
// could not take over exactly: rows refused with the reason, values kept or cut with the field, tables
// missing or unreadable. Shown before anything is replaced and saved beside the data folder.
struct TableImport
{
    enum class State {
        Imported,   // read whole (rows may have been refused)
        Missing,    // no such file in the old folder: the table starts empty
        Unreadable, // the file is there but could not be read: the table starts empty
    };

    QString table;    // the table's name in this program
    QString fileName; // the old file as found
    State state = State::Imported;
    int read = 0;
    int imported = 0;
    QMap<QString, int> refused; // reason → rows refused for it
    QMap<QString, int> changed; // "reason: field" → values taken over other than exactly
    QStringList details;        // the first rows concerned, each with its row number in the old table
    QString error;              // why the table could not be read

    int refusedCount() const;
    void note(int row, const QString& what); // a detail line, the first few kept
};

struct ImportReport
{
    enum class Outcome {
        Staged,    // every table read: ready to be put in place
        Cancelled, // the operator stopped it; nothing was replaced
        Failed,    // the engine or a file failed; nothing was replaced (`error` says why)
    };

    QString source;
    QDateTime at;
    Outcome outcome = Outcome::Failed;
    QString error;
    QList<TableImport> tables;
    QStringList files; // the settings files and the photo folder found beside the tables

    bool hasUnreadable() const;
    int importedRows() const;
    int refusedRows() const;
    // The report as it is shown and saved.
    QString text() const;
    // Written as UTF-8 text; false with the reason when it could not be.
    bool save(const QString& fileName, QString* why = nullptr) const;
};

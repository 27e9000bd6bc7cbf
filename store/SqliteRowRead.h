#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One row of a table read by its key straight from SQLite, for the reads a table component makes again
// and again (the row under the cursor after each post). Qt's driver describes every column of a statement
// anew each time it runs, which for a member row of some sixty fields costs several times the read itself.
// Values come as Qt's driver gives them: whole numbers as qlonglong, reals as double, text as QString,
// NULL as a null QString, so the rows read either way compare equal.
//
// A child of the component that uses it, finalized when that component closes: the connection cannot
// close while a statement of its own is alive.
class TSqliteRowRead : public QObject
{
    Q_OBJECT
public:
    // nullptr where the connection is not SQLite's or the statement cannot be prepared there (the caller
    // reads through Qt then). `sql` takes the key as its one parameter.
    static TSqliteRowRead* make(const QSqlDatabase& db, const QString& sql, QObject* parent);
    ~TSqliteRowRead() override;

    // The row's `count` values into `values`; false when there is no such row. Throws EngineError.
    bool read(qint64 key, QVariant* values, int count);

private:
    TSqliteRowRead(sqlite3* db, sqlite3_stmt* statement, QObject* parent);

    sqlite3* m_db;
    sqlite3_stmt* m_statement;
};

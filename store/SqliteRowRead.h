#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

class QSqlQuery;

// A column of the row a statement stands on, as Qt's driver gives it (see TSqliteRowRead).
QVariant SqliteColumnValue(sqlite3_stmt* statement, int column);

// Reading on through the rows of a query Qt runs on SQLite: Qt keeps every row it steps to in a cache of
// its own before handing out copies, which a long read (an export of millions of rows) pays for per
// value. Once Qt has given the first row of an executed SELECT, its statement when it is SQLite's (else
// nullptr); SqliteNextRow then steps to each next row and reads its `count` values into `values`, false
// at the end of the rows or on an error, as Qt's next() would be. Qt may go on stepping the same statement.
sqlite3_stmt* SqliteReadOnStatement(const QSqlQuery& q);
bool SqliteNextRow(sqlite3_stmt* statement, QVariant* values, int count);

// One row of a table read by its key straight from SQLite, for the reads a table component makes again
// and again (the row under the cursor after each post). Qt's driver describes every column of a statement
// anew each time it runs, which for a member row of some sixty fields costs several times the read itself.
// Values come as Qt's driver gives them: whole numbers as qlonglong, reals as double, text as QString,
// NULL as a null QString, so the rows read either way compare equal (text is decoded from the UTF-8 the
// file holds, which Qt's own conversion gives alike for any text Qt wrote).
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
    TSqliteRowRead(sqlite3_stmt* statement, QObject* parent);

    sqlite3_stmt* m_statement;
};

#pragma once

#include "Schema.h"

#include <QString>

// What differs between the two engines a data folder can live in: SQLite for one desk, a PostgreSQL server
// for several. Every piece of SQL that is not the same on both comes from here, so the statements of the
// program are written once.
//
// On the server, text columns are `citext` with the "C" collation: they compare and sort without regard to
// case exactly as SQLite's NOCASE does (ASCII letters folded, everything else by code point), and LIKE on
// them ignores case as SQLite's LIKE does. Names are made in lower case there, which is what the server
// folds the program's unquoted names to, so "GoMast", GOMAST and gomast name one table on both.
class SqlDialect
{
public:
    enum class Kind { Sqlite, Server };

    static const SqlDialect& sqlite();
    static const SqlDialect& server();
    static const SqlDialect& forDriver(const QString& driverName);

    bool isServer() const { return m_kind == Kind::Server; }

    // A table, field or index name as it is written in a statement.
    QString name(const QString& identifier) const;
    // What follows a text column in a comparison or an ORDER BY so that it ignores case.
    QString nocase() const;
    // A column's definition in CREATE TABLE and ALTER TABLE ... ADD COLUMN.
    QString columnDefinition(const FieldDef& field) const;
    // The hidden row number of a table that has no auto-increment field of its own.
    QString rowIdColumn() const { return QStringLiteral("rowid"); }
    QString rowIdDefinition() const; // empty on SQLite: every table has one
    // Appended to an INSERT so that the statement gives back the new row's key as its result.
    QString returningKey(const QString& keyColumn) const;

    // Functions: the position of `needle` in `text` (1-based, 0 when absent); the sum of a column that is
    // 0 for no rows.
    QString position(const QString& text, const QString& needle) const;
    QString total(const QString& expression) const;
    // Whether a text column holds a date in the one stored form "YYYY-MM-DD". The pattern is written into
    // the statement: bound, it would make SQLite prepare the statement again on every run.
    QString isDateText(const QString& column) const;

    // The statement that opens a transaction which writes: SQLite takes the write lock at once, so two
    // writers never deadlock half-way.
    QString beginTransaction() const;

    // A read of a table's row for a change in the same transaction: the server locks the row until the
    // transaction ends, so a second desk's change waits instead of being lost.
    QString forUpdate() const;

    // Whether reads may stream their rows. The server's driver streams one statement at a time on a
    // connection and drops what is left of it when another runs, so there a read takes its rows at once
    // (a long read goes in blocks).
    bool forwardOnlyReads() const { return !isServer(); }

private:
    explicit SqlDialect(Kind kind) : m_kind(kind) {}
    Kind m_kind;
};

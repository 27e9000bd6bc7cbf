/*
 * Reads rows straight through SQLite's C API beneath Qt's QSQLITE driver, turning each column into
 * the QVariant type that driver would give. SqliteReadOnStatement takes the statement out of a Qt
 * query already on its first row, and SqliteNextRow steps it on from there. TSqliteRowRead instead
 * prepares its own statement once from the driver's connection handle, then for each key binds,
 * steps once, copies and resets. Step errors become EngineError through SqlErrorText, so a full
 * disk reads as it does elsewhere.
 */
#include "SqliteRowRead.h"

#include "EngineError.h"
#include "SqlErrorText.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <sqlite3.h>

namespace {

[[noreturn]] void throwStepError(sqlite3_stmt* statement, int code)
{
    // The words Qt's driver would give, so the operator sees the one text of every engine error.
    const QSqlError error(
        QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
        QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(sqlite3_db_handle(statement)))),
        QSqlError::StatementError, QString::number(code));
    throw EngineError(SqlErrorText(error));
}

} // namespace

QVariant SqliteColumnValue(sqlite3_stmt* statement, int c)
{
    switch (sqlite3_column_type(statement, c)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, c));
    case SQLITE_NULL:
        // A null QString rather than an invalid QVariant, as Qt's driver gives NULL.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, c)),
                                   sqlite3_column_bytes(statement, c)));
    // Covers SQLITE_TEXT.
    default: {
        // The file's own UTF-8, decoded by Qt: the engine's conversion to UTF-16 allocates for every value.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, c)));
    }
    }
}

sqlite3_stmt* SqliteReadOnStatement(const QSqlQuery& q)
{
    // Only after Qt has stepped to the first row does the statement stand where reading on can
    // continue.
    if (!q.isActive() || !q.isSelect() || q.at() == QSql::BeforeFirstRow || !q.driver() ||
        q.driver()->dbmsType() != QSqlDriver::SQLite)
        return nullptr;
    const QVariant handle = q.result()->handle();
    // The handle's type name is checked before its bytes are taken as a statement pointer.
    if (qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

bool SqliteNextRow(sqlite3_stmt* statement, QVariant* values, int count)
{
    if (sqlite3_step(statement) != SQLITE_ROW)
        return false;
    // When count exceeds the columns, the values past them are left untouched.
    const int columns = std::min(count, sqlite3_column_count(statement));
    for (int c = 0; c < columns; ++c)
        values[c] = SqliteColumnValue(statement, c);
    return true;
}

TSqliteRowRead* TSqliteRowRead::make(const QSqlDatabase& db, const QString& sql, QObject* parent)
{
    if (db.driverName() != QLatin1StringView("QSQLITE") || !db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    if (!connection)
        return nullptr;
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    // On failure the statement, if any, is finalized and nullptr sends the caller back to Qt.
    if (sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return new TSqliteRowRead(statement, parent);
}

TSqliteRowRead::TSqliteRowRead(sqlite3_stmt* statement, QObject* parent)
    : QObject(parent), m_statement(statement)
{
}

TSqliteRowRead::~TSqliteRowRead()
{
    sqlite3_finalize(m_statement);
}

bool TSqliteRowRead::read(qint64 key, QVariant* values, int count)
{
    // The key binds to the one parameter; the statement's column 0 is the key itself.
    sqlite3_bind_int64(m_statement, 1, key);
    const int stepped = sqlite3_step(m_statement);
    if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) {
        // Reset before throwing, so the statement can run again for the next key.
        sqlite3_reset(m_statement);
        throwStepError(m_statement, stepped);
    }
    const bool found = stepped == SQLITE_ROW;
    if (found) {
        // Values start after the key: a statement of the key and 3 fields with count 5 fills
        // values[0..2] from columns 1 to 3.
        const int columns = std::min(count, sqlite3_column_count(m_statement) - 1);
        for (int i = 0; i < columns; ++i)
            values[i] = SqliteColumnValue(m_statement, i + 1); // after the key
    }
    // Reset at once: a statement left standing on its row would hold the read transaction open.
    sqlite3_reset(m_statement);
    return found;
}

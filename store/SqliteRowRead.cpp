#include "SqliteRowRead.h"

#include "EngineError.h"
#include "SqlErrorText.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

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
    if (sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return new TSqliteRowRead(connection, statement, parent);
}

TSqliteRowRead::TSqliteRowRead(sqlite3* db, sqlite3_stmt* statement, QObject* parent)
    : QObject(parent), m_db(db), m_statement(statement)
{
}

TSqliteRowRead::~TSqliteRowRead()
{
    sqlite3_finalize(m_statement);
}

bool TSqliteRowRead::read(qint64 key, QVariant* values, int count)
{
    sqlite3_bind_int64(m_statement, 1, key);
    const int stepped = sqlite3_step(m_statement);
    if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) {
        // The words Qt's driver would give, so the operator sees the one text of every engine error.
        const QSqlError error(QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
                              QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(m_db))),
                              QSqlError::StatementError, QString::number(stepped));
        sqlite3_reset(m_statement);
        throw EngineError(SqlErrorText(error));
    }
    const bool found = stepped == SQLITE_ROW;
    if (found) {
        const int columns = std::min(count, sqlite3_column_count(m_statement) - 1);
        for (int i = 0; i < columns; ++i) {
            const int c = i + 1; // after the key
            switch (sqlite3_column_type(m_statement, c)) {
            case SQLITE_INTEGER:
                values[i] = QVariant(qlonglong(sqlite3_column_int64(m_statement, c)));
                break;
            case SQLITE_FLOAT:
                values[i] = QVariant(sqlite3_column_double(m_statement, c));
                break;
            case SQLITE_NULL:
                values[i] = QVariant(QMetaType::fromType<QString>());
                break;
            case SQLITE_BLOB:
                values[i] = QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, c)),
                                                sqlite3_column_bytes(m_statement, c)));
                break;
            default: {
                const auto* text = static_cast<const QChar*>(sqlite3_column_text16(m_statement, c));
                values[i] = QVariant(QString(text, sqlite3_column_bytes16(m_statement, c) / 2));
            }
            }
        }
    }
    // Reset at once: a statement left standing on its row would hold the read transaction open.
    sqlite3_reset(m_statement);
    return found;
}

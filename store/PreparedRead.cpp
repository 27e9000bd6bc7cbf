/*
 * Keeps one prepared SELECT for each database and SQL text. of() finds it among the database's
 * direct children or makes it, and each() prepares it on first use, binds, runs it and passes the
 * rows to a callback. close() drops the statement, and the next each() prepares it again.
 */
#include "PreparedRead.h"

#include "Database.h"
#include "EngineError.h"
#include "SqlErrorText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

} // namespace

TPreparedRead& TPreparedRead::of(TDatabase& db, const QString& sql)
{
    // The text must match exactly, so the same SQL with different spacing makes a second read.
    const QList<TPreparedRead*> reads =
        db.findChildren<TPreparedRead*>(QString(), Qt::FindDirectChildrenOnly);
    for (TPreparedRead* r : reads)
        if (r->m_sql == sql)
            return *r;
    return *new TPreparedRead(db, sql);
}

// Made and destroyed only with its database (its parent): the destructor runs after the database's own, so
// it must not reach back into it.
TPreparedRead::TPreparedRead(TDatabase& db, const QString& sql) : TDataSet(&db), m_db(db), m_sql(sql)
{
    m_db.registerDataSet(this);
}

TPreparedRead::~TPreparedRead() = default;

void TPreparedRead::close()
{
    m_query.reset();
}

void TPreparedRead::each(const QVariantList& values, const std::function<void(const QVariantList& row)>& take)
{
    if (!m_query) {
        // Prepared only when needed, so a read that its database closed works again on the next
        // call.
        auto q = std::make_unique<QSqlQuery>(m_db.connection());
        q->setForwardOnly(m_db.dialect().forwardOnlyReads());
        if (!q->prepare(m_sql))
            throw EngineError(SqlErrorText(q->lastError()));
        m_query = std::move(q);
    }
    QSqlQuery& q = *m_query;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec()) {
        // The error text is taken before finish() releases the result.
        const QString error = SqlErrorText(q.lastError());
        q.finish();
        throw EngineError(error);
    }
    // One list, sized to the column count, is overwritten for every row; take must copy what it
    // keeps.
    QVariantList row(q.record().count());
    try {
        while (q.next()) {
            for (int i = 0; i < row.size(); ++i)
                row[i] = q.value(i);
            take(row);
        }
    } catch (...) {
        // Even when take throws, the result is released first, so the kept statement is ready for
        // the next each().
        q.finish();
        throw;
    }
    q.finish();
}

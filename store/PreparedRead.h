#pragma once

#include "DataSet.h"

#include <QVariantList>

#include <functional>
#include <memory>

class QSqlQuery;
class TDatabase;

// A SELECT kept prepared on a database, for small reads run again and again (a page of lockers). Each read
// binds its values in order and hands the rows in turn to the caller, in one list refilled. It belongs to
// its database and lets the statement go when the database closes, so it never holds a file open.
class TPreparedRead : public TDataSet
{
    Q_OBJECT
public:
    // The read of this text on `db`, made on first use. Throws EngineError.
    static TPreparedRead& of(TDatabase& db, const QString& sql);

    void each(const QVariantList& values, const std::function<void(const QVariantList& row)>& take);

    // A read without a cursor: the dataset face only lets the database close it.
    void open() override {}
    void close() override;
    void refresh() override {}
    int recordCount() override { return 0; }
    const QVariant* rowValueAt(int, int) override { return nullptr; }

protected:
    QVariant currentValue(int) const override { return {}; }

private:
    TPreparedRead(TDatabase& db, const QString& sql);
    ~TPreparedRead() override;

    TDatabase& m_db;
    QString m_sql;
    std::unique_ptr<QSqlQuery> m_query;
};

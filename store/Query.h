#pragma once

#include "DataSet.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

class TDatabase;

// SQL text translated once into standard SQL with bound parameters. The program's statements are written
// in the local dialect: string constants in double quotes, True and False, named parameters ":sDate".
// Every constant and parameter becomes a "?" bound in order; no value is ever spliced into the text.
struct TranslatedSql
{
    QString sql;            // standard SQL with positional "?"
    QStringList parameters; // per "?": the parameter name, or empty for a constant
    QVariantList constants; // per "?": the constant's value when the name is empty
};
TranslatedSql TranslateLocalSql(const QString& text);

// A query component: a read-only cursor over a SELECT, read forward as rows are asked for, or a statement
// run with execSql().
//
// Read on demand (setReadOnDemand): open() counts the rows and reads the first rows only; a row is read
// with its block when it is asked for, going on with the running statement when reading on and starting it
// again at the block's offset when a row elsewhere is wanted. A few blocks are kept, so a result of
// millions of rows opens at once, scrolls anywhere and never lies whole in memory.
class TQuery : public TDataSet
{
    Q_OBJECT
public:
    explicit TQuery(TDatabase& db, QObject* parent = nullptr);
    ~TQuery() override;

    void setSql(const QString& text);
    QString sql() const { return m_text; }
    void setParam(const QString& name, const QVariant& value); // as string or integer, as the statement needs
    QStringList paramNames() const;
    // Takes effect at the next open.
    void setReadOnDemand(bool on) { m_onDemand = on; }
    bool readOnDemand() const { return m_onDemand; }

    void open() override;
    void close() override;
    void refresh() override;
    // Runs a statement without a result (UPDATE, DELETE, INSERT); returns the rows it touched.
    int execSql();

    int recordCount() override;
    int fetchedCount() override { return m_onDemand ? m_total : int(m_rows.size()); }
    bool canFetchMore() override { return !m_onDemand && m_more; }
    void fetchMore() override;
    const QVariant* rowValueAt(int pos, int field) override;

protected:
    QVariant currentValue(int field) const override;

private:
    void prepareAndRun(QSqlQuery& q, const QString& sql, const QVariantList& extra = {});
    void prepareAndRun(QSqlQuery& q) { prepareAndRun(q, m_translated.sql); }
    void fetchUpTo(int pos);
    void openOnDemand();
    const QVariantList* onDemandRow(int pos);
    // Reads the block starting at `first` from the running statement, restarting it there when it stands
    // elsewhere.
    void readFields(); // the fields of the running statement
    QList<QVariantList>& readBlock(int first, int count);
    // Reads up to `count` more rows of the running statement onto `rows`.
    void readRows(QList<QVariantList>& rows, int count);

    TDatabase& m_db;
    QString m_text;
    TranslatedSql m_translated;
    QHash<QString, QVariant> m_params; // by lower-case name
    QSqlQuery m_query;
    QList<QVariantList> m_rows;
    bool m_more = false;

    bool m_onDemand = false;
    QString m_countSql; // the statement counting the result's rows
    QString m_blockSql; // the statement reading a block of them
    int m_total = 0;
    int m_cursorNext = -1; // the row the running statement gives next; -1 when none runs
    int m_cursorEnd = 0;   // the row where the running statement's limit ends it
    struct Block
    {
        int first = -1;
        QList<QVariantList> rows;
        bool whole = true; // false: read short on purpose (the first rows of the first block), more to come
    };
    QList<Block> m_blocks; // most recently used first
};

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

    void open() override;
    void close() override;
    void refresh() override;
    // Runs a statement without a result (UPDATE, DELETE, INSERT); returns the rows it touched.
    int execSql();

    int recordCount() override;
    int fetchedCount() override { return int(m_rows.size()); }
    bool canFetchMore() override { return m_more; }
    void fetchMore() override;
    const QVariant* rowValueAt(int pos, int field) override;

protected:
    QVariant currentValue(int field) const override;

private:
    void prepareAndRun(QSqlQuery& q);
    void fetchUpTo(int pos);

    TDatabase& m_db;
    QString m_text;
    TranslatedSql m_translated;
    QHash<QString, QVariant> m_params; // by lower-case name
    QSqlQuery m_query;
    QList<QVariantList> m_rows;
    bool m_more = false;
};

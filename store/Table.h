#pragma once

#include "DataSet.h"
#include "KeyOrder.h"
#include "RowCache.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <unordered_map>

class TDatabase;

// A table component: a cursor over one table of the schema in the order of an index, with an edit buffer.
// It keeps only the row keys of its order and reads rows on demand, in blocks, so a table of a hundred
// thousand rows opens and scrolls at once. Each post and delete is committed before control returns
// (inside a TTransaction, with it).
//
// A detail component follows a master's current row: it holds only the rows whose link field equals the
// master's, and a row appended to it gets the master's value.
class TTable : public TDataSet
{
    Q_OBJECT
public:
    TTable(TDatabase& db, const QString& tableName, QObject* parent = nullptr);
    ~TTable() override;

    const TableDef& tableDef() const { return *m_def; }
    QString tableName() const { return m_def->name; }
    TDatabase& database() const { return m_db; }

    void open() override;
    void close() override;
    void refresh() override;
    int recordCount() override;
    const QVariant* rowValueAt(int pos, int field) override;
    const QVariant* gridValueAt(int pos, int field) override;
    void showFields(const QList<int>& fields) override;

    void append();
    void edit();
    void post();
    // The key (the row number field, or rowid) of the row the last post wrote, -1 before any. After a post
    // the current row is that row only while it is among the rows shown: a filter may leave it out.
    qint64 postedKey() const { return m_postedKey; }
    // A bulk load (the import of an older installation): writes one whole row as given, row number
    // included, with the values prepared for storing as post() prepares them. Past the cursor: the
    // component's rows are not read anew, and it need not be open. Throws EngineError.
    void insertRow(const QVariantList& values);
    void cancel();
    void remove();
    void emptyTable();
    // Reads the current row again from the file, where a statement past this component may have changed
    // it; only in the Browse state.
    void refreshRow();

    // Order: by a named index of the schema (empty: the primary index), or by field names "Gono;GDate".
    // A pending edit is posted first. The current row stays current, or the component goes to the last
    // row in the new order (the highest member number, say) without looking for where it was.
    enum class AfterOrder { KeepRow, LastRow };
    void setIndexName(const QString& name, AfterOrder after = AfterOrder::KeepRow);
    QString indexName() const { return m_indexName; }
    void setIndexFieldNames(const QString& fields);
    QStringList orderFields() const { return m_order; }
    // The whole order backwards (a history with its newest row first); kept across changes of index.
    void setDescending(bool descending);
    bool descending() const { return m_descending; }

    // The first row in the current order whose field equals `value`, ignoring case; moves there.
    bool locate(const QString& fieldName, const QVariant& value);
    // On the current order: the first row whose leading key fields equal `key` (ignoring case).
    bool findKey(const QVariantList& key);
    // The first row whose key is at or after `key`; the last row when none is.
    void findNearest(const QVariantList& key);

    void setMaster(TTable* master, const QString& linkField);
    TTable* master() const { return m_master; }

    // Rows may be narrowed by a condition on fields with bound values ("Status = ?"); applied on open and
    // refresh. The condition is program text; operator input comes only through `values`.
    void setFilter(const QString& condition, const QVariantList& values = {});

    void setBufferValue(int field, const QVariant& value) override;

protected:
    void checkBrowseMode() override;
    QVariant currentValue(int field) const override;

private:
    QString quoted(const QString& name) const; // a name as this engine writes it in a statement
    QString quotedColumns() const;
    void cacheRows(QSqlQuery& q); // the rows of an executed read (key, then every field) into the cache
    void readCurrentAfresh();
    QString whereClause(QVariantList& values) const;
    QString orderClause(bool backwards = false) const;
    // The statements that read the row keys (and a detail's first rows) in the current order, filter and
    // link: made again only when one of these changes, not on every change of member.
    struct KeyStatements
    {
        QStringList order;
        bool descending = false;
        QString filter;
        int linkField = -1;
        QString keys, backwards, count, detailRows;
    };
    const KeyStatements& keyStatements();
    // Statements are prepared once per component and run again with new values; callers finish() them.
    QSqlQuery& execCached(const QString& sql, const QVariantList& values);
    // withRows: a detail's rows come along with their keys (a change of member shows them at once).
    // knownCount: the number of rows when only the order changes (-1: count them).
    void loadKeys(bool withRows = false, int knownCount = -1);
    QVariantList keyValues() const; // the values the key statements are bound to: link and filter
    bool sortsLast(qint64 key);     // the row comes after every other row this component shows
    void reorder(AfterOrder after);
    // After the row list is read anew: where `key` is now, else the row nearest `fallbackPos`; -1 when empty.
    int positionAfterReload(qint64 key, int fallbackPos);
    // Tells grids and details that the rows are new, runs `between`, then moves to `pos` (atEnd: as last()).
    void announceRows(int pos, bool atEnd = false, const std::function<void()>& between = {});
    int positionOf(qint64 key);
    // Whole: every field of the row; Shown: at least the fields grids show.
    enum class Read { Whole, Shown };
    const QVariantList* row(int pos, Read read = Read::Whole);
    void fetchRows(int pos, int count, Read read = Read::Whole);
    void prepareShownRead();
    void clearCache();
    void uncache(qint64 key);
    QVariant normalized(int field, const QVariant& value) const;
    void syncToMaster();
    QVariant masterLinkValue() const;
    bool masterHasRow() const;
    bool moveToKey(qint64 key); // false when the key is not among the rows (or is -1)
    qint64 firstKeyWhere(const QString& condition, const QVariantList& values);

    TDatabase& m_db;
    const TableDef* m_def;
    QString m_keyColumn; // the row number field, or rowid where a table has none
    QString m_indexName;
    bool m_descending = false;
    QStringList m_order;
    TTable* m_master = nullptr;
    int m_linkField = -1;
    int m_masterLinkField = -1; // the same field in the master
    QVariant m_linkValue;
    bool m_masterHadRow = false; // whether the rows were read for a master row (or for none)
    QString m_filter;
    QVariantList m_filterValues;
    KeyStatements m_keyStatements;

    TKeyOrder m_keys;
    qint64 m_postedKey = -1;
    bool m_changedElsewhere = false; // another desk changed the table during an edit: read it after
    int m_lastFetched = -2;          // the last row read on its own: the next one starts reading in blocks
    TRowCache m_cache;
    int m_hotPos = -1; // the row last read, kept at hand while the cache is unchanged
    const QVariantList* m_hotRow = nullptr;
    bool m_hotPartial = false;
    QVector<bool> m_shown;       // by field: shown by a grid
    QList<int> m_shownFields;    // the same as a list, in the order the shown read gives them
    QSqlQuery m_rangeShownQuery; // a stretch of rows with the shown fields
    bool m_readShown = false;    // grids leave fields out: their stretches are read with the shown ones
    QSqlQuery m_blockQuery;
    QSqlQuery m_rangeQuery;
    QSqlQuery m_rowQuery;
    mutable QString m_columnsSql;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_statements;
    QVariantList m_buffer;
    QVariantList m_original;
    QString m_insertRowSql;
};

#include "Query.h"

#include "Conflict.h"
#include "Database.h"
#include "EngineError.h"
#include "ResidentSeal.h"
#include "SqlErrorText.h"
#include "SqliteRowRead.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <QRegularExpression>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr int FetchStep = 256;
// Blocks kept while reading on demand: a few screens either side of where the grid is.
constexpr int KeptBlocks = 24;
// A wanted block this far ahead of the running statement is read on to rather than started anew: reading
// on skips rows cheaply, starting again makes the engine sort or scan from the beginning.
constexpr int ReadOnBlocks = 16;
// Opening reads the first rows of its first block only; the rest of that block is read a few rows at a
// time as rows past those are wanted (the statement stands right after them until then), so a first screen
// reads the rows it shows and hardly more.
constexpr int ReadOnRows = 8;

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

FieldType typeOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        return FieldType::Float;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return FieldType::Integer;
    case QMetaType::Bool:
        return FieldType::Boolean;
    default:
        return FieldType::String;
    }
}

// The statement without an ORDER BY that ends it outside any parentheses.
QString withoutTrailingOrder(const QString& sql)
{
    int depth = 0;
    int orderAt = -1;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 && (c == u'o' || c == u'O') && (i == 0 || !isIdentChar(sql[i - 1])) &&
                 QStringView(sql).mid(i, 5).compare(u"order", Qt::CaseInsensitive) == 0 &&
                 (i + 5 >= sql.size() || !isIdentChar(sql[i + 5])))
            orderAt = i;
        else if (depth == 0 && orderAt >= 0 && (c == u'l' || c == u'L') && !isIdentChar(sql[i - 1]) &&
                 QStringView(sql).mid(i, 5).compare(u"limit", Qt::CaseInsensitive) == 0)
            return sql; // a limit applies to the ordered rows: keep the order
    }
    return orderAt < 0 ? sql : sql.left(orderAt);
}

// The statement that counts the rows of `sql`. A whole table ("SELECT * FROM Gomast") is counted on the
// table itself, which the engine does from its pages; wrapped as a subquery it would step through every
// row of an index instead.
// The table of a statement that is a whole table ("SELECT * FROM Gomast"), else empty.
QString wholeTableOf(const QString& sql)
{
    static const QRegularExpression wholeTable(
        uR"(^\s*SELECT\s+\*\s+FROM\s+("?[A-Za-z_][A-Za-z0-9_]*"?)\s*;?\s*$)"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = wholeTable.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString countSql(const QString& sql)
{
    const QString unordered = withoutTrailingOrder(sql);
    if (const QString table = wholeTableOf(unordered); !table.isEmpty())
        return u"SELECT COUNT(*) FROM "_s + table;
    return u"SELECT COUNT(*) FROM ("_s + unordered + u") AS counted"_s;
}

// The statement reading `sql`'s rows a block at a time (its limit and offset bound last). A whole table is
// read from the table itself: through a subquery the engine prepares and steps more.
QString blockSql(const QString& sql)
{
    if (const QString table = wholeTableOf(sql); !table.isEmpty())
        return u"SELECT * FROM "_s + table + u" LIMIT ? OFFSET ?"_s;
    return u"SELECT * FROM ("_s + sql + u") AS block LIMIT ? OFFSET ?"_s;
}

// As TranslateLocalSql; `booleanWords` keeps True and False as words for the server, whose boolean
// columns take no numbers, where the data file stores them as 1 and 0.
TranslatedSql translate(const QString& text, bool booleanWords)
{
    TranslatedSql out;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            // A quoted constant: doubled quotes stand for one. An empty one is empty text, not NULL.
            QString value = QStringLiteral("");
            int j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += text[j++];
            }
            out.sql += u'?';
            out.parameters << QString();
            out.constants << value;
            i = j + 1;
        } else if (c == u':' && i + 1 < n && isIdentChar(text[i + 1]) &&
                   (i == 0 || !isIdentChar(text[i - 1]))) {
            int j = i + 1;
            while (j < n && isIdentChar(text[j]))
                ++j;
            out.sql += u'?';
            out.parameters << text.mid(i + 1, j - i - 1);
            out.constants << QVariant();
            i = j;
        } else if (isIdentChar(c) && (i == 0 || !isIdentChar(text[i - 1]))) {
            int j = i;
            while (j < n && isIdentChar(text[j]))
                ++j;
            const QString word = text.mid(i, j - i);
            const bool qualified = (i > 0 && text[i - 1] == u'.') || (j < n && text[j] == u'.');
            if (!qualified && !booleanWords && word.compare(u"true"_s, Qt::CaseInsensitive) == 0)
                out.sql += u'1';
            else if (!qualified && !booleanWords && word.compare(u"false"_s, Qt::CaseInsensitive) == 0)
                out.sql += u'0';
            else
                out.sql += word;
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

} // namespace

TranslatedSql TranslateLocalSql(const QString& text)
{
    return translate(text, false);
}

TQuery::TQuery(TDatabase& db, QObject* parent) : TDataSet(parent), m_db(db)
{
    m_db.registerDataSet(this);
}

TQuery::~TQuery()
{
    m_db.unregisterDataSet(this);
}

void TQuery::setSql(const QString& text)
{
    close();
    m_text = text;
    m_translated = translate(text, m_db.isServer());
    m_countSql = countSql(m_translated.sql);
    m_blockSql = blockSql(m_translated.sql);
}

void TQuery::setParam(const QString& name, const QVariant& value)
{
    m_params.insert(name.toLower(), value);
}

QStringList TQuery::paramNames() const
{
    QStringList out;
    for (const QString& p : m_translated.parameters) {
        if (!p.isEmpty() && !out.contains(p, Qt::CaseInsensitive))
            out << p;
    }
    return out;
}

void TQuery::prepareAndRun(QSqlQuery& q, const QString& sql, const QVariantList& extra)
{
    q.setForwardOnly(m_db.dialect().forwardOnlyReads());
    if (!q.prepare(sql))
        throw EngineError(SqlErrorText(q.lastError()));
    for (int i = 0; i < m_translated.parameters.size(); ++i) {
        const QString& name = m_translated.parameters[i];
        if (name.isEmpty()) {
            q.bindValue(i, m_translated.constants[i]);
            continue;
        }
        const auto it = m_params.constFind(name.toLower());
        if (it == m_params.cend())
            throw EngineError(u"매개변수 값이 없습니다: "_s + name);
        q.bindValue(i, it.value());
    }
    for (int k = 0; k < extra.size(); ++k)
        q.bindValue(int(m_translated.parameters.size()) + k, extra[k]);
    if (!q.exec())
        ThrowSqlError(q.lastError());
}

void TQuery::readFields()
{
    // A column of resident numbers is masked in every display text, under whichever query it comes.
    m_fields.clear();
    const QSqlRecord rec = m_query.record();
    m_fields.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField column = rec.field(i);
        FieldDef f;
        f.name = column.name();
        f.type = typeOf(QVariant(column.metaType()));
        f.masked = Schema::isMaskedName(f.name);
        // The seal of a resident number, and the server's row number of a table without one of its own.
        f.hidden =
            ResidentSeal::isSealName(f.name) ||
            (m_db.isServer() && f.name.compare(m_db.dialect().rowIdColumn(), Qt::CaseInsensitive) == 0);
        m_fields.append(std::move(f));
    }
}

void TQuery::open()
{
    if (active())
        return;
    if (m_onDemand) {
        openOnDemand();
        return;
    }
    m_query = QSqlQuery(m_db.connection());
    prepareAndRun(m_query);
    readFields();
    m_rows.clear();
    m_more = true;
    setState(State::Browse);
    fetchMore();
    // Expressions carry no declared type: take it from the first row's values.
    if (!m_rows.isEmpty()) {
        for (int i = 0; i < m_fields.size(); ++i) {
            if (!m_rows[0][i].isNull())
                m_fields[i].type = typeOf(m_rows[0][i]);
        }
    }
    Q_EMIT rowsReset();
    Q_EMIT afterOpen();
    first();
}

void TQuery::close()
{
    if (!active())
        return;
    m_query = QSqlQuery();
    m_rows.clear();
    m_more = false;
    m_blocks.clear();
    m_total = 0;
    m_cursorNext = -1;
    m_pos = -1;
    m_eof = m_bof = true;
    setState(State::Inactive);
    Q_EMIT rowsReset();
    Q_EMIT afterClose();
}

void TQuery::refresh()
{
    if (!active())
        return;
    const int pos = m_pos;
    close();
    open();
    if (pos > 0)
        moveTo(pos);
}

int TQuery::execSql()
{
    close();
    QSqlQuery q(m_db.connection());
    prepareAndRun(q);
    return q.numRowsAffected();
}

void TQuery::fetchMore()
{
    if (!m_more)
        return;
    const int n = int(m_fields.size());
    for (int k = 0; k < FetchStep; ++k) {
        if (!m_query.next()) {
            m_more = false;
            m_query.finish();
            break;
        }
        QVariantList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values.append(m_query.value(i));
        m_rows.append(values);
    }
}

void TQuery::fetchUpTo(int pos)
{
    while (m_more && pos >= m_rows.size())
        fetchMore();
}

void TQuery::openOnDemand()
{
    // The count and the blocks come from the same statement text, so the engine plans them alike and the
    // rows come in the same order whichever offset a block starts at. The first block is asked for alone,
    // so an ordered result keeps just the first rows while sorting (reading on starts the statement again
    // without a limit); the count runs while that statement holds the read transaction, so it counts the
    // very rows the blocks are read from. Counting needs no order: without it the engine counts from an
    // index instead of sorting every row.
    m_query = QSqlQuery(m_db.connection());
    prepareAndRun(m_query, m_blockSql, {FetchStep, 0});
    m_cursorNext = 0;
    m_cursorEnd = FetchStep;
    try {
        QSqlQuery count(m_db.connection());
        prepareAndRun(count, m_countSql);
        m_total = count.next() ? count.value(0).toInt() : 0;
        count.finish();
    } catch (const EngineError&) {
        m_query = QSqlQuery(); // the read transaction ends with the statement
        m_cursorNext = -1;
        throw;
    }
    readFields();
    m_blocks.clear();
    setState(State::Browse);
    if (m_total > 0) {
        const QList<QVariantList>& rows = readBlock(0, ReadOnRows);
        if (!rows.isEmpty()) {
            for (int i = 0; i < m_fields.size(); ++i) {
                if (!rows[0][i].isNull())
                    m_fields[i].type = typeOf(rows[0][i]);
            }
        }
    }
    Q_EMIT rowsReset();
    Q_EMIT afterOpen();
    first();
}

QList<QVariantList>& TQuery::readBlock(int first, int count)
{
    if (m_cursorNext < 0 || first < m_cursorNext || first >= m_cursorEnd ||
        first > m_cursorNext + ReadOnBlocks * FetchStep) {
        m_query.finish();
        // No limit: SQLite takes -1 for it, the server NULL.
        prepareAndRun(m_query, m_blockSql, {m_db.isServer() ? QVariant() : QVariant(-1), first});
        m_cursorNext = first;
        m_cursorEnd = std::numeric_limits<int>::max();
    }
    // Rows between the running statement and the wanted block are stepped over.
    while (m_cursorNext < first) {
        if (!m_query.next()) {
            m_cursorNext = -1;
            break;
        }
        ++m_cursorNext;
    }
    if (m_blocks.size() >= KeptBlocks)
        m_blocks.removeLast();
    m_blocks.prepend(Block{first, {}, true});
    QList<QVariantList>& rows = m_blocks.first().rows;
    if (m_cursorNext >= 0) {
        readRows(rows, count);
        m_blocks.first().whole = count >= FetchStep || m_cursorNext < 0;
    }
    return rows;
}

void TQuery::readRows(QList<QVariantList>& rows, int count)
{
    const int n = int(m_fields.size());
    rows.reserve(rows.size() + count);
    // Past the first row, SQLite's rows are read on without Qt's copy of each value.
    sqlite3_stmt* direct = SqliteReadOnStatement(m_query);
    for (int k = 0; k < count; ++k) {
        QVariantList values;
        if (direct) {
            values.resize(n);
            if (!SqliteNextRow(direct, values.data(), n)) {
                m_query.finish();
                m_cursorNext = -1;
                break;
            }
        } else {
            if (!m_query.next()) {
                m_query.finish();
                m_cursorNext = -1;
                break;
            }
            values.reserve(n);
            for (int i = 0; i < n; ++i)
                values.append(m_query.value(i));
            direct = SqliteReadOnStatement(m_query);
        }
        rows.append(std::move(values));
        ++m_cursorNext;
    }
}

const QVariantList* TQuery::onDemandRow(int pos)
{
    if (pos < 0 || pos >= m_total)
        return nullptr;
    const int first = pos - pos % FetchStep;
    for (int b = 0; b < m_blocks.size(); ++b) {
        if (m_blocks[b].first == first) {
            if (b > 0)
                m_blocks.move(b, 0);
            QList<QVariantList>& rows = m_blocks.first().rows;
            if (pos - first >= rows.size() && !m_blocks.first().whole) {
                // More of a block read short: read on where the statement stands right after it, up to a
                // few rows past the one wanted; otherwise read the block again.
                if (m_cursorNext >= 0 && m_cursorNext == first + rows.size()) {
                    const int upTo =
                        std::min(FetchStep, (pos - first) / ReadOnRows * ReadOnRows + ReadOnRows);
                    readRows(rows, upTo - int(rows.size()));
                    m_blocks.first().whole = rows.size() >= FetchStep || m_cursorNext < 0;
                } else {
                    m_blocks.removeFirst();
                    break;
                }
            }
            return pos - first < rows.size() ? &rows[pos - first] : nullptr;
        }
    }
    const QList<QVariantList>& rows = readBlock(first, FetchStep);
    return pos - first < rows.size() ? &rows[pos - first] : nullptr;
}

int TQuery::recordCount()
{
    if (m_onDemand)
        return m_total;
    fetchUpTo(std::numeric_limits<int>::max() - 1);
    return int(m_rows.size());
}

const QVariant* TQuery::rowValueAt(int pos, int field)
{
    if (m_onDemand) {
        const QVariantList* row = onDemandRow(pos);
        return row && field >= 0 && field < row->size() ? &row->at(field) : nullptr;
    }
    fetchUpTo(pos);
    if (pos < 0 || pos >= m_rows.size() || field < 0 || field >= m_rows[pos].size())
        return nullptr;
    return &m_rows[pos].at(field);
}

QVariant TQuery::currentValue(int field) const
{
    if (m_onDemand) {
        const QVariant* v = const_cast<TQuery*>(this)->rowValueAt(m_pos, field);
        return v ? *v : QVariant();
    }
    if (m_pos < 0 || m_pos >= m_rows.size())
        return QVariant();
    return m_rows[m_pos].value(field);
}

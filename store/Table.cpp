#include "Table.h"

#include "AuditTrail.h"
#include "Conflict.h"
#include "Cp949.h"
#include "Database.h"
#include "DisplayFormat.h"
#include "EngineError.h"
#include "ResidentSeal.h"
#include "SqlErrorText.h"
#include "SqliteRowRead.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QVarLengthArray>

using namespace Qt::StringLiterals;

namespace {

constexpr int BlockSize = 64;   // keys asked for in one statement
constexpr int ReadOnRows = 256; // rows read at once when a grid or the cursor reads on
// Rows kept: a stretch read on and half a stretch besides, so a grid showing up to 128 rows across a
// stretch boundary keeps them; small enough that the strings of old rows are freed while their memory is
// still warm (a larger cache made scrolling through a long table measurably slower).
constexpr int CacheRows = 384;
constexpr int KeyPrefix = 256;      // keys read at each end of a long list when wanted
constexpr int DetailFirstRows = 12; // a detail's rows read with its keys on a change of member

// A write of an audited table and its audit entry go together or not at all. A level of its own that
// reads nothing anew when undone: a failed post keeps the component in its edit state with the operator's
// values, where a rollback of the database would read every component anew.
class AuditedWrite
{
public:
    AuditedWrite(TDatabase& db, bool on) : m_db(db), m_on(on)
    {
        if (m_on)
            m_db.begin();
    }
    ~AuditedWrite()
    {
        if (m_on)
            m_db.rollbackQuietly();
    }
    AuditedWrite(const AuditedWrite&) = delete;
    AuditedWrite& operator=(const AuditedWrite&) = delete;
    void commit()
    {
        if (m_on)
            m_db.commit();
        m_on = false;
    }

private:
    TDatabase& m_db;
    bool m_on;
};

// How an entry names a row: its row number, and the member's number where the table has one.
QString rowLabel(const TableDef& def, qint64 key, const QVariantList& values)
{
    const int gono = def.fieldIndex(u"Gono"_s);
    const QString member = gono >= 0 ? values.value(gono).toString() : QString();
    return member.isEmpty() ? QString::number(key) : QString::number(key) + u" / "_s + member;
}

// Works out the sealed value and the masked form of each resident number the buffer changes, in full
// before the buffer changes: a number that cannot be sealed leaves it as it was.
void sealWholeNumbers(const TableDef& def, QVariantList& buffer, const QVariantList& original, bool inserting,
                      const std::function<QVariant(int, const QVariant&)>& normalized)
{
    QList<std::pair<int, QVariant>> changes;
    for (int i = 0; i < def.fields.size(); ++i) {
        const QString sealName = ResidentSeal::sealFieldOf(def, def.fields[i]);
        const int seal = sealName.isEmpty() ? -1 : def.fieldIndex(sealName);
        if (seal < 0)
            continue;
        const QVariant v = normalized(i, buffer[i]);
        const QString text = v.toString();
        const QVariant was = normalized(i, original.value(i));
        if (!inserting && v == was && v.isNull() == was.isNull())
            continue;
        if (ResidentSeal::isMaskedForm(text)) {
            // Empty, or a masked form put back: no whole number to keep.
            if (text.isEmpty() || text != was.toString())
                changes.append({seal, QVariant()});
            continue;
        }
        changes.append({seal, ResidentSeal::seal(text)});
        changes.append({i, MaskResidentNumber(text)});
    }
    for (const auto& [field, value] : std::as_const(changes))
        buffer[field] = value;
}

// Hands each row of an executed read to `take` as `count` values it may move from: the first row as Qt
// gives it, the rest straight from SQLite where the statement is SQLite's (see SqliteReadOnStatement).
// The statement is finished at the end of its rows.
template <typename Take> void readEachRow(QSqlQuery& q, int count, Take take)
{
    QVarLengthArray<QVariant, 64> values(count);
    if (!q.next())
        return;
    for (int i = 0; i < count; ++i)
        values[i] = q.value(i);
    take(values.data());
    if (sqlite3_stmt* direct = SqliteReadOnStatement(q)) {
        while (SqliteNextRow(direct, values.data(), count))
            take(values.data());
        q.finish(); // stepping a finished statement again would start it anew
        return;
    }
    while (q.next()) {
        for (int i = 0; i < count; ++i)
            values[i] = q.value(i);
        take(values.data());
    }
}

// Reads keys of a component in its order: all of them (limit < 0), the first `limit`, or the last `limit`
// by reading backwards. `exec` runs a statement with the component's values.
template <typename Exec>
TKeyOrder::Loader keyLoader(Exec exec, const QString& keySql, const QString& backwardsSql)
{
    return [exec, keySql, backwardsSql](int limit, bool fromEnd) {
        const QString limitSql = u" LIMIT %1"_s.arg(limit);
        QSqlQuery& q = exec(limit < 0 ? keySql : (fromEnd ? backwardsSql : keySql) + limitSql);
        QVector<qint64> keys;
        readEachRow(q, 1, [&](QVariant* key) { keys.append(key->toLongLong()); });
        q.finish();
        return keys;
    };
}

// Whether the first row of an executed read of keys has `key`; the read is finished after.
bool firstKeyIs(QSqlQuery& q, qint64 key)
{
    const bool is = q.next() && q.value(0).toLongLong() == key;
    q.finish();
    return is;
}

// An edit that another desk overtook.
const QString ChangedElsewhere =
    u"다른 자리에서 이 자료를 먼저 고쳤습니다. 바뀐 내용을 확인하고 다시 입력하세요."_s;
const QString DeletedElsewhere = u"다른 자리에서 이 자료를 지웠습니다."_s;

QString sqlError(const QSqlQuery& q)
{
    return SqlErrorText(q.lastError());
}

} // namespace

TTable::TTable(TDatabase& db, const QString& tableName, QObject* parent)
    : TDataSet(parent), m_db(db), m_cache(CacheRows)
{
    m_def = Schema::table(tableName);
    if (!m_def)
        throw EngineError(u"테이블을 찾을 수 없습니다: "_s + tableName);
    m_fields = m_def->fields;
    const QString rowNumber = m_def->rowNumberField();
    m_keyColumn = rowNumber.isEmpty() ? m_db.dialect().rowIdColumn() : rowNumber;
    if (const IndexDef* primary = m_def->primaryIndex())
        m_order = primary->fields;
    m_db.registerDataSet(this);
    // What another desk wrote shows here at once; an edit in progress is left alone and the rows are read
    // when it ends.
    connect(&m_db, &TDatabase::changedElsewhere, this, [this](const QString& table) {
        if (!active() || table.compare(m_def->name, Qt::CaseInsensitive) != 0)
            return;
        if (state() == State::Browse)
            refresh();
        else
            m_changedElsewhere = true;
    });
    const auto readPending = [this] {
        if (std::exchange(m_changedElsewhere, false) && active() && state() == State::Browse)
            refresh();
    };
    connect(this, &TDataSet::afterPost, this, readPending);
    connect(this, &TDataSet::afterCancel, this, readPending);
}

TTable::~TTable()
{
    m_db.unregisterDataSet(this);
}

QString TTable::quoted(const QString& name) const
{
    return m_db.dialect().name(name);
}

QString TTable::quotedColumns() const
{
    if (m_columnsSql.isEmpty()) {
        QStringList cols;
        for (const FieldDef& f : m_fields)
            cols << quoted(f.name);
        m_columnsSql = cols.join(u", "_s);
    }
    return m_columnsSql;
}

QString TTable::whereClause(QVariantList& values) const
{
    QStringList parts;
    if (m_master) {
        parts << quoted(m_fields[m_linkField].name) + u" = ?"_s + m_db.dialect().nocase();
        values << m_linkValue;
    }
    if (!m_filter.isEmpty()) {
        parts << u'(' + m_filter + u')';
        values << m_filterValues;
    }
    return parts.isEmpty() ? QString() : u" WHERE "_s + parts.join(u" AND "_s);
}

QString TTable::orderClause(bool backwards) const
{
    const QString direction = backwards != m_descending ? u" DESC"_s : QString();
    QStringList parts;
    for (const QString& name : m_order) {
        const FieldDef* f = m_def->field(name);
        const bool text = f && f->isText();
        parts << quoted(f ? f->name : name) + (text ? m_db.dialect().nocase() : QString()) + direction;
    }
    parts << quoted(m_keyColumn) + direction;
    return u" ORDER BY "_s + parts.join(u", "_s);
}

QSqlQuery& TTable::execCached(const QString& sql, const QVariantList& values)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        auto q = std::make_unique<QSqlQuery>(m_db.connection());
        q->setForwardOnly(m_db.dialect().forwardOnlyReads());
        if (!q->prepare(sql))
            throw EngineError(SqlErrorText(q->lastError()));
        it = m_statements.emplace(sql, std::move(q)).first;
    }
    QSqlQuery& q = *it->second;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        q.finish();
        ThrowSqlError(error);
    }
    return q;
}

void TTable::open()
{
    if (active())
        return;
    if (!m_db.isOpen())
        throw EngineError(u"데이터베이스가 열려 있지 않습니다."_s);
    QStringList marks;
    for (int i = 0; i < BlockSize; ++i)
        marks << u"?"_s;
    m_blockQuery = QSqlQuery(m_db.connection());
    m_blockQuery.setForwardOnly(m_db.dialect().forwardOnlyReads());
    if (!m_blockQuery.prepare(u"SELECT "_s + quoted(m_keyColumn) + u", "_s + quotedColumns() + u" FROM "_s +
                              quoted(m_def->name) + u" WHERE "_s + quoted(m_keyColumn) + u" IN ("_s +
                              marks.join(u',') + u')')) {
        throw EngineError(SqlErrorText(m_blockQuery.lastError()));
    }
    m_rangeQuery = QSqlQuery(m_db.connection());
    m_rangeQuery.setForwardOnly(m_db.dialect().forwardOnlyReads());
    if (!m_rangeQuery.prepare(u"SELECT "_s + quoted(m_keyColumn) + u", "_s + quotedColumns() + u" FROM "_s +
                              quoted(m_def->name) + u" WHERE "_s + quoted(m_keyColumn) +
                              u" BETWEEN ? AND ?"_s)) {
        throw EngineError(SqlErrorText(m_rangeQuery.lastError()));
    }
    m_rowQuery = QSqlQuery(m_db.connection());
    m_rowQuery.setForwardOnly(m_db.dialect().forwardOnlyReads());
    if (!m_rowQuery.prepare(u"SELECT "_s + quoted(m_keyColumn) + u", "_s + quotedColumns() + u" FROM "_s +
                            quoted(m_def->name) + u" WHERE "_s + quoted(m_keyColumn) + u" = ?"_s)) {
        throw EngineError(SqlErrorText(m_rowQuery.lastError()));
    }
    prepareShownRead();
    setState(State::Browse);
    if (m_master) {
        m_linkValue = masterLinkValue();
        m_masterHadRow = masterHasRow();
    }
    try {
        loadKeys(true);
    } catch (...) {
        m_blockQuery = QSqlQuery();
        m_rangeQuery = QSqlQuery();
        m_rowQuery = QSqlQuery();
        setState(State::Inactive);
        throw;
    }
    Q_EMIT rowsReset();
    Q_EMIT afterOpen();
    first();
}

void TTable::close()
{
    if (!active())
        return;
    m_keys.clear();
    clearCache();
    m_buffer.clear();
    delete findChild<TSqliteRowRead*>(QString(), Qt::FindDirectChildrenOnly);
    m_blockQuery = QSqlQuery();
    m_rangeQuery = QSqlQuery();
    m_rowQuery = QSqlQuery();
    m_rangeShownQuery = QSqlQuery();
    m_readShown = false;
    m_statements.clear();
    m_pos = -1;
    m_eof = m_bof = true;
    setState(State::Inactive);
    Q_EMIT rowsReset();
    Q_EMIT afterClose();
}

void TTable::refresh()
{
    if (!active())
        return;
    if (state() != State::Browse) {
        m_buffer.clear();
        setState(State::Browse);
    }
    const qint64 key = m_keys.at(m_pos);
    const int pos = m_pos;
    clearCache();
    loadKeys();
    announceRows(positionAfterReload(key, pos));
}

void TTable::loadKeys(bool withRows, int knownCount)
{
    m_keys.clear();
    clearCache();
    m_lastFetched = -2;
    if (m_master && !masterHasRow())
        return;
    const QVariantList values = keyValues();
    const KeyStatements& sql = keyStatements();
    const auto loader = keyLoader(
        [this, values](const QString& statement) -> QSqlQuery& { return execCached(statement, values); },
        sql.keys, sql.backwards);
    if (m_master && withRows) {
        // A change of member shows the first screen of its detail rows at once: they come with their keys in
        // one statement. A member with more rows (years of visits) has the rest counted on the index; their
        // keys and rows are read when they are shown, not on every move. On the server, where each
        // statement is a round trip, the count comes in the same statement.
        const bool countAlong = m_db.isServer();
        static const QString select = u"SELECT "_s;
        QSqlQuery& q =
            countAlong ? execCached(select + u'(' + sql.count + u"), "_s + sql.detailRows.mid(select.size()),
                                    values + values)
                       : execCached(sql.detailRows, values);
        QVector<qint64> keys;
        int total = -1;
        const int n = int(m_fields.size());
        readEachRow(q, n + 1 + (countAlong ? 1 : 0), [&](QVariant* got) {
            if (countAlong)
                total = (got++)->toInt();
            keys.append(got[0].toLongLong());
            QVariant* row = m_cache.slotFor(keys.last(), n).data();
            for (int i = 0; i < n; ++i)
                row[i] = std::move(got[i + 1]);
        });
        q.finish();
        if (keys.size() <= DetailFirstRows) {
            m_keys.assign(keys);
            return;
        }
        if (total < 0) {
            QSqlQuery& counted = execCached(sql.count, values);
            total = counted.next() ? counted.value(0).toInt() : int(keys.size());
            counted.finish();
        }
        m_keys.resetWithHead(loader, std::max(total, int(keys.size())), KeyPrefix, keys);
        return;
    }
    int count = std::max(0, knownCount);
    if (!m_master && knownCount < 0) { // a detail's keys are few: no count first
        QSqlQuery& counted = execCached(sql.count, values);
        count = counted.next() ? counted.value(0).toInt() : 0;
        counted.finish();
    }
    m_keys.reset(loader, count, KeyPrefix);
}

QVariantList TTable::keyValues() const
{
    QVariantList values;
    if (m_master)
        values << m_linkValue;
    if (!m_filter.isEmpty())
        values << m_filterValues;
    return values;
}

bool TTable::sortsLast(qint64 key)
{
    if (m_master && !masterHasRow())
        return false;
    return firstKeyIs(execCached(keyStatements().backwards + u" LIMIT 1"_s, keyValues()), key);
}

const TTable::KeyStatements& TTable::keyStatements()
{
    KeyStatements& s = m_keyStatements;
    if (!s.keys.isEmpty() && s.order == m_order && s.descending == m_descending && s.filter == m_filter &&
        s.linkField == m_linkField)
        return s;
    s.order = m_order;
    s.descending = m_descending;
    s.filter = m_filter;
    s.linkField = m_linkField;
    QVariantList values;
    const QString from = u" FROM "_s + quoted(m_def->name) + whereClause(values);
    s.keys = u"SELECT "_s + quoted(m_keyColumn) + from + orderClause();
    s.backwards = u"SELECT "_s + quoted(m_keyColumn) + from + orderClause(true);
    s.count = u"SELECT count(*)"_s + from;
    s.detailRows = u"SELECT "_s + quoted(m_keyColumn) + u", "_s + quotedColumns() + from + orderClause() +
                   u" LIMIT %1"_s.arg(DetailFirstRows + 1);
    return s;
}

int TTable::positionOf(qint64 key)
{
    return m_keys.indexOf(key);
}

int TTable::positionAfterReload(qint64 key, int fallbackPos)
{
    const int pos = key >= 0 ? positionOf(key) : -1;
    if (pos >= 0)
        return pos;
    return m_keys.isEmpty() ? -1 : std::clamp(fallbackPos, 0, m_keys.count() - 1);
}

void TTable::announceRows(int pos, bool atEnd, const std::function<void()>& between)
{
    // Grids and detail components redraw on the reset and look at the current row then: it is already the
    // row that will be current, not a position in the old list.
    m_pos = pos;
    Q_EMIT rowsReset();
    if (between)
        between();
    setPosition(pos, atEnd || pos < 0, pos < 0);
}

int TTable::recordCount()
{
    return m_keys.count();
}

void TTable::clearCache()
{
    m_cache.clear();
    m_hotPos = -1;
    m_hotRow = nullptr;
    m_hotPartial = false;
}

void TTable::uncache(qint64 key)
{
    m_cache.remove(key);
    m_hotPos = -1;
    m_hotRow = nullptr;
    m_hotPartial = false;
}

void TTable::fetchRows(int pos, int count, Read read)
{
    // Filling slots may move the cached rows in memory.
    m_hotPos = -1;
    m_hotRow = nullptr;
    m_hotPartial = false;
    const bool shownOnly = read == Read::Shown && m_readShown && count > 1;
    QVector<qint64> wanted;
    for (int p = pos; p < m_keys.count() && wanted.size() < count; ++p) {
        const qint64 key = m_keys.at(p);
        if (shownOnly ? !m_cache.contains(key) : !m_cache.containsWhole(key))
            wanted.append(key);
    }
    if (wanted.isEmpty())
        return;
    const int n = int(m_fields.size());
    // A row on its own (the row under the cursor, read again after each post) comes straight from SQLite
    // where the tables are in the file; false to read it through Qt.
    const auto readOneDirectly = [this, n](qint64 key) {
        if (m_db.isServer())
            return false;
        auto* direct = findChild<TSqliteRowRead*>(QString(), Qt::FindDirectChildrenOnly);
        if (!direct)
            direct = TSqliteRowRead::make(m_db.connection(), m_rowQuery.lastQuery(), this);
        if (!direct)
            return false;
        QVariantList values(n);
        if (direct->read(key, values.data(), n))
            m_cache.slotFor(key, n) = std::move(values);
        return true;
    };
    const auto readWhole = [this](QSqlQuery& q) {
        if (!q.exec())
            throw EngineError(sqlError(q));
        cacheRows(q);
        q.finish();
    };
    if (wanted.size() == 1) {
        if (readOneDirectly(wanted[0]))
            return;
        m_rowQuery.bindValue(0, wanted[0]);
        readWhole(m_rowQuery);
        return;
    }
    // Rows on in key order (a grid in the primary order reading on) come as one range of keys; for a grid,
    // with the fields grids show only (a member grid shows two thirds of the member's fields).
    if (std::is_sorted(wanted.cbegin(), wanted.cend()) &&
        wanted.last() - wanted.first() < 2 * qint64(wanted.size())) {
        if (shownOnly) {
            QSqlQuery& q = m_rangeShownQuery;
            q.bindValue(0, wanted.first());
            q.bindValue(1, wanted.last());
            if (!q.exec())
                throw EngineError(SqlErrorText(q.lastError()));
            readEachRow(q, int(m_shownFields.size()) + 1, [&](QVariant* got) {
                bool wasPartial = false;
                QVariantList& row = m_cache.slotFor(got[0].toLongLong(), n, true, &wasPartial);
                for (int c = 0; c < m_shownFields.size(); ++c)
                    row[m_shownFields[c]] = std::move(got[c + 1]);
                if (!wasPartial) {
                    for (int i = 0; i < n; ++i) {
                        if (!m_shown[i])
                            row[i] = QVariant();
                    }
                }
            });
            q.finish();
            return;
        }
        m_rangeQuery.bindValue(0, wanted.first());
        m_rangeQuery.bindValue(1, wanted.last());
        readWhole(m_rangeQuery);
        return;
    }
    // In any other order, blocks of keys.
    for (qsizetype start = 0; start < wanted.size(); start += BlockSize) {
        for (int i = 0; i < BlockSize; ++i) {
            const qsizetype k = start + i;
            m_blockQuery.bindValue(i, k < wanted.size() ? QVariant(wanted[k]) : QVariant(qint64(-1)));
        }
        readWhole(m_blockQuery);
    }
}

void TTable::cacheRows(QSqlQuery& q)
{
    const int n = int(m_fields.size());
    readEachRow(q, n + 1, [&](QVariant* values) {
        QVariant* row = m_cache.slotFor(values[0].toLongLong(), n).data();
        for (int i = 0; i < n; ++i)
            row[i] = std::move(values[i + 1]);
    });
}

void TTable::readCurrentAfresh()
{
    // Another desk may have changed the row since it was read. Inside a transaction the row stays locked
    // until the transaction ends: the change is made to the current values, and a second desk's change of
    // the same row waits for this one instead of being lost.
    const qint64 key = m_keys.at(m_pos);
    if (key < 0)
        return;
    const QVariantList* cached = row(m_pos);
    const QVariantList before = cached ? *cached : QVariantList();
    uncache(key);
    const bool lock = m_db.transactionDepth() > 0;
    QSqlQuery& q = execCached(u"SELECT "_s + quoted(m_keyColumn) + u", "_s + quotedColumns() + u" FROM "_s +
                                  quoted(m_def->name) + u" WHERE "_s + quoted(m_keyColumn) + u" = ?"_s +
                                  (lock ? m_db.dialect().forUpdate() : QString()),
                              {key});
    cacheRows(q);
    q.finish();
    if (!m_cache.containsWhole(key)) {
        refresh();
        throw ChangedElsewhereError(DeletedElsewhere);
    }
    // Grids repaint the row only when another desk changed it.
    if (const QVariantList* now = row(m_pos); !now || *now != before)
        Q_EMIT rowChanged(m_pos);
}

const QVariantList* TTable::row(int pos, Read read)
{
    // A grid asks for the cells of one row one after another.
    if (pos == m_hotPos && m_hotRow && (read == Read::Shown || !m_hotPartial))
        return m_hotRow;
    const qint64 key = m_keys.at(pos);
    if (key < 0)
        return nullptr;
    bool partial = false;
    const QVariantList* found = m_cache.find(key, &partial);
    if (!found || (partial && read == Read::Whole)) {
        // A jump reads just its row; reading on from it (a grid, a loop over the rows) reads in blocks.
        fetchRows(pos, pos == m_lastFetched + 1 ? ReadOnRows : 1, read);
        m_lastFetched = pos;
        found = m_cache.find(key, &partial);
        if (!found)
            return nullptr; // removed behind this component's back
    } else if (pos == m_lastFetched + 1) {
        m_lastFetched = pos;
    }
    m_hotPos = pos;
    m_hotRow = found;
    m_hotPartial = partial;
    return m_hotRow;
}

const QVariant* TTable::gridValueAt(int pos, int field)
{
    if (field < 0 || field >= m_fields.size())
        return nullptr;
    // A row being changed shows as typed; a row being added is not in the list until it is posted, so a
    // grid behind the input screen keeps showing the stored row under the cursor instead of a blank one.
    if (state() == State::Edit && pos == m_pos)
        return &m_buffer.at(field);
    const QVariantList* r = field < m_shown.size() && m_shown[field] ? row(pos, Read::Shown) : row(pos);
    return r && field < r->size() ? &r->at(field) : nullptr;
}

void TTable::showFields(const QList<int>& fields)
{
    QVector<bool> shown = m_shown;
    shown.resize(m_fields.size());
    for (int f : fields) {
        if (f >= 0 && f < shown.size())
            shown[f] = true;
    }
    if (shown == m_shown)
        return;
    m_shown = shown;
    clearCache(); // rows read for the old set may lack a field now shown
    if (active())
        prepareShownRead();
}

void TTable::prepareShownRead()
{
    m_rangeShownQuery = QSqlQuery();
    m_readShown = false;
    QStringList columns;
    m_shownFields.clear();
    for (int i = 0; i < m_shown.size(); ++i) {
        if (m_shown[i]) {
            columns << quoted(m_fields[i].name);
            m_shownFields << i;
        }
    }
    // Worth it only when grids leave fields out.
    if (columns.isEmpty() || columns.size() == m_fields.size())
        return;
    QSqlQuery q(m_db.connection());
    q.setForwardOnly(m_db.dialect().forwardOnlyReads());
    if (!q.prepare(u"SELECT "_s + quoted(m_keyColumn) + u", "_s + columns.join(u", "_s) + u" FROM "_s +
                   quoted(m_def->name) + u" WHERE "_s + quoted(m_keyColumn) + u" BETWEEN ? AND ?"_s))
        throw EngineError(SqlErrorText(q.lastError()));
    m_rangeShownQuery = std::move(q);
    m_readShown = true;
}

const QVariant* TTable::rowValueAt(int pos, int field)
{
    const QVariantList* r =
        (state() == State::Edit || state() == State::Insert) && pos == m_pos ? &m_buffer : row(pos);
    return r && field >= 0 && field < r->size() ? &r->at(field) : nullptr;
}

QVariant TTable::currentValue(int field) const
{
    if (state() == State::Edit || state() == State::Insert)
        return m_buffer.value(field);
    return const_cast<TTable*>(this)->rowValue(m_pos, field);
}

void TTable::checkBrowseMode()
{
    if (state() == State::Edit || state() == State::Insert)
        post();
}

void TTable::append()
{
    if (!active())
        throw EngineError(u"테이블이 열려 있지 않습니다: "_s + m_def->name);
    checkBrowseMode();
    m_buffer = QVariantList(m_fields.size());
    m_original = m_buffer;
    if (m_master)
        m_buffer[m_linkField] = m_linkValue;
    setState(State::Insert);
}

void TTable::edit()
{
    if (!active())
        throw EngineError(u"테이블이 열려 있지 않습니다: "_s + m_def->name);
    if (state() == State::Edit || state() == State::Insert)
        return;
    if (m_db.isServer() && m_pos >= 0)
        readCurrentAfresh();
    const QVariantList* r = row(m_pos);
    if (!r) {
        append();
        return;
    }
    m_buffer = *r;
    m_original = m_buffer;
    setState(State::Edit);
}

void TTable::setBufferValue(int field, const QVariant& value)
{
    if (state() != State::Edit && state() != State::Insert)
        throw EngineError(u"편집 상태가 아닙니다: "_s + m_def->name);
    if (m_fields[field].type == FieldType::AutoInc)
        throw EngineError(u"자동 번호 필드는 바꿀 수 없습니다: "_s + m_fields[field].name);
    m_buffer[field] = value;
}

QVariant TTable::normalized(int field, const QVariant& value) const
{
    const FieldDef& f = m_fields[field];
    if (value.isNull())
        return QVariant();
    switch (f.type) {
    case FieldType::String: {
        const QString s = Cp949::cut(value.toString(), f.size);
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::Memo: {
        const QString s = value.toString();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::Float:
    case FieldType::Integer: {
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            bool ok = false;
            const double d = s.toDouble(&ok);
            if (!ok)
                throw EngineError(u"'%1'은(는) 올바른 숫자가 아닙니다: %2"_s.arg(s, f.name));
            return f.type == FieldType::Float ? QVariant(d) : QVariant(qint64(d));
        }
        return f.type == FieldType::Float ? QVariant(value.toDouble()) : QVariant(value.toLongLong());
    }
    case FieldType::Boolean:
        if (value.typeId() == QMetaType::QString)
            return QVariant(value.toString().compare(u"true"_s, Qt::CaseInsensitive) == 0 ||
                            value.toString() == u"1"_s);
        return QVariant(value.toBool());
    case FieldType::AutoInc:
        return value;
    }
    return value;
}

void TTable::post()
{
    if (state() != State::Edit && state() != State::Insert)
        return;
    const bool inserting = state() == State::Insert;
    // A resident number is never written whole: every writer of a table comes through here.
    sealWholeNumbers(*m_def, m_buffer, m_original, inserting,
                     [this](int field, const QVariant& v) { return normalized(field, v); });
    // The row as it is stored, each value prepared once for the statement and the audit entry.
    QVariantList after;
    after.reserve(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        after << normalized(i, m_buffer[i]);
    QStringList cols;
    QList<int> changed; // the fields of `cols`
    QVariantList values;
    bool orderChanged = inserting;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].type == FieldType::AutoInc)
            continue;
        const QVariant& v = after[i];
        if (!inserting && v == normalized(i, m_original[i]) && v.isNull() == m_original[i].isNull())
            continue;
        cols << quoted(m_fields[i].name);
        changed << i;
        values << v;
        if (m_order.contains(m_fields[i].name, Qt::CaseInsensitive) || i == m_linkField)
            orderChanged = true;
    }

    const bool audited = AuditTrail::isAudited(m_def->name);
    AuditedWrite write(m_db, audited);
    qint64 key = -1;
    if (inserting) {
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << u"?"_s;
        const QString sql = cols.isEmpty()
                                ? QString(u"INSERT INTO "_s + quoted(m_def->name) + u" DEFAULT VALUES"_s)
                                : QString(u"INSERT INTO "_s + quoted(m_def->name) + u" ("_s +
                                          cols.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) + u')');
        QSqlQuery& q = execCached(sql + m_db.dialect().returningKey(m_keyColumn), values);
        key = m_db.isServer() ? (q.next() ? q.value(0).toLongLong() : -1) : q.lastInsertId().toLongLong();
        q.finish();
    } else {
        key = m_keys.at(m_pos);
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString& c : std::as_const(cols))
                sets << c + u" = ?"_s;
            values << key;
            // On the server another desk may have changed the same fields since this edit began: the
            // update takes only a row that still holds the values the operator started from.
            QString unchanged;
            if (m_db.isServer()) {
                for (int i = 0; i < changed.size(); ++i) {
                    unchanged += u" AND "_s + cols[i] + u" IS NOT DISTINCT FROM ?"_s;
                    values << m_original[changed[i]];
                }
            }
            QSqlQuery& q = execCached(u"UPDATE "_s + quoted(m_def->name) + u" SET "_s + sets.join(u", "_s) +
                                          u" WHERE "_s + quoted(m_keyColumn) + u" = ?"_s + unchanged,
                                      values);
            const int touched = q.numRowsAffected();
            q.finish();
            if (touched == 0) {
                // Shown as the other desk left it; the operator's values go.
                m_buffer.clear();
                m_original.clear();
                setState(State::Browse);
                m_changedElsewhere = false;
                refresh();
                throw ChangedElsewhereError(m_keys.indexOf(key) < 0 ? DeletedElsewhere : ChangedElsewhere);
            }
        }
    }
    if (audited) {
        const QString changes =
            AuditTrail::describe(m_fields, inserting ? QVariantList() : m_original, after);
        if (inserting || !changes.isEmpty())
            AuditTrail::record(m_db, inserting ? AuditTrail::Added : AuditTrail::Changed, m_def->name,
                               rowLabel(*m_def, key, after), changes);
        write.commit();
    }

    m_postedKey = key;
    m_buffer.clear();
    m_original.clear();
    uncache(key);
    setState(State::Browse);
    const bool onTop = inserting && m_descending && (!m_master || masterHasRow()) &&
                       firstKeyIs(execCached(keyStatements().keys + u" LIMIT 1"_s, keyValues()), key);
    if (onTop) {
        // A history shown newest first takes the common new row (today's visit) on top: the first keys (those
        // that came with the first rows) move down one place behind it, and the rest are read when they are
        // shown, instead of the whole list being read again. A first stretch read only now holds the new
        // row already.
        const int known = std::min(m_keys.count(), DetailFirstRows + 1);
        QVector<qint64> head{key};
        for (int i = 0; head.size() <= known && i < m_keys.count(); ++i) {
            if (const qint64 k = m_keys.at(i); k != key)
                head.append(k);
        }
        const QVariantList keyed = keyValues();
        const KeyStatements& sql = keyStatements();
        m_keys.resetWithHead(keyLoader([this, keyed](const QString& statement)
                                           -> QSqlQuery& { return execCached(statement, keyed); },
                                       sql.keys, sql.backwards),
                             m_keys.count() + 1, KeyPrefix, head);
        announceRows(0, false, [this] { Q_EMIT afterPost(); });
    } else if (inserting && sortsLast(key)) {
        // The common new row (a visit, a sale) comes after all the others: its key joins the end of the
        // list instead of the whole list being read again.
        m_keys.append(key);
        announceRows(m_keys.count() - 1, false, [this] { Q_EMIT afterPost(); });
    } else if (orderChanged || !m_filter.isEmpty()) {
        const int pos = m_pos;
        loadKeys();
        announceRows(positionAfterReload(key, pos), false, [this] { Q_EMIT afterPost(); });
    } else {
        Q_EMIT rowChanged(m_pos);
        Q_EMIT afterPost();
    }
}

void TTable::insertRow(const QVariantList& values)
{
    if (m_insertRowSql.isEmpty()) {
        QStringList cols;
        QStringList marks;
        for (const FieldDef& f : std::as_const(m_fields)) {
            cols << quoted(f.name);
            marks << u"?"_s;
        }
        m_insertRowSql = u"INSERT INTO "_s + quoted(m_def->name) + u" ("_s + cols.join(u", "_s) +
                         u") VALUES ("_s + marks.join(u", "_s) + u')';
    }
    QVariantList stored;
    stored.reserve(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        stored << normalized(i, i < values.size() ? values[i] : QVariant());
    execCached(m_insertRowSql, stored).finish();
}

void TTable::cancel()
{
    if (state() != State::Edit && state() != State::Insert)
        return;
    m_buffer.clear();
    m_original.clear();
    setState(State::Browse);
    Q_EMIT rowChanged(m_pos);
    Q_EMIT afterCancel();
    Q_EMIT afterScroll();
}

void TTable::refreshRow()
{
    if (state() != State::Browse || m_pos < 0)
        return;
    uncache(m_keys.at(m_pos));
    Q_EMIT rowChanged(m_pos);
}

void TTable::remove()
{
    if (state() == State::Insert) {
        cancel();
        return;
    }
    if (state() == State::Edit)
        cancel();
    const qint64 key = m_keys.at(m_pos);
    if (key < 0)
        throw EngineError(u"지울 자료가 없습니다."_s);
    const bool audited = AuditTrail::isAudited(m_def->name);
    QVariantList gone;
    if (audited) {
        if (const QVariantList* r = row(m_pos))
            gone = *r;
    }
    AuditedWrite write(m_db, audited);
    execCached(u"DELETE FROM "_s + quoted(m_def->name) + u" WHERE "_s + quoted(m_keyColumn) + u" = ?"_s,
               {key})
        .finish();
    if (audited) {
        AuditTrail::record(m_db, AuditTrail::Deleted, m_def->name, rowLabel(*m_def, key, gone),
                           AuditTrail::describe(m_fields, gone, {}));
        write.commit();
    }
    m_keys.removeAt(m_pos);
    uncache(key);
    announceRows(m_keys.isEmpty() ? -1 : std::min(m_pos, m_keys.count() - 1), false,
                 [this] { Q_EMIT afterDelete(); });
}

void TTable::emptyTable()
{
    cancel();
    const bool audited = AuditTrail::isAudited(m_def->name);
    AuditedWrite write(m_db, audited);
    const QString count =
        audited ? m_db.scalar(u"SELECT count(*) FROM "_s + quoted(m_def->name)).toString() : QString();
    execCached(u"DELETE FROM "_s + quoted(m_def->name), {}).finish();
    if (audited) {
        AuditTrail::record(m_db, AuditTrail::Emptied, m_def->name, QString(), count + u"건"_s);
        write.commit();
    }
    if (active()) {
        m_keys.clear();
        clearCache();
        announceRows(-1);
    }
}

void TTable::setIndexName(const QString& name, AfterOrder after)
{
    const IndexDef* ix = m_def->index(name);
    if (!ix && !name.isEmpty())
        throw EngineError(u"인덱스를 찾을 수 없습니다: "_s + name);
    if (active())
        checkBrowseMode();
    if (active() && name.compare(m_indexName, Qt::CaseInsensitive) == 0) {
        // Already in this order: nothing to read again.
        if (after == AfterOrder::LastRow)
            last();
        return;
    }
    m_indexName = name;
    m_order = ix ? ix->fields : QStringList();
    reorder(after);
}

void TTable::reorder(AfterOrder after)
{
    if (!active())
        return;
    const qint64 key = m_keys.at(m_pos);
    const int pos = m_pos;
    // The same rows in another order: their number is known.
    loadKeys(false, m_master ? -1 : m_keys.count());
    if (after == AfterOrder::LastRow) {
        announceRows(m_keys.count() - 1, true); // as after last()
    } else {
        announceRows(positionAfterReload(key, pos));
    }
}

void TTable::setDescending(bool descending)
{
    if (descending == m_descending)
        return;
    if (active())
        checkBrowseMode();
    m_descending = descending;
    reorder(AfterOrder::KeepRow);
}

void TTable::setIndexFieldNames(const QString& fields)
{
    QStringList order;
    for (const QString& part : fields.split(u';', Qt::SkipEmptyParts)) {
        const FieldDef* f = m_def->field(part.trimmed());
        if (!f)
            throw EngineError(u"필드를 찾을 수 없습니다: "_s + part.trimmed());
        order << f->name;
    }
    if (active())
        checkBrowseMode();
    m_indexName.clear();
    m_order = order;
    reorder(AfterOrder::KeepRow);
}

qint64 TTable::firstKeyWhere(const QString& condition, const QVariantList& conditionValues)
{
    QVariantList values;
    QString where = whereClause(values);
    where += (where.isEmpty() ? u" WHERE "_s : u" AND "_s) + u'(' + condition + u')';
    values << conditionValues;
    QSqlQuery& q = execCached(u"SELECT "_s + quoted(m_keyColumn) + u" FROM "_s + quoted(m_def->name) + where +
                                  orderClause() + u" LIMIT 1"_s,
                              values);
    const qint64 key = q.next() ? q.value(0).toLongLong() : -1;
    q.finish();
    return key;
}

bool TTable::moveToKey(qint64 key)
{
    const int pos = key >= 0 ? positionOf(key) : -1;
    if (pos >= 0)
        setPosition(pos);
    return pos >= 0;
}

bool TTable::locate(const QString& fieldName, const QVariant& value)
{
    const FieldDef* f = m_def->field(fieldName);
    if (!f)
        throw EngineError(u"필드를 찾을 수 없습니다: "_s + fieldName);
    if (!active())
        return false;
    checkBrowseMode();
    const qint64 key = value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty())
                           ? firstKeyWhere(quoted(f->name) + u" IS NULL"_s, {})
                           : firstKeyWhere(quoted(f->name) + u" = ?"_s + m_db.dialect().nocase(), {value});
    return moveToKey(key);
}

bool TTable::findKey(const QVariantList& key)
{
    if (!active() || key.isEmpty() || key.size() > m_order.size())
        return false;
    checkBrowseMode();
    QStringList parts;
    for (int i = 0; i < key.size(); ++i)
        parts << quoted(m_order[i]) + u" = ?"_s + m_db.dialect().nocase();
    return moveToKey(firstKeyWhere(parts.join(u" AND "_s), key));
}

void TTable::findNearest(const QVariantList& key)
{
    if (!active() || key.isEmpty() || key.size() > m_order.size())
        return;
    checkBrowseMode();
    QStringList lhs;
    QStringList marks;
    for (int i = 0; i < key.size(); ++i) {
        const FieldDef* f = m_def->field(m_order[i]);
        const bool text = f && f->isText();
        lhs << quoted(m_order[i]) + (text ? m_db.dialect().nocase() : QString());
        marks << u"?"_s;
    }
    const QString at = m_descending ? u" <= "_s : u" >= "_s;
    const QString condition =
        key.size() == 1 ? QString(lhs[0] + at + u'?')
                        : QString(u'(' + lhs.join(u", "_s) + u')' + at + u'(' + marks.join(u", "_s) + u')');
    if (!moveToKey(firstKeyWhere(condition, key)))
        last();
}

void TTable::setMaster(TTable* master, const QString& linkField)
{
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_linkField = master ? m_def->fieldIndex(linkField) : -1;
    if (master && m_linkField < 0)
        throw EngineError(u"필드를 찾을 수 없습니다: "_s + linkField);
    m_masterLinkField = master ? master->fieldIndex(linkField) : -1;
    if (!master)
        return;
    for (auto signal : {&TDataSet::afterScroll, &TDataSet::afterOpen, &TDataSet::afterClose,
                        &TDataSet::rowsReset, &TDataSet::afterPost}) {
        connect(master, signal, this, &TTable::syncToMaster);
    }
    if (active())
        syncToMaster();
}

bool TTable::masterHasRow() const
{
    return m_master && m_master->active() && m_master->recNo() >= 0;
}

QVariant TTable::masterLinkValue() const
{
    if (!masterHasRow())
        return QVariant();
    return m_masterLinkField < 0 ? QVariant() : m_master->value(m_masterLinkField);
}

void TTable::syncToMaster()
{
    if (!active())
        return;
    const QVariant link = masterLinkValue();
    const bool hasRow = masterHasRow();
    if (link == m_linkValue && link.isNull() == m_linkValue.isNull() && hasRow == m_masterHadRow)
        return;
    m_masterHadRow = hasRow;
    cancel();
    m_linkValue = link;
    loadKeys(true);
    Q_EMIT rowsReset();
    if (m_keys.isEmpty())
        setPosition(-1, true, true);
    else
        setPosition(0, false, true);
}

void TTable::setFilter(const QString& condition, const QVariantList& values)
{
    m_filter = condition;
    m_filterValues = values;
    if (active())
        refresh();
}

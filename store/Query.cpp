#include "Query.h"

#include "Database.h"
#include "EngineError.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

constexpr int FetchStep = 256;

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

QString sqlError(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    return (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed();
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

} // namespace

TranslatedSql TranslateLocalSql(const QString& text)
{
    TranslatedSql out;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            // A quoted constant: doubled quotes stand for one.
            QString value;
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
            if (!qualified && word.compare(u"true"_s, Qt::CaseInsensitive) == 0)
                out.sql += u'1';
            else if (!qualified && word.compare(u"false"_s, Qt::CaseInsensitive) == 0)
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
    m_translated = TranslateLocalSql(text);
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

void TQuery::prepareAndRun(QSqlQuery& q)
{
    q.setForwardOnly(true);
    if (!q.prepare(m_translated.sql))
        throw EngineError(sqlError(q));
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
    if (!q.exec())
        throw EngineError(sqlError(q));
}

void TQuery::open()
{
    if (active())
        return;
    m_query = QSqlQuery(m_db.connection());
    prepareAndRun(m_query);
    m_fields.clear();
    const QSqlRecord rec = m_query.record();
    for (int i = 0; i < rec.count(); ++i) {
        FieldDef f;
        f.name = rec.fieldName(i);
        f.type = typeOf(QVariant(rec.field(i).metaType()));
        f.masked = Schema::isMaskedName(f.name);
        m_fields << f;
    }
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

int TQuery::recordCount()
{
    fetchUpTo(std::numeric_limits<int>::max() - 1);
    return int(m_rows.size());
}

const QVariant* TQuery::rowValueAt(int pos, int field)
{
    fetchUpTo(pos);
    if (pos < 0 || pos >= m_rows.size() || field < 0 || field >= m_rows[pos].size())
        return nullptr;
    return &m_rows[pos].at(field);
}

QVariant TQuery::currentValue(int field) const
{
    if (m_pos < 0 || m_pos >= m_rows.size())
        return QVariant();
    return m_rows[m_pos].value(field);
}

/*
 * Implements the shared cursor logic of TDataSet and the value conversions of TField over whatever
 * rows a subclass supplies. TField holds only its data set and a field index, and reads through
 * currentValue, so it always follows the cursor. Its writes go to setBufferValue, which refuses
 * here and which a subclass may override. Each move calls checkBrowseMode first, then setPosition,
 * which sets eof and bof and emits afterScroll. Grid text goes through textOf, which returns plain
 * stored text directly and otherwise applies the format, number, Boolean, word and mask rules.
 */
#include "DataSet.h"

#include <cmath>

#include "DisplayFormat.h"
#include "EngineError.h"

using namespace Qt::StringLiterals;

namespace {

// What a text field shows: its code in words, a resident number masked.
QString shownText(const FieldDef& d, const QString& text)
{
    // A stored code that matches one of the field's display words shows that word. The first match
    // wins, and no masking is applied to it.
    for (const auto& [code, word] : d.displayWords) {
        if (code == text)
            return word;
    }
    return d.masked ? MaskResidentNumber(text) : text;
}

} // namespace

const FieldDef& TField::def() const
{
    return m_ds->fieldDef(m_index);
}

QVariant TField::value() const
{
    return m_ds->value(m_index);
}

bool TField::isNull() const
{
    const QVariant v = value();
    // An empty string counts as null, just like a null variant.
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QString TField::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double) {
        // Counts and amounts are whole numbers: written as integers they skip the general conversion.
        const double number = v.toDouble();
        // Whole doubles below 1e15 print without a fraction, so 42.0 gives 42. Any other double
        // prints with 15 significant digits, so 0.1+0.2 shows 0.3.
        if (number == std::trunc(number) && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    }
    if (def().type == FieldType::Boolean)
        return v.toBool() ? u"True"_s : u"False"_s;
    return v.toString();
}

double TField::asFloat() const
{
    return value().toDouble();
}

int TField::asInteger() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::Double)
        return int(v.toDouble());
    return v.toInt();
}

bool TField::asBoolean() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(u"true"_s, Qt::CaseInsensitive) == 0 || v.toString() == u"1"_s;
    return v.toBool();
}

QString TField::displayText() const
{
    const QVariant v = value();
    const FieldDef& d = def();
    // A display format takes precedence over masking and display words, and formats the value as a
    // number.
    if (!v.isNull() && !d.displayFormat.isEmpty())
        return FormatFloat(d.displayFormat, v.toDouble());
    if (d.masked || !d.displayWords.isEmpty())
        return shownText(d, asString());
    return asString();
}

void TField::setValue(const QVariant& value)
{
    m_ds->setBufferValue(m_index, value);
}

int TDataSet::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        // Comparing lengths first skips the case-insensitive compare for most names. The first
        // match in field order wins.
        if (m_fields[i].name.size() == name.size() &&
            m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TField TDataSet::field(const QString& name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw EngineError(u"필드를 찾을 수 없습니다: "_s + name);
    return TField(this, i);
}

void TDataSet::setFieldCaption(const QString& name, const QString& caption)
{
    const int i = fieldIndex(name);
    // An unknown name is ignored here, whereas field() throws for one.
    if (i >= 0)
        m_fields[i].caption = caption;
}

void TDataSet::setFieldVisible(const QString& name, bool visible)
{
    const int i = fieldIndex(name);
    if (i >= 0)
        m_fields[i].hidden = !visible;
}

void TDataSet::setFieldDisplayFormat(const QString& name, const QString& format)
{
    const int i = fieldIndex(name);
    if (i >= 0)
        m_fields[i].displayFormat = format;
}

void TDataSet::first()
{
    checkBrowseMode();
    // A query that has read no rows yet reads its first batch before deciding whether the set is
    // empty.
    if (fetchedCount() == 0 && canFetchMore())
        fetchMore();
    const bool empty = fetchedCount() == 0;
    setPosition(empty ? -1 : 0, empty, true);
}

void TDataSet::last()
{
    checkBrowseMode();
    const int n = recordCount();
    // eof is set even when landing on the last row. On an empty set n - 1 is -1, so bof is set
    // too.
    setPosition(n - 1, true, n == 0);
}

void TDataSet::next()
{
    checkBrowseMode();
    if (m_pos < 0) {
        setPosition(-1, true, true);
        return;
    }
    // Fetches only when the next row has not been read yet; the comma expression runs fetchMore
    // and then tests again. At position 9 with 10 rows read, a fetch that brings more moves to 10;
    // if nothing comes, it stays at 9 with eof set.
    if (m_pos + 1 < fetchedCount() || (canFetchMore() && (fetchMore(), m_pos + 1 < fetchedCount())))
        setPosition(m_pos + 1, false, false);
    else
        setPosition(m_pos, true, false);
}

void TDataSet::prior()
{
    checkBrowseMode();
    // At the first row the cursor stays put and sets bof. With no current row, pos < 0 sets both
    // flags.
    if (m_pos <= 0)
        setPosition(m_pos, m_pos < 0, true);
    else
        setPosition(m_pos - 1, false, false);
}

void TDataSet::moveTo(int pos)
{
    checkBrowseMode();
    const int n = recordCount();
    if (n == 0) {
        setPosition(-1, true, true);
        return;
    }
    // moveTo(50) on 20 rows lands on row 19 with neither flag set.
    setPosition(std::clamp(pos, 0, n - 1), false, false);
}

QVariant TDataSet::value(int field) const
{
    return currentValue(field);
}

QVariant TDataSet::rowValue(int pos, int field)
{
    const QVariant* v = rowValueAt(pos, field);
    return v ? *v : QVariant();
}

namespace {

bool shownAsStored(const QVariant& v, const FieldDef& d)
{
    return v.metaType() == QMetaType::fromType<QString>() && d.displayFormat.isEmpty() &&
           d.type != FieldType::Boolean && !d.masked && d.displayWords.isEmpty();
}

} // namespace

QVariant TDataSet::displayValue(int pos, int field)
{
    const QVariant* at = gridValueAt(pos, field);
    // Plain text comes back as the stored variant itself, so the grid gets it without a new string
    // being built.
    if (at && shownAsStored(*at, fieldDef(field)))
        return *at;
    return textOf(at, fieldDef(field));
}

QString TDataSet::displayText(int pos, int field)
{
    return textOf(rowValueAt(pos, field), fieldDef(field));
}

QString TDataSet::textOf(const QVariant* at, const FieldDef& d)
{
    if (!at)
        return {};
    const QVariant& v = *at;
    // Most cells of a grid are plain text: shown as stored (a null one is empty) without the general
    // conversion a grid would otherwise pay for on every cell it paints.
    if (shownAsStored(v, d))
        return *static_cast<const QString*>(v.constData());
    if (v.isNull())
        return {};
    // A display format reads the value as a number even when it is stored as text.
    if (!d.displayFormat.isEmpty())
        return FormatFloat(d.displayFormat, v.toDouble());
    if (v.typeId() == QMetaType::Double) {
        // Counts and amounts are whole numbers: written as integers they skip the general conversion.
        const double number = v.toDouble();
        if (number == std::trunc(number) && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    }
    if (d.type == FieldType::Boolean)
        return v.toBool() ? u"True"_s : u"False"_s;
    if (d.masked || !d.displayWords.isEmpty())
        return shownText(d, v.toString());
    return v.toString();
}

void TDataSet::setBufferValue(int, const QVariant&)
{
    // Every write through TField lands here, so a data set that does not override this is
    // read-only.
    throw EngineError(u"읽기 전용 자료입니다."_s);
}

void TDataSet::setState(State state)
{
    // stateChanged is emitted only when the state really changes.
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void TDataSet::setPosition(int pos, bool eofFlag, bool bofFlag)
{
    m_pos = pos;
    // A negative position sets both eof and bof, whatever flags are passed.
    m_eof = eofFlag || pos < 0;
    m_bof = bofFlag || pos < 0;
    Q_EMIT afterScroll();
}

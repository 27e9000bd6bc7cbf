/*
 * Adapts a data set to a row source: each column maps to a field index (every non-hidden field
 * when none is given), next() moves a row position forward, and text() and value() read that row's
 * field.
 */
#include "RowSource.h"

#include "DataSet.h"

QStringList TRowSource::captions() const
{
    QStringList out;
    for (int c = 0; c < columnCount(); ++c)
        out << caption(c);
    return out;
}

TDataSetRowSource::TDataSetRowSource(TDataSet& dataSet, QList<int> fields)
    : m_ds(dataSet), m_fields(std::move(fields))
{
    if (m_fields.isEmpty()) {
        for (int i = 0; i < m_ds.fieldCount(); ++i) {
            if (!m_ds.fieldDef(i).hidden)
                m_fields << i;
        }
    }
}

QString TDataSetRowSource::caption(int column) const
{
    // Captions in m_captions cover the first columns only; later columns fall back to the field's
    // caption.
    if (column < m_captions.size())
        return m_captions[column];
    return m_ds.fieldDef(m_fields[column]).displayCaption();
}

bool TDataSetRowSource::isNumeric(int column) const
{
    return m_ds.fieldDef(m_fields[column]).isNumeric();
}

int TDataSetRowSource::widthHint(int column) const
{
    const FieldDef& d = m_ds.fieldDef(m_fields[column]);
    // A 4-character caption gives 10; a string field of size 30 gives 30; the larger, kept within
    // 6..60, is 30.
    const int byCaption = int(caption(column).size()) * 2 + 2;
    const int byData = d.isNumeric() ? 12 : (d.type == FieldType::String ? d.size : 40);
    return qBound(6, qMax(byCaption, byData), 60);
}

int TDataSetRowSource::rowCount()
{
    return m_ds.active() ? m_ds.recordCount() : 0;
}

bool TDataSetRowSource::next()
{
    if (!m_ds.active())
        return false;
    ++m_pos;
    // A query reads forward as it is asked: the row is there or the result has ended.
    return m_ds.rowValueAt(m_pos, m_fields.isEmpty() ? 0 : m_fields[0]) != nullptr;
}

QString TDataSetRowSource::text(int column)
{
    return m_ds.displayText(m_pos, m_fields[column]);
}

QVariant TDataSetRowSource::value(int column)
{
    return m_ds.rowValue(m_pos, m_fields[column]);
}

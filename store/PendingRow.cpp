/*
 * Takes a snapshot of the table's state and every field value. restore() cancels what the table
 * holds, reopens the same insert or edit, and writes the saved values back.
 */
#include "PendingRow.h"

#include "Table.h"

PendingRow::PendingRow(TTable& table) : m_table(table), m_state(table.state())
{
    for (int i = 0; i < table.fieldCount(); ++i)
        m_values << table.value(i);
}

void PendingRow::restore()
{
    // A table that was browsing or inactive had nothing pending, so there is nothing to put back.
    if (m_state != TDataSet::State::Insert && m_state != TDataSet::State::Edit)
        return;
    m_table.cancel();
    if (m_state == TDataSet::State::Insert)
        m_table.append();
    else
        m_table.edit();
    for (int i = 0; i < m_table.fieldCount(); ++i) {
        if (m_table.fieldDef(i).type != FieldType::AutoInc)
            m_table.setBufferValue(i, m_values[i]);
    }
}

#pragma once

#include "DataSet.h"

#include <QVariantList>

class TTable;

// What an edited or appended row holds before it is posted inside a transaction. When the transaction is
// rolled back the components read their rows anew and the edit is gone; restore() puts it back, so the
// operator's screen stays as it was typed and can be confirmed again.
class PendingRow
{
public:
    explicit PendingRow(TTable& table);
    void restore();

private:
    TTable& m_table;
    TDataSet::State m_state;
    QVariantList m_values;
};

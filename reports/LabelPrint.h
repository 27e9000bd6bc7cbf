#pragma once

#include "BandLayout.h"
#include "LabelSheet.h"
#include "RowSource.h"

// The label sheet as a band layout: A4 portrait, two columns of 33.9 mm labels. The layout prints details
// across before down, so the rows come in the order that fills each column from top to bottom, with empty
// positions where a page's columns are not full.
namespace LabelPrint {

class TLabelRows : public TRowSource
{
public:
    explicit TLabelRows(const QList<LabelSheet::Label>& labels);
    int columnCount() const override { return 5; }
    QString caption(int column) const override;
    bool isNumeric(int) const override { return false; }
    int rowCount() override { return int(m_order.size()); }
    void restart() override { m_pos = -1; }
    bool next() override;
    QString text(int column) override;
    QVariant value(int column) override { return text(column); }

private:
    const QList<LabelSheet::Label>& m_labels;
    QList<int> m_order; // label index per printed position, -1 for an empty one
    int m_pos = -1;
};

TBandLayout layout();

} // namespace LabelPrint

/*
 * Turns a label list into rows for a two-column label sheet and describes the band that prints
 * them. TLabelRows reorders the labels so that, on each page, the left column fills top to bottom
 * before the right one, while the report reads row by row, left then right. Positions with no
 * label answer "N" in every column. layout() builds one computed item per sheet item, and each
 * item rebuilds the label from the row's five texts.
 */
#include "LabelPrint.h"

using namespace Qt::StringLiterals;

namespace LabelPrint {

namespace {
const QStringList Captions{u"cardno"_s, u"juso1"_s, u"juso2"_s, u"gname"_s, u"zipcode"_s};
} // namespace

TLabelRows::TLabelRows(const QList<LabelSheet::Label>& labels) : m_labels(labels)
{
    const int perPage = LabelSheet::labelsPerPage();
    const int rows = LabelSheet::rowsPerColumn();
    // Rounds up: with 20 labels per page, 25 labels need 2 pages.
    const int pages = (int(labels.size()) + perPage - 1) / perPage;
    for (int page = 0; page < pages; ++page) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < 2; ++column) {
                // With 10 rows per column, page 0 row 0 yields labels 0 and 10, and row 1 yields 1
                // and 11, so the left column holds 0 to 9.
                const int index = page * perPage + column * rows + row;
                // -1 marks a position past the last label.
                m_order << (index < labels.size() ? index : -1);
            }
        }
    }
    // The last page ends with its last label: trailing empty positions print nothing anyway.
    while (!m_order.isEmpty() && m_order.last() < 0)
        m_order.removeLast();
}

QString TLabelRows::caption(int column) const
{
    // QStringList::value gives an empty string for a column outside the five captions.
    return Captions.value(column);
}

bool TLabelRows::next()
{
    // Returns false at the end of the order; an empty order returns false on the first call.
    if (m_pos + 1 >= m_order.size())
        return false;
    ++m_pos;
    return true;
}

QString TLabelRows::text(int column)
{
    // A position outside the order is treated like an empty one.
    const int index = m_pos >= 0 && m_pos < m_order.size() ? m_order[m_pos] : -1;
    if (index < 0)
        return u"N"_s;
    const LabelSheet::Label& l = m_labels[index];
    switch (column) {
    case 0:
        return l.cardno;
    case 1:
        return l.juso1;
    case 2:
        return l.juso2;
    case 3:
        return l.gname;
    case 4:
        return l.zipcode;
    default:
        return {};
    }
}

TBandLayout layout()
{
    TBandLayout L;
    L.orientation = QPageLayout::Portrait;
    // The right margin is fixed at 2; the others come from the sheet.
    L.margins = QMarginsF(LabelSheet::MarginLeft, LabelSheet::MarginTop, 2, LabelSheet::MarginBottom);
    L.detailColumns = 2;
    // The second label column starts one column width to the right of the first.
    L.detailPitch = LabelSheet::ColumnWidth;
    L.detail.height = LabelSheet::LabelHeight;
    for (const LabelSheet::Item& item : LabelSheet::items()) {
        const LabelSheet::Item::Content content = item.content;
        // A position marked "N" stays empty: every item of it is hidden.
        L.detail
            .add(TBandItem::computed(
                item.rect,
                [content](TBandContext& c) {
                    // The label is rebuilt from this row's texts, in the same column order
                    // TLabelRows::text uses.
                    LabelSheet::Label l{c.text(0), c.text(1), c.text(2), c.text(3), c.text(4)};
                    return l.blank() ? QString() : LabelSheet::text(l, content);
                },
                item.alignRight ? Qt::AlignRight : Qt::AlignLeft))
            .font(item.pixelSize * 0.75, item.bold);
    }
    return L;
}

} // namespace LabelPrint

/*
 * Builds the band layout of a printed report from a row source and the on-screen widths of its
 * columns. One font size is chosen for every cell so that the columns fit across the page.
 */
#include "ReportPrint.h"

#include "Helpers.h"
#include "RowSource.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ReportPrint {

namespace {
constexpr double BodyPoints = 8.0;
constexpr double MinPoints = 4.5;
// A character of the body font at 1 pt takes about this many millimetres across (Hangul a little more).
constexpr double MmPerCharPoint = 0.24;
} // namespace

QString title(const QString& reportTitle, const QString& start, const QString& end)
{
    // With a period, even a half-empty one, the title gets the brackets; start "a" alone gives
    // "T[a~]" for title "T".
    if (start.isEmpty() && end.isEmpty())
        return reportTitle;
    return reportTitle + u"["_s + start + u"~"_s + end + u"]"_s;
}

TBandLayout layout(const QString& printTitle, TRowSource& rows, const QList<int>& widths)
{
    TBandLayout L;
    L.orientation = QPageLayout::Portrait;
    L.margins = QMarginsF(0.5, 10, 0.5, 0.5);
    const double page = L.contentWidth();

    const int n = rows.columnCount();
    double total = 0;
    for (int c = 0; c < n; ++c)
        total += std::max(1, widths.value(c, 1));
    // The columns fill the width; a wide report gets a smaller font so its texts still fit their cells.
    double natural = 0;
    for (int c = 0; c < n; ++c)
        natural += std::max(4, rows.widthHint(c)) * MmPerCharPoint * BodyPoints;
    // Take a 200-wide page and ten columns that hint 20 characters each: natural is 384, and 8 ×
    // 200 / 384 = 4.17, raised to the 4.5 floor. A report narrower than the page keeps 8.
    const double points = std::clamp(BodyPoints * page / std::max(natural, 1.0), MinPoints, BodyPoints);
    // 8 pt gives rows 6.0 high, and 4.5 pt gives 4.075.
    const double rowHeight = points * 0.55 + 1.6;

    L.title.height = 12;
    L.title.add(TBandItem::label(QRectF(0, 0, page, 8), printTitle, Qt::AlignHCenter)).font(14, true);
    L.pageHeader.height = 6;
    L.pageHeader.add(TBandItem::computed(
        QRectF(0, 0, page, 5),
        [](TBandContext& c) -> QString { return u"출력일 : "_s + DateText(c.printedAt().date()); },
        Qt::AlignLeft));

    L.columnHeader.height = rowHeight + 1;
    L.detail.height = rowHeight;
    double x = 0;
    for (int c = 0; c < n; ++c) {
        // Each share is proportional to its width, so the columns add up to the page width.
        const double w = page * std::max(1, widths.value(c, 1)) / total;
        L.columnHeader
            .add(TBandItem::label(QRectF(x, 0, w, rowHeight + 1), rows.caption(c), Qt::AlignHCenter))
            .font(points, true)
            .frame(TBandItem::Box);
        L.detail
            .add(TBandItem::cell(QRectF(x, 0, w, rowHeight), c,
                                 rows.isNumeric(c) ? Qt::AlignRight : Qt::AlignLeft))
            .font(points)
            .frame(TBandItem::Left | TBandItem::Right | TBandItem::Bottom);
        x += w;
    }
    L.pageFooter.height = 6;
    L.pageFooter.add(TBandItem::computed(
        QRectF(0, 1, page, 5),
        [](TBandContext& c) -> QString { return u"Page. "_s + QString::number(c.page()); },
        Qt::AlignHCenter));
    return L;
}

} // namespace ReportPrint

/*
 * Prints a band layout page by page onto a paged device. print walks the row source once, opens a
 * group when the group key changes, adds each row to the totals of TBandContext and places bands
 * through TBandRun. TBandRun keeps the vertical position in millimetres and turns it into device
 * pixels only when painting. Every item gets its text from a function of the context, so labels,
 * cells and computed totals take the same path. A page ends only before a band that does not fit,
 * and the page footer is drawn at a fixed distance from the bottom.
 */
#include "BandLayout.h"

#include "Clock.h"
#include "RowSource.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace {
constexpr double TextPadding = 0.8; // mm between a cell's edge and its text
constexpr double LineWidth = 0.2;   // mm
} // namespace

// ---- context
// -----------------------------------------------------------------------------------------------

TBandContext::TBandContext(TRowSource& rows, QDateTime printedAt)
    : m_rows(rows), m_printedAt(std::move(printedAt)), m_sums(rows.columnCount(), 0.0),
      m_groupSums(rows.columnCount(), 0.0)
{
}

QString TBandContext::text(int column)
{
    return m_rows.text(column);
}

double TBandContext::value(int column)
{
    return m_rows.value(column).toDouble();
}

// Resets only the group's count and sums; the totals over all rows keep running.
void TBandContext::startGroup()
{
    m_groupCount = 0;
    m_groupSums.fill(0.0);
}

// Must follow rows.next(), since the values it adds are read from the current row; non-numeric
// columns are left at 0.
void TBandContext::addRow()
{
    ++m_count;
    ++m_groupCount;
    for (int c = 0; c < m_sums.size(); ++c) {
        if (!m_rows.isNumeric(c))
            continue;
        const double v = value(c);
        m_sums[c] += v;
        m_groupSums[c] += v;
    }
}

// ---- items
// -------------------------------------------------------------------------------------------------

TBandItem TBandItem::label(const QRectF& rect, const QString& text, Qt::Alignment align)
{
    return computed(
        rect, [text](TBandContext&) { return text; }, align);
}

TBandItem TBandItem::cell(const QRectF& rect, int column, Qt::Alignment align)
{
    return computed(
        rect, [column](TBandContext& c) { return c.text(column); }, align);
}

TBandItem TBandItem::computed(const QRectF& rect, std::function<QString(TBandContext&)> text,
                              Qt::Alignment align)
{
    TBandItem item;
    item.rect = rect;
    item.text = std::move(text);
    // When no vertical flag is given, the text is centred vertically: AlignRight becomes
    // AlignRight | AlignVCenter.
    if (!(align & Qt::AlignVertical_Mask))
        align |= Qt::AlignVCenter;
    item.align = align;
    return item;
}

// ---- printing
// ----------------------------------------------------------------------------------------------

// One printing of a layout: where the next band goes, page by page.
class TBandRun
{
public:
    TBandRun(const TBandLayout& layout, QPagedPaintDevice& device, TBandContext& context)
        : L(layout), m_device(device), m_ctx(context)
    {
        const QSizeF page = layout.pageLayout().fullRect(QPageLayout::Millimeter).size();
        m_pageHeight = page.height();
        // Millimetres to device pixels: at 600 dpi, 1 mm is about 23.6 px.
        m_pxX = device.logicalDpiX() / 25.4;
        m_pxY = device.logicalDpiY() / 25.4;
        // The lowest point a body band may reach; it leaves room for the footer. Example: A4 at
        // 297 mm, a 10 mm bottom margin and an 8 mm footer give 279.
        m_bottom = m_pageHeight - L.margins.bottom() - L.pageFooter.height;
    }

    bool begin() { return m_painter.begin(&m_device); }
    void end() { m_painter.end(); }
    int pages() const { return m_ctx.m_page; }

    void startPage()
    {
        ++m_ctx.m_page;
        m_y = L.margins.top();
        // The title appears on the first page only; m_bodyTop marks where the body starts, which
        // ensure needs.
        if (m_ctx.m_page == 1)
            place(L.title);
        place(L.pageHeader);
        place(L.columnHeader);
        m_bodyTop = m_y;
    }

    void endPage()
    {
        flushDetails();
        if (!L.pageFooter.isEmpty())
            paint(L.pageFooter, 0, m_pageHeight - L.margins.bottom() - L.pageFooter.height);
    }

    // Room for `height` below, else a new page (unless the page holds nothing yet: a band taller than a
    // page is printed cut rather than pushing pages forever).
    void ensure(double height)
    {
        // The 1e-6 absorbs rounding in sums of millimetre heights, so a band that fits exactly
        // does not force a new page.
        if (m_y + height <= m_bottom + 1e-6 || m_y <= m_bodyTop + 1e-6)
            return;
        endPage();
        m_device.newPage();
        startPage();
    }

    void band(const TBand& b, double keepWith = 0)
    {
        if (b.isEmpty())
            return;
        flushDetails();
        // keepWith adds room for what must follow: print passes one detail height for a group
        // header, so a header never ends a page alone.
        ensure(b.height + keepWith);
        place(b);
    }

    void detail()
    {
        const TBand& b = L.detail;
        if (b.isEmpty())
            return;
        // Room is checked only at the first column, so a line of side-by-side records is never
        // split across pages.
        if (m_detailColumn == 0)
            ensure(b.height);
        paint(b, m_detailColumn * L.detailPitch, m_y);
        // With detailColumns 3, records 1 to 3 share one line at x 0, one pitch and two pitches,
        // and the 4th moves down. qMax treats 0 or less as one column.
        if (++m_detailColumn >= qMax(1, L.detailColumns)) {
            m_detailColumn = 0;
            m_y += b.height;
        }
    }

    void flushDetails()
    {
        if (m_detailColumn == 0)
            return;
        // A partly filled line of records still takes its height before any other band.
        m_detailColumn = 0;
        m_y += L.detail.height;
    }

private:
    void place(const TBand& b)
    {
        if (b.isEmpty())
            return;
        paint(b, 0, m_y);
        m_y += b.height;
    }

    QRectF toDevice(const QRectF& mm, double x, double y) const
    {
        // Only the left margin is added here: y already includes the top margin, because each page
        // starts at margins.top, and the page layout has no margins of its own.
        return {(L.margins.left() + x + mm.x()) * m_pxX, (y + mm.y()) * m_pxY, mm.width() * m_pxX,
                mm.height() * m_pxY};
    }

    void paint(const TBand& b, double x, double y)
    {
        QPen pen(Qt::black);
        pen.setWidthF(LineWidth * m_pxX);
        m_painter.setPen(pen);
        for (const QLineF& l : b.lines) {
            // The rectangle is not normalized, so its top-left and bottom-right corners give back
            // the two end points in device pixels.
            const QRectF r = toDevice(QRectF(l.p1(), l.p2()), x, y);
            m_painter.drawLine(r.topLeft(), r.bottomRight());
        }
        for (const TBandItem& item : b.items) {
            const QRectF r = toDevice(item.rect, x, y);
            if (item.edges & TBandItem::Left)
                m_painter.drawLine(r.topLeft(), r.bottomLeft());
            if (item.edges & TBandItem::Top)
                m_painter.drawLine(r.topLeft(), r.topRight());
            if (item.edges & TBandItem::Right)
                m_painter.drawLine(r.topRight(), r.bottomRight());
            if (item.edges & TBandItem::Bottom)
                m_painter.drawLine(r.bottomLeft(), r.bottomRight());
            const QString text = item.text ? item.text(m_ctx) : QString();
            if (text.isEmpty())
                continue;
            QFont font(L.fontFamily);
            font.setPointSizeF(item.pointSize);
            font.setBold(item.bold);
            m_painter.setFont(font);
            // The padding narrows the text only horizontally; vertical placement is left to the
            // alignment.
            const QRectF inner = r.adjusted(TextPadding * m_pxX, 0, -TextPadding * m_pxX, 0);
            const QFontMetricsF metrics(font, &m_device);
            // Cut with an ellipsis only when the text is wider than the cell.
            const QString shown = metrics.horizontalAdvance(text) > inner.width()
                                      ? metrics.elidedText(text, Qt::ElideRight, inner.width())
                                      : text;
            m_painter.drawText(inner, int(item.align) | Qt::TextSingleLine, shown);
        }
    }

    const TBandLayout& L;
    QPagedPaintDevice& m_device;
    TBandContext& m_ctx;
    QPainter m_painter;
    double m_pageHeight = 0;
    double m_pxX = 1;
    double m_pxY = 1;
    double m_bottom = 0;
    double m_y = 0;
    double m_bodyTop = 0;
    int m_detailColumn = 0;
};

double TBandLayout::contentWidth() const
{
    return pageLayout().fullRect(QPageLayout::Millimeter).width() - margins.left() - margins.right();
}

QPageLayout TBandLayout::pageLayout() const
{
    // Zero margins, because the layout places everything itself from its own margins.
    return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

int TBandLayout::print(QPagedPaintDevice& device, TRowSource& rows, const QDateTime& printedAt) const
{
    device.setPageLayout(pageLayout());
    TBandContext ctx(rows, printedAt.isValid() ? printedAt : Clock::now());
    TBandRun run(*this, device, ctx);
    // A painter that cannot start gives 0 pages, which printToPdf reports as false.
    if (!run.begin())
        return 0;
    // Restarted so that a source already read from is printed from its first row.
    rows.restart();
    run.startPage();
    QString key;
    bool first = true;
    while (rows.next()) {
        if (groupKey) {
            const QString k = groupKey(ctx);
            if (first || k != key) {
                // The previous group's footer is placed before startGroup clears the group sums,
                // so the footer still sees its group's totals; the first row always opens a group.
                if (!first)
                    run.band(groupFooter);
                ctx.startGroup();
                run.band(groupHeader, detail.height);
                key = k;
            }
        }
        first = false;
        ctx.addRow();
        run.detail();
        // goOn is asked after each row with the running count; false ends the printing at once,
        // with no group footer and no summary.
        if (goOn && !goOn(ctx.count())) {
            run.endPage();
            run.end();
            return run.pages();
        }
    }
    // The last group's footer is printed only when at least one row was read.
    if (groupKey && !first)
        run.band(groupFooter);
    run.band(summary);
    run.endPage();
    run.end();
    return run.pages();
}

bool TBandLayout::printToPdf(const QString& fileName, TRowSource& rows, const QString& documentTitle,
                             const QDateTime& printedAt) const
{
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setTitle(documentTitle);
    writer.setCreator(QStringLiteral("Drivana"));
    // True when at least one page was begun.
    return print(writer, rows, printedAt) > 0;
}

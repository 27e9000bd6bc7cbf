#pragma once

#include <QDateTime>
#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class TRowSource;
class TBandRun;

// What a band's texts are computed from while a layout prints: the page, the current row of the source and
// the counts and sums so far (of the whole report and of the current group). Sums are kept for the numeric
// columns of the source.
class TBandContext
{
public:
    TBandContext(TRowSource& rows, QDateTime printedAt);

    TRowSource& rows() { return m_rows; }
    int page() const { return m_page; }
    QDateTime printedAt() const { return m_printedAt; }
    // The current row: its cell text and value (0 when not a number).
    QString text(int column);
    double value(int column);
    // Rows printed so far in the report and in the current group; a detail band sees itself counted.
    int count() const { return m_count; }
    int groupCount() const { return m_groupCount; }
    double sum(int column) const { return m_sums.value(column); }
    double groupSum(int column) const { return m_groupSums.value(column); }

private:
    friend class TBandLayout;
    friend class TBandRun;
    void startGroup();
    void addRow();

    TRowSource& m_rows;
    QDateTime m_printedAt;
    int m_page = 0;
    int m_count = 0;
    int m_groupCount = 0;
    QList<double> m_sums;
    QList<double> m_groupSums;
};

// One piece of a band: a text in a rectangle (millimetres from the band's top-left corner), with its font,
// alignment and the edges of the rectangle drawn as lines.
struct TBandItem
{
    enum Edge { NoEdge = 0, Left = 1, Top = 2, Right = 4, Bottom = 8, Box = 15 };

    QRectF rect;
    std::function<QString(TBandContext&)> text;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    double pointSize = 9;
    bool bold = false;
    int edges = NoEdge;

    // A fixed text; a cell of the current row; a text computed from the context.
    static TBandItem label(const QRectF& rect, const QString& text, Qt::Alignment align = Qt::AlignLeft);
    static TBandItem cell(const QRectF& rect, int column, Qt::Alignment align = Qt::AlignLeft);
    static TBandItem computed(const QRectF& rect, std::function<QString(TBandContext&)> text,
                              Qt::Alignment align = Qt::AlignLeft);
    TBandItem& font(double size, bool isBold = false)
    {
        pointSize = size;
        bold = isBold;
        return *this;
    }
    TBandItem& frame(int e)
    {
        edges = e;
        return *this;
    }
};

struct TBand
{
    double height = 0; // millimetres; a band of height 0 is not printed
    QList<TBandItem> items;
    QList<QLineF> lines; // millimetres from the band's top-left corner

    bool isEmpty() const { return height <= 0; }
    TBandItem& add(TBandItem item)
    {
        items.append(std::move(item));
        return items.last();
    }
};

// A small banded report over QPainter: on the first page the title, on every page the page header and the
// column header, per row the detail (in one or several columns across the page, as labels are), group
// header and footer around the rows of equal group key, after the last row the summary, at the foot of every
// page the page footer. A band that does not fit the rest of the page starts a new page; a group header
// keeps its first row with it. Measures are millimetres from the page's margins.
class TBandLayout
{
public:
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    QString fontFamily = QStringLiteral("NanumGothic");

    TBand title;
    TBand pageHeader;
    TBand columnHeader;
    TBand groupHeader;
    TBand detail;
    TBand groupFooter;
    TBand summary;
    TBand pageFooter;

    // Rows with the same key form a group; the source's order must keep them together. Empty: no groups.
    std::function<QString(TBandContext&)> groupKey;
    // Details side by side: how many across, and the distance from one to the next.
    int detailColumns = 1;
    double detailPitch = 0;

    // Called after each row while printing with the rows printed so far; false stops the printout at that
    // row (its page is finished with the page footer; the summary, a total of rows not printed, is left
    // out). Empty: every row is printed.
    std::function<bool(int rowsPrinted)> goOn;

    // The width between the margins, in millimetres.
    double contentWidth() const;
    QPageLayout pageLayout() const;

    // Prints every row of the source (from its first) on the device, which is given this layout's page;
    // answers the number of pages. printedAt is the time the texts show (default: the program's clock).
    int print(QPagedPaintDevice& device, TRowSource& rows, const QDateTime& printedAt = {}) const;
    // The same into a PDF file; false when it cannot be written.
    bool printToPdf(const QString& fileName, TRowSource& rows, const QString& documentTitle = {},
                    const QDateTime& printedAt = {}) const;
};

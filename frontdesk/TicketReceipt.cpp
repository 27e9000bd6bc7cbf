/*
 * Lays out and prints the daily admission ticket. lines() turns a sale's Data into eight texts,
 * each with a height and a distance from the paper's top in tenths of a millimetre. draw() scales
 * the painter so that one unit is 0.1 mm and moves the origin to the paper's corner. It then draws
 * every word at the offset the text before it gives. print() opens a painter on the receipt
 * printer's device and returns an empty string on success, or a message for the operator.
 */
#include "TicketReceipt.h"

#include "DisplayFormat.h"
#include "ReceiptPrinter.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

QList<TicketReceipt::Line> TicketReceipt::lines(const Data& data)
{
    // Each entry is {text, height, down}: the total line is 4 mm high at 23 mm from the top.
    return {
        {u"  일 일 입 장 권  "_s, 60, 10},
        {u"  종  목: "_s + data.name, 40, 80},
        {u"  금  액: "_s + FormatAmount(data.price), 40, 130},
        {u"  인원수: "_s + FormatAmount(data.persons) + u" 명"_s, 40, 180},
        {u"  합  계: "_s + FormatAmount(data.total) + u" 원"_s, 40, 230},
        {u"  저희 "_s + data.sangho + u"를"_s, 30, 290},
        {u"  이용해 주셔서 감사합니다."_s, 30, 330},
        {u"  "_s + data.printedAt.toString(u"yyyy-MM-dd HH:mm:ss"_s), 35, 380},
    };
}

QString TicketReceipt::fontFamily()
{
    const QStringList families = QFontDatabase::families();
    // The first listed face found by a case-insensitive match wins; when none is found, the
    // system's fixed-width face is used.
    for (const QString& wanted : {u"굴림체"_s, u"GulimChe"_s, u"NanumGothicCoding"_s})
        if (families.contains(wanted, Qt::CaseInsensitive))
            return wanted;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

void TicketReceipt::draw(QPainter& painter, const QPagedPaintDevice& device, const Data& data)
{
    painter.save();
    // Painting starts at the printable area's corner; the layout counts from the paper's.
    const QPageLayout layout = device.pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
    // There are 254 tenths of a millimetre in an inch, so at 203 dpi one unit is 203 / 254 ≈ 0.8
    // device pixels.
    painter.scale(device.logicalDpiX() / 254.0, device.logicalDpiY() / 254.0);
    // The difference is zero or negative in millimetres, times ten for tenths. A printable area
    // starting 3 mm in shifts by −30, so a down of 10 lands 1 mm below the paper's top.
    painter.translate((paper.left() - printable.left()) * 10, (paper.top() - printable.top()) * 10);
    QFont font(fontFamily());
    for (const Line& line : lines(data)) {
        // The painter is scaled, so the pixel size is the line height in 0.1 mm.
        font.setPixelSize(line.height);
        painter.setFont(font);
        // Word by word at the place the blanks before it give: the blank glyph of some faces reads back
        // from the document as a control character, which would run the words together.
        const QFontMetricsF metrics = painter.fontMetrics();
        static const QRegularExpression word(u"\\S+"_s);
        for (auto it = word.globalMatch(line.text); it.hasNext();) {
            const auto m = it.next();
            // The advance of everything before the word, blanks included, places it. In "  합  계:
            // 15,000 원", "계:" starts after the width of "  합  ".
            const double x = Left + metrics.horizontalAdvance(line.text.left(m.capturedStart()));
            // The 10000-wide box, twice the line's height, keeps a word from being clipped.
            painter.drawText(QRectF(x, line.down, 10000, line.height * 2), Qt::AlignLeft | Qt::AlignTop,
                             m.captured());
        }
    }
    painter.restore();
}

QString TicketReceipt::print(ReceiptPrinter& printer, const Data& data)
{
    // Every failure message ends with this note, after two line breaks.
    static const QString kept = u"\r\r판매 자료는 저장되었습니다."_s;
    QString error;
    QPagedPaintDevice* device = printer.device(&error);
    // Without a device, the printer's own error text is returned.
    if (!device)
        return error + kept;
    QPainter painter;
    if (!painter.begin(device))
        return u"프린터 \"%1\"에 입장권을 출력할 수 없습니다."_s.arg(printer.name()) + kept;
    draw(painter, *device, data);
    // A failure while finishing the job is reported too, naming the printer.
    if (!painter.end())
        return u"프린터 \"%1\"에 입장권을 출력하지 못했습니다."_s.arg(printer.name()) + kept;
    return {};
}

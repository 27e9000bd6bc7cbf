#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class QPainter;
class QPagedPaintDevice;
class ReceiptPrinter;

// The printed daily admission ticket: eight lines laid out in tenths of a millimetre from the paper's corner.
namespace TicketReceipt {

struct Data
{
    QString name; // the ticket kind
    double price = 0;
    double persons = 0;
    double total = 0;
    QString sangho; // the business name
    QDateTime printedAt;
};

struct Line
{
    QString text;
    int height; // 0.1 mm
    int down;   // 0.1 mm from the top of the paper
};
inline constexpr int Left = 10; // 0.1 mm from the left edge

QList<Line> lines(const Data& data);

// "굴림체" where the machine has it, else an installed Korean fixed-width face.
QString fontFamily();

// Draws the lines on a painter open on `device`.
void draw(QPainter& painter, const QPagedPaintDevice& device, const Data& data);

// One document on the printer; empty on success, else the message for the operator naming the printer.
QString print(ReceiptPrinter& printer, const Data& data);

} // namespace TicketReceipt

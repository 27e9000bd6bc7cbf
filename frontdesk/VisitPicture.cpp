#include "VisitPicture.h"

#include <QBitmap>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// A colour no panel uses: it marks what lies outside the window.
const QColor KeyColour(255, 0, 255);

} // namespace

QPixmap VisitPicture::background(Kind kind, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(KeyColour);
    QPainter p(&image);
    // No smoothing at the edge: a blended edge pixel would be neither inside nor outside.
    p.setRenderHint(QPainter::Antialiasing, false);
    QColor top, bottom;
    switch (kind) {
    case Kind::Period:
        top = QColor(22, 112, 64);
        bottom = QColor(8, 58, 32);
        break;
    case Kind::Coupon:
        top = QColor(24, 86, 150);
        bottom = QColor(10, 42, 86);
        break;
    case Kind::Greeting:
        top = QColor(196, 84, 120);
        bottom = QColor(120, 36, 70);
        break;
    }
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(0, 0, size.width(), size.height()), 28, 28);
    p.fillPath(panel, gradient);
    // A light rule over the popups' check box; the greeting's close button stands there instead.
    if (kind != Kind::Greeting) {
        p.setPen(QPen(QColor(255, 255, 255, 60), 2));
        p.drawLine(28, size.height() - 40, size.width() - 28, size.height() - 40);
    }
    p.end();
    return QPixmap::fromImage(image);
}

QRegion VisitPicture::shapeOf(const QPixmap& picture)
{
    const QImage image = picture.toImage();
    if (image.isNull())
        return {};
    const QColor outside = image.pixelColor(0, 0);
    return QRegion(QBitmap::fromImage(image.createMaskFromColor(outside.rgb(), Qt::MaskInColor)));
}

/*
 * Paints the program's fallback picture. It fills a vertical green gradient, then draws the
 * application title centred in a band starting at titleTop. When a subtitle is given, it goes in a
 * smaller band right under the title.
 */
#include "BuiltInPicture.h"

#include "Startup.h"

#include <QLinearGradient>
#include <QPainter>

QPixmap BuiltInPicture(const QSize& size, int titlePointSize, int titleTop, const QString& subtitle)
{
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(0x1f, 0x6b, 0x3a));
    g.setColorAt(1, QColor(0x0d, 0x3b, 0x1e));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPointSize(titlePointSize);
    title.setBold(true);
    p.setFont(title);
    // The title band is two and a half times the point size; for example, 20 points gives a
    // 50-pixel band. The subtitle starts at the band's bottom edge.
    const int titleHeight = titlePointSize * 5 / 2;
    p.drawText(QRect(0, titleTop, pm.width(), titleHeight), Qt::AlignCenter, Startup::ApplicationTitle);
    if (!subtitle.isEmpty()) {
        QFont small = p.font();
        small.setPointSize(11);
        small.setBold(false);
        p.setFont(small);
        // The subtitle band is always 40 pixels high at 11 points, whatever titlePointSize is.
        p.drawText(QRect(0, titleTop + titleHeight, pm.width(), 40), Qt::AlignCenter, subtitle);
    }
    return pm;
}

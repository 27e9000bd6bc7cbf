#include "TFrmSplash.h"

#include "ProgramFolder.h"
#include "Startup.h"

#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

using namespace Qt::StringLiterals;

TFrmSplash::TFrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(builtInPicture())
{
    setObjectName(u"FrmSplash"_s);
    resize(m_picture.size());
}

QPixmap TFrmSplash::builtInPicture()
{
    QPixmap pm(480, 300);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(0x1f, 0x6b, 0x3a));
    g.setColorAt(1, QColor(0x0d, 0x3b, 0x1e));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPointSize(32);
    title.setBold(true);
    p.setFont(title);
    p.drawText(pm.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, Startup::ApplicationTitle);
    QFont small = p.font();
    small.setPointSize(11);
    small.setBold(false);
    p.setFont(small);
    p.drawText(pm.rect().adjusted(0, 120, 0, 0), Qt::AlignCenter, u"골프연습장 관리 프로그램"_s);
    return pm;
}

void TFrmSplash::showEvent(QShowEvent* event)
{
    const QString file = ProgramFolder::file(u"pic/splash.jpg"_s);
    if (QFile::exists(file)) {
        QPixmap pm(file);
        if (!pm.isNull()) {
            m_picture = pm;
            resize(pm.size());
        }
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QWidget::showEvent(event);
}

void TFrmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(rect(), m_picture);
}

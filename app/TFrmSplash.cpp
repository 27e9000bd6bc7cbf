/*
 * A borderless, always-on-top splash window. It starts with a drawn 480x300 picture; on each show
 * it swaps in pic/splash.jpg when that file loads, resizes to it and centres itself before the
 * show goes on. paintEvent stretches whichever picture is current over the whole window.
 */
#include "TFrmSplash.h"

#include "BuiltInPicture.h"

#include "CentreWindow.h"
#include "ProgramFolder.h"
#include "Startup.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>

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
    return BuiltInPicture(QSize(480, 300), 32, 90, u"골프연습장 관리 프로그램"_s);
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
    centreWindow(this);
    QWidget::showEvent(event);
}

void TFrmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(rect(), m_picture);
}

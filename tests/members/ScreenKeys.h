#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `act` on the next modal screen of type D once it is up and active (the caller then enters exec()).
// A screen that never comes ends the watch after ten seconds, so it cannot act on a later test's screen.
template <typename D> inline void whenShown(std::function<void(D*)> act)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, ticks = 0]() mutable {
        if (++ticks > 2000) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        // Keys go where a person's would: wait until the screen is the active window with a focused field.
        if (!d->isActiveWindow() || !QApplication::focusWidget()) {
            QApplication::setActiveWindow(d);
            return;
        }
        timer->stop();
        timer->deleteLater();
        act(d);
    });
    timer->start();
}

// Typed as keys; Hangul arrives as key events carrying their text, as an input method commits it.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

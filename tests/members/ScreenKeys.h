#pragma once

#include "GuiTest.h"

#include <QTest>
#include <QWidget>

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

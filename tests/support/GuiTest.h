#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Small hands for GUI tests: a named child that must be there, and a window shown and made active so
// that keys reach it.
template <typename W> W* child(QWidget* w, const QString& name)
{
    W* c = w->findChild<W*>(name);
    if (!c)
        qFatal("no child %s", qPrintable(name));
    return c;
}

inline bool showActive(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

/*
 * Moves a window so its centre meets that of a visible host's frame or the primary screen.
 */
#include "CentreWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centreWindow(QWidget* window, const QWidget* over)
{
    const QWidget* host = over ? over->window() : nullptr;
    QRect area;
    if (host && host->isVisible())
        area = host->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With neither a visible host nor a screen, area stays null and invalid, so the window stays
    // put.
    if (area.isValid())
        window->move(area.center() - window->rect().center());
}

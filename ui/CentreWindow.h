#pragma once

class QWidget;

// Puts a window in the middle of the window `over` belongs to when that is shown, else in the middle of the
// primary screen's free area (without a screen it stays where it is). Call it once the window has its size.
void centreWindow(QWidget* window, const QWidget* over = nullptr);

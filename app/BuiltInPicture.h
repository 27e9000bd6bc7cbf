#pragma once

#include <QPixmap>
#include <QString>

// The program's own picture for windows that show one when no file of the range replaces it: the green of
// the range with the program's name, and a line below it when given.
QPixmap BuiltInPicture(const QSize& size, int titlePointSize, int titleTop, const QString& subtitle = {});

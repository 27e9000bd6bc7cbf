#pragma once

#include <QColor>
#include <QPixmap>
#include <QRegion>

// The built-in background pictures of the check-in popups and the birthday greeting: a rounded panel on a
// key colour that the window's shape leaves out.
namespace VisitPicture {

enum class Kind { Period, Coupon, Greeting };

QPixmap background(Kind kind, const QSize& size);
// The window shape of a picture: every pixel of the top-left pixel's colour lies outside.
QRegion shapeOf(const QPixmap& picture);

} // namespace VisitPicture

#pragma once

#include "BandLayout.h"

#include <QString>

class TRowSource;

// The report viewer's printout: A4 portrait, the title (with the period when the report has one) and
// "출력일 : " with the day it was printed, the columns' captions, every row, "Page. " and the number centred
// at the foot. The columns share the page width in proportion to their widths on screen.
namespace ReportPrint {

QString title(const QString& reportTitle, const QString& start, const QString& end);

// `widths`: the columns' widths as shown (any unit), one per column of `rows`.
TBandLayout layout(const QString& printTitle, TRowSource& rows, const QList<int>& widths);

} // namespace ReportPrint

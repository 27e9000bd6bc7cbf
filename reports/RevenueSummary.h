#pragma once

#include <QString>

class TDm;

// The daily revenue summary (report 601): one row per day of the period in the work table Temp, with what
// was taken in by source and payment kind, the cash and card totals and the amount left outstanding.
namespace RevenueSummary {

// Empties Temp and fills it for the days from `start` to `end` (inclusive, "YYYY-MM-DD") in one
// transaction: on an error Temp keeps what it held before. Throws EngineError.
void compute(TDm& dm, const QString& start, const QString& end);

} // namespace RevenueSummary

#pragma once

#include <QString>

// The text colour of a member's row on the desk, decided from the row's own values: the staff see at a
// glance who may come in. Dates compare as "YYYY-MM-DD" text, so a blank date never counts as running.
enum class MemberRowColour { Normal, Blue, Red };

MemberRowColour memberRowColour(const QString& gubun, const QString& startDate, const QString& endDate,
                                double jancount, const QString& today);

#pragma once

#include "Clock.h"

#include <QDate>
#include <QString>

#include <optional>

// This year's birthday of a member or trainer, shared by the member input, the trainer input and the
// yearly refresh.
namespace Birthday {

struct ThisYear
{
    // The solar date of the birthday this year ("YYYY-MM-DD"); absent when the calendar mark is neither
    // "양" nor "음", in which case the stored value stays as it is. Empty when a lunar date cannot be
    // converted.
    std::optional<QString> yBirthDay;
    int age = 0; // Nai: Korean age, this year - year of birth + 1
};

// birthDay: the stored birth date; calendarMark: `bEm` (members) or `Em` (trainers), "양" or "음".
// Nothing when birthDay is not a valid date. Lunar conversions are table lookups within the official
// calendar's years and remembered per month outside them, so the yearly refresh can call this for every
// member.
std::optional<ThisYear> thisYear(const QString& birthDay, const QString& calendarMark,
                                 const QDate& today = Clock::today());

// The solar date of this year's birthday for a birth date's month and day. A lunar birthday converts the
// lunar date of this year (ordinary month), or of last year when that lands in next January. A solar
// 29 February keeps its text even in a common year.
QString solarBirthday(int month, int day, bool lunar, int year);

} // namespace Birthday

/*
 * Works out this year's solar birthday text and Korean age from a stored birth date and its
 * calendar mark. Lunar dates are converted through TSolarLunar, and its solarDate text is compared
 * as a string against the year's last day.
 */
#include "Birthday.h"

#include "Helpers.h"

#include "TSolarLunar.h"

using namespace Qt::StringLiterals;

namespace {

QString dateText(int year, int month, int day)
{
    // Zero padding makes the texts sort like dates (month 3, day 5 gives "-03-05"), which the
    // string comparison in solarBirthday relies on.
    return u"%1-%2-%3"_s.arg(year, 4, 10, QChar(u'0'))
        .arg(month, 2, 10, QChar(u'0'))
        .arg(day, 2, 10, QChar(u'0'));
}

} // namespace

QString Birthday::solarBirthday(int month, int day, bool lunar, int year)
{
    if (!lunar)
        return dateText(year, month, day);
    const QString thisYear = TSolarLunar::fromLunar(dateText(year, month, day)).solarDate;
    // Dates compare as texts: a late 12th lunar month falls in next January.
    if (thisYear > dateText(year, 12, 31))
        return TSolarLunar::fromLunar(dateText(year - 1, month, day)).solarDate;
    return thisYear;
}

std::optional<Birthday::ThisYear> Birthday::thisYear(const QString& birthDay, const QString& calendarMark,
                                                     const QDate& today)
{
    const QDate birth = DateFromText(birthDay);
    if (!birth.isValid())
        return std::nullopt;

    ThisYear result;
    // The birth year itself counts as 1, so a member born last year is 2.
    result.age = today.year() - birth.year() + 1;
    if (calendarMark == u"양"_s)
        result.yBirthDay = solarBirthday(birth.month(), birth.day(), false, today.year());
    else if (calendarMark == u"음"_s)
        result.yBirthDay = solarBirthday(birth.month(), birth.day(), true, today.year());
    return result;
}

#pragma once

#include <QDate>
#include <QHash>
#include <QList>

#include <optional>

// The official Korean lunar calendar: first solar day and length of every lunar month of the years it lists.
// Where it has an answer it is the one the program gives; the astronomical computation of TSolarLunar is
// only an approximation and misses the official months now and then.
class LunarCalendarTable
{
public:
    struct Month
    {
        int year = 0;
        int month = 0;
        bool leap = false;
        QDate firstDay;
        int days = 0;
    };

    struct Day
    {
        int year = 0;
        int month = 0;
        int day = 0;
        bool leap = false;
        bool large = false;
    };

    // The table shipped with the program, read on first use (thread-safe).
    static const LunarCalendarTable& official();

    // Reads "lunar_year,lunar_month,leap,solar_first_day,days" rows; an empty table on any malformed row.
    static LunarCalendarTable fromCsv(const QByteArray& csv, QString* error = nullptr);

    bool isEmpty() const { return m_months.isEmpty(); }
    const QList<Month>& months() const { return m_months; }

    // The month of that number, leap or ordinary, when the table lists it.
    const Month* month(int year, int month, bool leap) const;
    // The lunar day of a solar date, when the date lies within the table's months.
    std::optional<Day> lunarDayOf(const QDate& solar) const;

private:
    QList<Month> m_months; // in calendar order, without gaps
    QHash<int, qsizetype> m_index;
};

/*
 * Converts between solar dates and Korean lunar dates, either from LunarCalendarTable or by an
 * astronomical computation. The computation counts days and minutes from 0001-01-01 in its own
 * calendar, and places solar terms at fixed minute offsets from a reference start of spring. It
 * finds new moons by stepping a day number until the moon's elongation wraps through 0.
 * computedLunarDay numbers the month between two new moons by the major term inside it, and
 * computedSolarDay goes back through computedMonthStart and a shared cache.
 */
#include "TSolarLunar.h"

#include "Clock.h"
#include "LunarCalendarTable.h"

#include <QDate>
#include <QHash>
#include <QMutex>

#include <cmath>
#include <numbers>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Calendar arithmetic of the computation. Its leap years also drop the years divisible by 4000, so it keeps
// its own day count instead of QDate's.
struct Civil
{
    int year = 0;
    int month = 0;
    int day = 0;
};

bool isLeapYear(qint64 y)
{
    // Example: 2000 is leap and 1900 is not; 4000 is not leap here, though QDate counts it as
    // leap.
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0) && y % 4000 != 0;
}

int daysInMonth(qint64 y, int m)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

qint64 daysBeforeYear(qint64 y)
{
    const qint64 n = y - 1;
    // Gives the days from 0001-01-01 to the first day of year y: year 1 gives 0 and year 2 gives
    // 365.
    return 365 * n + n / 4 - n / 100 + n / 400 - n / 4000;
}

qint64 dayNumber(const Civil& c)
{
    static constexpr int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // Day 0 is 0001-01-01; for example, 0001-03-01 is 0 + 59 + 0 + 1 - 1 = 59.
    return daysBeforeYear(c.year) + before[c.month - 1] + (c.month > 2 && isLeapYear(c.year) ? 1 : 0) +
           c.day - 1;
}

Civil civilOf(qint64 n)
{
    // The division only estimates the year, and the two loops settle it so that daysBeforeYear(y)
    // <= n < daysBeforeYear(y + 1). For n = 365 the estimate is 1, the second loop moves it to 2,
    // and the result is 0002-01-01.
    qint64 y = qint64(std::floor(double(n) / 365.2425)) + 1;
    while (daysBeforeYear(y) > n)
        --y;
    while (daysBeforeYear(y + 1) <= n)
        ++y;
    qint64 rest = n - daysBeforeYear(y);
    int m = 1;
    while (m < 12 && rest >= daysInMonth(y, m)) {
        rest -= daysInMonth(y, m);
        ++m;
    }
    return Civil{int(y), m, int(rest) + 1};
}

bool isValid(const Civil& c)
{
    return c.year >= 1 && c.year <= 9999 && c.month >= 1 && c.month <= 12 && c.day >= 1 &&
           c.day <= daysInMonth(c.year, c.month);
}

bool sameMonthDay(const Civil& a, const Civil& b)
{
    return a.month == b.month && a.day == b.day;
}

QString dateText(const Civil& c)
{
    return u"%1-%2-%3"_s.arg(c.year, 4, 10, QChar(u'0'))
        .arg(c.month, 2, 10, QChar(u'0'))
        .arg(c.day, 2, 10, QChar(u'0'));
}

// "YYYY-MM-DD" by character positions, as the texts of this program are laid out.
std::optional<Civil> parseDate(const QString& text)
{
    // Only the digit positions are read; the characters at positions 4 and 7 are not checked.
    if (text.size() != 10)
        return std::nullopt;
    bool okY = false, okM = false, okD = false;
    const Civil c{text.mid(0, 4).toInt(&okY), text.mid(5, 2).toInt(&okM), text.mid(8, 2).toInt(&okD)};
    if (!okY || !okM || !okD)
        return std::nullopt;
    return c;
}

// Moments are whole minutes of Korean civil time since 0001-01-01 00:00.
using Moment = qint64;
constexpr qint64 MinutesPerDay = 1440;

Moment momentOf(const Civil& c, int hour = 0, int minute = 0)
{
    return dayNumber(c) * MinutesPerDay + hour * 60 + minute;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    // Rounds toward negative infinity, unlike plain division: floorDiv(-1, 1440) is 0 - 1 = -1, so
    // a minute before day 0 falls on day -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

Civil dateOf(Moment m)
{
    return civilOf(floorDiv(m, MinutesPerDay));
}

QString momentText(Moment m)
{
    const qint64 minute = m - floorDiv(m, MinutesPerDay) * MinutesPerDay;
    return dateText(dateOf(m)) +
           u" %1:%2"_s.arg(minute / 60, 2, 10, QChar(u'0')).arg(minute % 60, 2, 10, QChar(u'0'));
}

// Solar terms: the start of spring 1996 and the mean offsets of the 24 terms within a tropical year. Entry 25
// is the major term after 대한, the next year's 우수.
const Moment ReferenceSpring = momentOf({1996, 2, 4}, 22, 8);
constexpr qint64 TropicalYear = 525949;
constexpr qint64 TermOffset[26] = {0,      21355,  42843,  64498,  86335,  108366, 130578, 152958, 175471,
                                   198077, 220728, 243370, 265955, 288432, 310767, 332928, 354903, 376685,
                                   398290, 419736, 441060, 462295, 483493, 504693, 525949, 547304};

struct SolarMonth
{
    Moment yearStart; // the start of spring opening the solar year of the moment
    int index;        // 0..11, the solar month within that year
    Moment term(int k) const { return yearStart + TermOffset[k]; }
};

SolarMonth solarMonthOf(Moment x)
{
    // k is the number of minutes since the last start of spring at or before x, brought into
    // 0..TropicalYear-1 when x lies before the reference.
    qint64 k = (x - ReferenceSpring) % TropicalYear;
    if (k < 0)
        k += TropicalYear;
    int l = 0;
    // Counts the sectional terms (the even entries from 2 on) already passed. Example: k = 50000
    // passes entry 2 (42843) but not entry 4 (86335), so the month index is 1.
    while (l < 11 && TermOffset[2 * l + 2] <= k)
        ++l;
    return SolarMonth{x - k, l};
}

// The moon: day numbers count days (with fractions) from 1995-12-31 00:00 universal time.
const qint64 MoonEpochDay = dayNumber({1995, 12, 31});

double normalized(double a)
{
    // Whole turns are removed first, so the loops below run at most a step or two; for example,
    // -30 becomes 330.
    a -= 360.0 * std::trunc(std::trunc(a) / 360.0);
    while (a < 0)
        a += 360.0;
    while (a >= 360.0)
        a -= 360.0;
    return a;
}

// Elongation of the moon from the sun in degrees, 0 <= E < 360.
double elongation(double x)
{
    constexpr double rad = std::numbers::pi / 180.0;
    // Each longitude is a value linear in the day number x plus sine corrections, normalized to
    // 0..360.
    const double ls = 278.956807 + 0.98564736 * x;
    const double ps = 282.869498 + 0.00004708 * x;
    const double ms = (ls - ps) * rad;
    const double sunLongitude = normalized(ls + 1.919 * std::sin(ms) + 0.02 * std::sin(2 * ms));

    const double lm = 27.836584 + 13.17639648 * x;
    const double pm = 280.425774 + 0.11140356 * x;
    const double mm = (lm - pm) * rad;
    const double node = 202.489407 - 0.05295377 * x;
    const double f = 2 * (lm - node) * rad;
    const double moonLongitude =
        normalized(lm + 5.068889 * std::sin(mm) + 0.146111 * std::sin(2 * mm) + 0.01 * std::sin(3 * mm) -
                   0.238056 * std::sin(ms) - 0.087778 * std::sin(ms + mm) + 0.048889 * std::sin(mm - ms) -
                   0.129722 * std::sin(f) - 0.011111 * std::sin(f - mm) - 0.012778 * std::sin(f + mm));
    // Near a new moon the result is just below 360 before conjunction and just above 0 after it;
    // the searches below depend on this wrap.
    return normalized(moonLongitude - sunLongitude);
}

constexpr double Hour = 0.04166666666;
constexpr double Minute = 0.000694444;

Moment momentOfDayNumber(double u)
{
    // 0.375 day: Korea is nine hours ahead of universal time.
    return MoonEpochDay * MinutesPerDay + qint64(std::trunc((u + 0.375) * 1440.0));
}

double searchNext(double u, double dayThreshold)
{
    // Works from coarse to fine: whole days until dayThreshold is reached, then hours until the
    // elongation is at least 359, then minutes until it wraps below 0.01, just after the new moon.
    while (elongation(u) < dayThreshold)
        u += 1.0;
    while (elongation(u) < 359.0)
        u += Hour;
    while (elongation(u) > 0.01)
        u += Minute;
    return u;
}

struct MoonPair
{
    Moment previous;
    Moment next;
};

MoonPair newMoonsAround(const Civil& d)
{
    const double u0 = double(dayNumber(d) - MoonEpochDay);

    double u = u0;
    // Steps backward the same way: days while the moon is more than 13.5 degrees ahead, hours down
    // to 1 degree, then minutes until u crosses back before the conjunction.
    while (elongation(u) > 13.5)
        u -= 1.0;
    while (elongation(u) > 1.0)
        u -= Hour;
    while (elongation(u) < 359.99)
        u -= Minute;
    Moment previous = momentOfDayNumber(u);

    double v = searchNext(u0, 346.5);
    Moment next = momentOfDayNumber(v);
    // Only month and day are compared; both dates lie within one lunar month of each other, so
    // equal month and day mean the same date.
    if (sameMonthDay(dateOf(next), d)) {
        // The date itself opens a lunar month.
        previous = next;
        // The search restarts from the new moon just found with a higher day threshold, since the
        // elongation there is near 0 and the day loop must carry it past that moon.
        next = momentOfDayNumber(searchNext(v, 347.0));
    }
    return MoonPair{previous, next};
}

struct LunarDay
{
    int year = 0;
    int month = 0;
    int day = 0;
    bool leap = false;
    bool large = false;
};

LunarDay computedLunarDay(const Civil& d)
{
    const MoonPair moons = newMoonsAround(d);
    const Civil p = dateOf(moons.previous);
    const Civil q = dateOf(moons.next);
    const qint64 pDay = dayNumber(p);

    LunarDay result;
    // Example: a previous new moon dated the 10th and a date on the 12th give day 3.
    result.day = int(dayNumber(d) - pDay) + 1;
    result.large = dayNumber(q) - pDay == 30;

    // The major terms number the lunar months; a month without one is a leap month.
    const SolarMonth solar = solarMonthOf(moons.previous);
    // a is the major term of the solar month that holds the previous new moon, and b is the next
    // month's major term; entry 25 supplies b in the twelfth solar month.
    const Civil a = dateOf(solar.term(2 * solar.index + 1));
    const Civil b = dateOf(solar.term(2 * solar.index + 3));
    int number = 0;
    bool leap = false;
    // The month takes the number of the major term that falls between its two new-moon dates,
    // compared by month and day. a gives index + 1, b gives index + 2 with 13 wrapping to 1, and
    // neither makes a leap month numbered index + 1.
    if ((a.month == p.month && a.day >= p.day) || (a.month == q.month && a.day < q.day)) {
        number = solar.index + 1;
    } else if ((b.month == q.month && b.day < q.day) || (b.month == p.month && b.day >= p.day) ||
               (b.month > p.month && b.month < q.month)) {
        number = solar.index + 2;
        if (number == 13)
            number = 1;
    } else {
        number = solar.index + 1;
        leap = true;
    }

    int year = p.year;
    // A twelfth month that starts in January belongs to the lunar year before.
    if (number == 12 && p.month == 1)
        year -= 1;

    // Mean terms misplace a month now and then; the number must follow the previous month's.
    if ((number >= 1 && number <= 5) || number == 12 || (leap && number == 11)) {
        // Two days before the previous new moon lies in the preceding lunar month. The recursive
        // call repeats the check only when its own number is in the same set, so the chain walks
        // back until it reaches a month numbered 6 to 10 or an ordinary 11.
        const int previousNumber = computedLunarDay(dateOf(moons.previous - 2 * MinutesPerDay)).month;
        const int expected = number == 1 ? 12 : number - 1;
        auto dropOne = [&] {
            number -= 1;
            if (number == 0) {
                number = 12;
                year -= 1;
            }
            leap = false;
        };
        // Example: after month 3, a computed ordinary 5 drops to 4; after an ordinary 4, a
        // computed ordinary 4 becomes the leap 4. When the previous month is the expected one, the
        // leap flag is cleared.
        if (previousNumber != expected) {
            if (leap) {
                if (number != previousNumber)
                    dropOne();
            } else {
                if (number == previousNumber)
                    leap = true;
                else
                    dropOne();
            }
        } else {
            leap = false;
        }
    }
    result.year = year;
    result.month = number;
    result.leap = leap;
    return result;
}

struct SolarDay
{
    Civil date;
    bool leap = false;
    bool large = false;
};

struct MonthStart
{
    qint64 firstDay = 0;
    bool leap = false;
    bool large = false;
};

std::optional<MonthStart> computedMonthStart(int year, int month, bool leapWanted)
{
    const SolarMonth spring = solarMonthOf(momentOf({year, 2, 15}));
    // t is the date of the major term of solar month month - 1, in the solar year holding 15
    // February; the lunar months opened by the new moons around t are the candidates.
    const Civil t = dateOf(spring.yearStart + TermOffset[2 * month - 1]);
    const MoonPair moons = newMoonsAround(t);

    const qint64 pDay = dayNumber(dateOf(moons.previous));
    const LunarDay atP = computedLunarDay(dateOf(moons.previous));
    const bool pMatches = atP.year == year && atP.month == month;
    // A request for the ordinary month is answered by the earlier new moon when it already carries
    // the number; a leap request looks at the later new moon first.
    if (pMatches && !leapWanted)
        return MonthStart{pDay, atP.leap, atP.large};

    const qint64 qDay = dayNumber(dateOf(moons.next));
    const LunarDay atQ = computedLunarDay(dateOf(moons.next));
    if (atQ.year == year && atQ.month == month)
        return MonthStart{qDay, atQ.leap, atQ.large};
    // When the later month does not carry the number, a leap request falls back to the earlier
    // month, so a year without that leap month answers with the ordinary one.
    if (pMatches)
        return MonthStart{pDay, atP.leap, atP.large};
    return std::nullopt;
}

// Finding a month walks the moon several times over; a yearly refresh of every member asks for the same
// few months again and again, so the answers are kept.
std::optional<SolarDay> computedSolarDay(int year, int month, int day, bool leapWanted)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        return std::nullopt;
    static QMutex mutex;
    static QHash<qint64, std::optional<MonthStart>> known;
    // The month fits in 4 bits and the leap flag takes the lowest bit: year 2024, month 3,
    // ordinary gives (32384 + 3) * 2 = 64774.
    const qint64 key = (qint64(year) * 16 + month) * 2 + (leapWanted ? 1 : 0);
    std::optional<MonthStart> start;
    bool cached = false;
    {
        QMutexLocker lock(&mutex);
        const auto it = known.constFind(key);
        cached = it != known.constEnd();
        if (cached)
            start = *it;
    }
    // The computation runs outside the lock, so two threads may compute the same month and store
    // the same answer. A nullopt answer is cached too, and the whole cache is dropped once it
    // reaches 4096 entries.
    if (!cached) {
        start = computedMonthStart(year, month, leapWanted);
        QMutexLocker lock(&mutex);
        if (known.size() >= 4096)
            known.clear();
        known.insert(key, start);
    }
    if (!start)
        return std::nullopt;
    return SolarDay{civilOf(start->firstDay + day - 1), start->leap, start->large};
}

std::optional<QDate> asQDate(const Civil& c)
{
    // QDate and the computation differ only from the year 4000 on.
    if (c.year >= 4000)
        return std::nullopt;
    const QDate d(c.year, c.month, c.day);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

TSolarLunar::TSolarLunar(Source source) : m_source(source)
{
    setSolarDate(Clock::today().toString(u"yyyy-MM-dd"_s));
}

void TSolarLunar::setSolarDate(const QString& solarDate)
{
    m_state = fromSolar(solarDate, m_source);
}

void TSolarLunar::setLunarDate(const QString& lunarDate)
{
    m_state = fromLunar(lunarDate, false, m_source);
}

void TSolarLunar::setIntercalaryMoon(bool intercalary)
{
    // Reconverts the stored lunar text, so the solar date follows the flag; if that text is
    // rejected, the solar date is left empty.
    m_state = fromLunar(m_state.lunarDate, intercalary, m_source);
}

TSolarLunar::Result TSolarLunar::fromSolar(const QString& solarDate, Source source)
{
    Result result;
    result.solarDate = solarDate;
    const std::optional<Civil> d = parseDate(solarDate);
    if (!d || !isValid(*d))
        return result;

    if (source == Source::Official) {
        if (const std::optional<QDate> q = asQDate(*d)) {
            // A date the table does not list falls through to the computation.
            if (const auto day = LunarCalendarTable::official().lunarDayOf(*q)) {
                result.lunarDate = dateText({day->year, day->month, day->day});
                result.intercalaryMoon = day->leap;
                result.largeMonth = day->large;
                return result;
            }
        }
    }

    const LunarDay lunar = computedLunarDay(*d);
    // A date near either end of the range can get a lunar year of 0 or 10000, and such a date gets
    // no lunar text.
    if (lunar.year < 1 || lunar.year > 9999)
        return result;
    result.lunarDate = dateText({lunar.year, lunar.month, lunar.day});
    result.intercalaryMoon = lunar.leap;
    result.largeMonth = lunar.large;
    return result;
}

TSolarLunar::Result TSolarLunar::fromLunar(const QString& lunarDate, bool intercalary, Source source)
{
    Result result;
    result.lunarDate = lunarDate;
    const std::optional<Civil> d = parseDate(lunarDate);
    // Lunar days run 1 to 30; the month's length is not checked, day 30 of a small month is the next day.
    if (!d || d->month < 1 || d->month > 12 || d->day < 1 || d->day > 30)
        return result;

    if (source == Source::Official) {
        const LunarCalendarTable& table = LunarCalendarTable::official();
        // The table answers only when it lists the ordinary month of that number. The leap month
        // replaces it when it was asked for and is listed; otherwise the ordinary month answers
        // and intercalaryMoon reads false.
        if (const LunarCalendarTable::Month* ordinary = table.month(d->year, d->month, false)) {
            const LunarCalendarTable::Month* leapMonth =
                intercalary ? table.month(d->year, d->month, true) : nullptr;
            const LunarCalendarTable::Month* m = leapMonth ? leapMonth : ordinary;
            result.solarDate = m->firstDay.addDays(d->day - 1).toString(u"yyyy-MM-dd"_s);
            result.intercalaryMoon = m->leap;
            result.largeMonth = m->days == 30;
            return result;
        }
    }

    const std::optional<SolarDay> solar = computedSolarDay(d->year, d->month, d->day, intercalary);
    if (!solar || !isValid(solar->date))
        return result;
    result.solarDate = dateText(solar->date);
    result.intercalaryMoon = solar->leap;
    result.largeMonth = solar->large;
    return result;
}

TSolarLunar::NewMoons TSolarLunar::newMoonsAround(const QString& solarDate)
{
    const std::optional<Civil> d = parseDate(solarDate);
    if (!d || !isValid(*d))
        return {};
    const MoonPair moons = ::newMoonsAround(*d);
    return NewMoons{momentText(moons.previous), momentText(moons.next)};
}

TSolarLunar::SolarTerms TSolarLunar::solarTermsOf(const QString& moment)
{
    if (moment.size() != 16)
        return {};
    const std::optional<Civil> d = parseDate(moment.left(10));
    bool okH = false, okM = false;
    const int hour = moment.mid(11, 2).toInt(&okH);
    const int minute = moment.mid(14, 2).toInt(&okM);
    if (!d || !isValid(*d) || !okH || !okM || hour > 23 || minute > 59)
        return {};
    const SolarMonth solar = solarMonthOf(momentOf(*d, hour, minute));
    // Returns entries 2i, 2i + 1 and 2i + 2 of solar month i. For the last month, i = 11, the
    // third is entry 24, exactly one tropical year after yearStart.
    return SolarTerms{momentText(solar.term(2 * solar.index)), momentText(solar.term(2 * solar.index + 1)),
                      momentText(solar.term(2 * solar.index + 2))};
}

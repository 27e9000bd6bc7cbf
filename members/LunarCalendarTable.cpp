/*
 * Loads the official lunar month list once from an embedded CSV resource. Each row must be well
 * formed, listed once, and start the day after the previous month ends. The table then answers two
 * lookups: a month by year, number and leap flag through a hash of packed keys, and the lunar day
 * of a solar date by binary search over the ordered months.
 */
#include "LunarCalendarTable.h"

#include <QFile>
#include <QList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

int key(int year, int month, bool leap)
{
    // Months stay below 13, so keys never collide. For example, year 2000, month 4, leap gives
    // (26000 + 4) * 2 + 1 = 52009.
    return (year * 13 + month) * 2 + (leap ? 1 : 0);
}

} // namespace

// Resource initialisation must be called from the global namespace.
static void initLunarCalendarResource()
{
    Q_INIT_RESOURCE(lunar_calendar);
}

const LunarCalendarTable& LunarCalendarTable::official()
{
    // A function-local static is initialised once, even with concurrent callers. A missing or
    // unreadable resource leaves the table empty, and every lookup then answers nothing.
    static const LunarCalendarTable table = [] {
        initLunarCalendarResource();
        QFile file(u":/members/lunar-months-1900-2050.csv"_s);
        if (!file.open(QIODevice::ReadOnly)) {
            qCritical(
                "The official lunar calendar is missing from the program; computing lunar dates instead");
            return LunarCalendarTable();
        }
        QString error;
        LunarCalendarTable read = fromCsv(file.readAll(), &error);
        if (read.isEmpty())
            qCritical("The official lunar calendar cannot be read (%s); computing lunar dates instead",
                      qUtf8Printable(error));
        return read;
    }();
    return table;
}

LunarCalendarTable LunarCalendarTable::fromCsv(const QByteArray& csv, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return LunarCalendarTable();
    };

    LunarCalendarTable table;
    const QList<QByteArray> lines = csv.split('\n');
    int lineNo = 0;
    for (const QByteArray& raw : lines) {
        ++lineNo;
        const QByteArray line = raw.trimmed();
        // A header is skipped only on the first line; lineNo still counts blank lines, so messages
        // name the real line.
        if (line.isEmpty() || (lineNo == 1 && line.startsWith("lunar_year")))
            continue;
        const QList<QByteArray> cells = line.split(',');
        if (cells.size() != 5)
            return fail(u"line %1: expected 5 columns"_s.arg(lineNo));
        bool okYear = false, okMonth = false, okLeap = false, okDays = false;
        Month m;
        m.year = cells[0].toInt(&okYear);
        m.month = cells[1].toInt(&okMonth);
        const int leap = cells[2].toInt(&okLeap);
        m.leap = leap == 1;
        m.firstDay = QDate::fromString(QString::fromLatin1(cells[3]), u"yyyy-MM-dd"_s);
        m.days = cells[4].toInt(&okDays);
        // Any bad value rejects the whole file rather than skipping the row.
        if (!okYear || !okMonth || !okLeap || !okDays || m.month < 1 || m.month > 12 ||
            (leap != 0 && leap != 1) || !m.firstDay.isValid() || (m.days != 29 && m.days != 30))
            return fail(u"line %1: bad value"_s.arg(lineNo));
        if (!table.m_months.isEmpty()) {
            const Month& prev = table.m_months.constLast();
            // A 29-day month starting on day d must be followed by one starting on d + 29; this
            // keeps m_months gapless and sorted for lunarDayOf's binary search.
            if (prev.firstDay.addDays(prev.days) != m.firstDay)
                return fail(u"line %1: the month does not follow the previous one"_s.arg(lineNo));
        }
        const int k = key(m.year, m.month, m.leap);
        if (table.m_index.contains(k))
            return fail(u"line %1: the month is listed twice"_s.arg(lineNo));
        table.m_index.insert(k, table.m_months.size());
        table.m_months.append(m);
    }
    if (table.m_months.isEmpty())
        return fail(u"no months"_s);
    return table;
}

const LunarCalendarTable::Month* LunarCalendarTable::month(int year, int month, bool leap) const
{
    const auto it = m_index.constFind(key(year, month, leap));
    return it == m_index.constEnd() ? nullptr : &m_months[*it];
}

std::optional<LunarCalendarTable::Day> LunarCalendarTable::lunarDayOf(const QDate& solar) const
{
    if (m_months.isEmpty() || !solar.isValid())
        return std::nullopt;
    // The last month whose first day is not after the date.
    auto it = std::upper_bound(m_months.cbegin(), m_months.cend(), solar,
                               [](const QDate& d, const Month& m) { return d < m.firstDay; });
    if (it == m_months.cbegin())
        return std::nullopt;
    const Month& m = *(it - 1);
    const qint64 offset = m.firstDay.daysTo(solar);
    // A date past the last month's end lands on the last month and is caught here.
    if (offset >= m.days)
        return std::nullopt;
    // Offset 0 is day 1; large marks a 30-day month.
    return Day{m.year, m.month, int(offset) + 1, m.leap, m.days == 30};
}

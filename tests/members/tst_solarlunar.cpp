/*
 * Tests TSolarLunar's conversion between solar and lunar dates in both of its sources. Computed is
 * its own calculation. Official follows the lunar month table and, outside it, gives the same
 * answers as the calculation. Dates pass as yyyy-MM-dd text, and refused text gives empty dates
 * and false flags. officialMonths reads the calendar CSV directly rather than through
 * LunarCalendarTable, so the check of every month does not rest on the reader under test. cleanup
 * resets the clock that properties fixes.
 */
#include "Clock.h"
#include "LunarCalendarTable.h"
#include "TSolarLunar.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Source = TSolarLunar::Source;

// Each part is zero padded, so 2004, 2, 19 gives "2004-02-19".
QString lunarText(int year, int month, int day)
{
    return u"%1-%2-%3"_s.arg(year, 4, 10, QChar(u'0'))
        .arg(month, 2, 10, QChar(u'0'))
        .arg(day, 2, 10, QChar(u'0'));
}

// The name is used only in failure messages, to say which source gave the wrong date.
QString sourceName(Source source)
{
    return source == Source::Official ? u"official"_s : u"computed"_s;
}

// The calendar file as it lies in the source tree, read without the program's own reader.
QList<LunarCalendarTable::Month> officialMonths()
{
    // The directory macro is a string literal joined to the file name at compile time. A missing
    // file gives an empty list, which then fails the count check of 1866.
    QFile file(QStringLiteral(DRIVANA_SHARED_DATA_DIR "/lunar-months-1900-2050.csv"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<LunarCalendarTable::Month> months;
    // Each row holds year, month, leap flag "1", first solar day and length in days. A row without
    // exactly five cells is skipped.
    file.readLine(); // header
    while (!file.atEnd()) {
        const QStringList cells = QString::fromLatin1(file.readLine().trimmed()).split(u',');
        if (cells.size() != 5)
            continue;
        months.append({cells[0].toInt(), cells[1].toInt(), cells[2] == u"1"_s,
                       QDate::fromString(cells[3], u"yyyy-MM-dd"_s), cells[4].toInt()});
    }
    return months;
}

} // namespace

class TestSolarLunar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The clock fixed by properties is reset so that other tests see the real date.
    void cleanup() { Clock::reset(); }

    // The computation alone, and the official calendar, on the dates everyone knows.
    void lunarToSolar_data()
    {
        // foundLeap is what the result reports, which can differ from what was asked: a leap month
        // requested in a year without one gives the ordinary month and false.
        QTest::addColumn<QString>("lunar");
        QTest::addColumn<bool>("intercalary");
        QTest::addColumn<QString>("solar");
        QTest::addColumn<bool>("foundLeap");

        QTest::newRow("ordinary 2nd month of 2004") << u"2004-02-19"_s << false << u"2004-03-09"_s << false;
        // In 2004 the ordinary 2nd month has 30 days, so day 19 of the leap month falls 30 days
        // after day 19 of the ordinary one, moving from 03-09 to 04-08.
        QTest::newRow("leap 2nd month of 2004") << u"2004-02-19"_s << true << u"2004-04-08"_s << true;
        // The lunar 12th month of 2024 lies in January 2025, so the solar year can be one more
        // than the lunar year.
        QTest::newRow("12th month lands in next year")
            << u"2024-12-20"_s << false << u"2025-01-19"_s << false;
        QTest::newRow("new year 2024") << u"2024-01-01"_s << false << u"2024-02-10"_s << false;
        QTest::newRow("new year 2025") << u"2025-01-01"_s << false << u"2025-01-29"_s << false;
        QTest::newRow("chuseok 2024") << u"2024-08-15"_s << false << u"2024-09-17"_s << false;
        QTest::newRow("2023 ordinary 2nd") << u"2023-02-01"_s << false << u"2023-02-20"_s << false;
        QTest::newRow("2023 leap 2nd") << u"2023-02-01"_s << true << u"2023-03-22"_s << true;
        QTest::newRow("2020 ordinary 4th") << u"2020-04-01"_s << false << u"2020-04-23"_s << false;
        QTest::newRow("2020 leap 4th") << u"2020-04-01"_s << true << u"2020-05-23"_s << true;
        // Lunar 2004-02-01 is 02-20, as 02-19 gives 03-09, so day 30 is 02-20 plus 29 days, which
        // is 03-20.
        QTest::newRow("day 30 of a large month") << u"2004-02-30"_s << false << u"2004-03-20"_s << false;
        QTest::newRow("leap wanted, none that year") << u"2024-02-01"_s << true << u"2024-03-10"_s << false;
        // Lunar month 1 of 2024 has 29 days (02-10 to 03-09). Day 30 is not refused: it runs into
        // 03-10, the solar day of 2024-02-01.
        QTest::newRow("day 30 of a small month runs over")
            << u"2024-01-30"_s << false << u"2024-03-10"_s << false;
    }
    void lunarToSolar()
    {
        QFETCH(QString, lunar);
        QFETCH(bool, intercalary);
        QFETCH(QString, solar);
        QFETCH(bool, foundLeap);
        // Each row is checked against both sources, and a failure names the source that gave the
        // wrong date.
        for (Source source : {Source::Computed, Source::Official}) {
            const TSolarLunar::Result r = TSolarLunar::fromLunar(lunar, intercalary, source);
            QVERIFY2(r.solarDate == solar, qPrintable(sourceName(source) + u": "_s + r.solarDate));
            QCOMPARE(r.intercalaryMoon, foundLeap);
            // The lunar text comes back as given, even for day 30 of a small month.
            QCOMPARE(r.lunarDate, lunar);
        }
    }

    void solarToLunar_data()
    {
        QTest::addColumn<QString>("solar");
        QTest::addColumn<QString>("lunar");
        QTest::addColumn<bool>("leap");
        QTest::addColumn<bool>("large");

        QTest::newRow("in the leap 2nd month") << u"2004-04-08"_s << u"2004-02-19"_s << true << false;
        QTest::newRow("in the ordinary 2nd month") << u"2004-03-03"_s << u"2004-02-13"_s << false << true;
        // A 12th month that began in January 2021 still belongs to lunar year 2020.
        QTest::newRow("12th month begun in January") << u"2021-01-20"_s << u"2020-12-08"_s << false << true;
        // The new moon day itself is day 1. The day before the 2024 new year is day 30 of 2023's
        // 12th month, so that month is large.
        QTest::newRow("new moon day opens the month") << u"2024-02-10"_s << u"2024-01-01"_s << false << false;
        QTest::newRow("last day before new year") << u"2024-02-09"_s << u"2023-12-30"_s << false << true;
    }
    void solarToLunar()
    {
        QFETCH(QString, solar);
        QFETCH(QString, lunar);
        QFETCH(bool, leap);
        QFETCH(bool, large);
        for (Source source : {Source::Computed, Source::Official}) {
            const TSolarLunar::Result r = TSolarLunar::fromSolar(solar, source);
            QVERIFY2(r.lunarDate == lunar, qPrintable(sourceName(source) + u": "_s + r.lunarDate));
            QCOMPARE(r.intercalaryMoon, leap);
            QCOMPARE(r.largeMonth, large);
            QCOMPARE(r.solarDate, solar);
        }
    }

    void newMoonsAndSolarTerms()
    {
        // Times are given as "yyyy-MM-dd hh:mm". 2004-03-03 lies between the new moons of 02-20
        // and 03-21, so it is day 13 of a month starting 02-20, which matches the 2004-02-13 row
        // above.
        const TSolarLunar::NewMoons moons = TSolarLunar::newMoonsAround(u"2004-03-03"_s);
        QCOMPARE(moons.previous, u"2004-02-20 18:09"_s);
        QCOMPARE(moons.next, u"2004-03-21 07:42"_s);

        const TSolarLunar::SolarTerms terms = TSolarLunar::solarTermsOf(u"2004-03-03 00:00"_s);
        QCOMPARE(terms.opening, u"2004-02-04 20:40"_s);
        QCOMPARE(terms.major, u"2004-02-19 16:35"_s);
        QCOMPARE(terms.following, u"2004-03-05 14:43"_s);

        // The reference moment itself opens its solar year, a minute earlier belongs to the last month.
        QCOMPARE(TSolarLunar::solarTermsOf(u"1996-02-04 22:08"_s).opening, u"1996-02-04 22:08"_s);
        QCOMPARE(TSolarLunar::solarTermsOf(u"1996-02-04 22:07"_s).following, u"1996-02-04 22:08"_s);
    }

    // Every month of the official calendar, both ways, through the conversion the program uses.
    void officialCalendarEveryMonth()
    {
        // 1866 is the number of months from lunar 1900-01 to 2050-10, leap months included. A
        // smaller count means the file was not found or some rows were skipped.
        const QList<LunarCalendarTable::Month> months = officialMonths();
        QCOMPARE(months.size(), 1866);
        QStringList mismatches;
        // Only the first ten mismatches are kept, so the failure message stays readable while
        // still showing that mismatches occurred.
        auto expect = [&mismatches](bool ok, const QString& what) {
            if (!ok && mismatches.size() < 10)
                mismatches.append(what);
        };
        for (const LunarCalendarTable::Month& m : months) {
            const bool large = m.days == 30;
            // Lunar to solar is checked on the first and last day of each month, and solar to
            // lunar on every day. Each check also requires a matching leap flag and month size,
            // large meaning 30 days.
            for (int day : {1, m.days}) {
                const QString lunar = lunarText(m.year, m.month, day);
                // The expected solar day is the month's first day plus day-1. For lunar 1900-01-01
                // that is 1900-01-31 itself.
                const QString want = m.firstDay.addDays(day - 1).toString(u"yyyy-MM-dd"_s);
                // Without a source argument the official calendar is used, as the 2016 checks
                // below show by giving the official date.
                const TSolarLunar::Result r = TSolarLunar::fromLunar(lunar, m.leap);
                expect(r.solarDate == want && r.intercalaryMoon == m.leap && r.largeMonth == large,
                       u"lunar %1%2 gave %3, official %4"_s.arg(lunar, m.leap ? u" (leap)"_s : QString(),
                                                                r.solarDate, want));
            }
            for (int day = 1; day <= m.days; ++day) {
                const QString solar = m.firstDay.addDays(day - 1).toString(u"yyyy-MM-dd"_s);
                const QString want = lunarText(m.year, m.month, day);
                const TSolarLunar::Result r = TSolarLunar::fromSolar(solar);
                expect(r.lunarDate == want && r.intercalaryMoon == m.leap && r.largeMonth == large,
                       u"solar %1 gave %2%3%4, official %5%6%7"_s.arg(
                           solar, r.lunarDate, r.intercalaryMoon ? u" leap"_s : QString(),
                           r.largeMonth ? u" large"_s : QString(), want, m.leap ? u" leap"_s : QString(),
                           large ? u" large"_s : QString()));
            }
        }
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u"\n"_s)));
    }

    // The computation keeps to its own method: over the official years it misses exactly these months.
    void computationMissesKnownMonths()
    {
        // The months are listed in table order as yyyy-MM, with " leap" for leap months. Any
        // change to the calculation that fixes or breaks a month changes this list and fails the
        // test.
        const QStringList known = {
            u"1903-09"_s, u"1903-12"_s, u"1904-10"_s,      u"1905-04"_s,      u"1907-06"_s, u"1908-04"_s,
            u"1908-09"_s, u"1909-08"_s, u"1911-11"_s,      u"1922-05 leap"_s, u"1922-06"_s, u"1976-10"_s,
            u"2015-07"_s, u"2016-01"_s, u"2017-02"_s,      u"2019-11"_s,      u"2033-08"_s, u"2033-09"_s,
            u"2033-10"_s, u"2033-11"_s, u"2033-11 leap"_s, u"2044-10"_s};
        QStringList missed;
        // Only the first day and the leap flag are compared; left(7) keeps the yyyy-MM part.
        for (const LunarCalendarTable::Month& m : officialMonths()) {
            const TSolarLunar::Result r =
                TSolarLunar::fromLunar(lunarText(m.year, m.month, 1), m.leap, Source::Computed);
            if (r.solarDate != m.firstDay.toString(u"yyyy-MM-dd"_s) || r.intercalaryMoon != m.leap)
                missed.append(lunarText(m.year, m.month, 1).left(7) + (m.leap ? u" leap"_s : QString()));
        }
        QCOMPARE(missed, known);
        // Two of them, as the official calendar has them.
        QCOMPARE(TSolarLunar::fromLunar(u"2016-01-01"_s).solarDate, u"2016-02-08"_s);
        QCOMPARE(TSolarLunar::fromLunar(u"2016-01-01"_s, false, Source::Computed).solarDate, u"2016-02-09"_s);
        QCOMPARE(TSolarLunar::fromLunar(u"2033-08-15"_s).solarDate, u"2033-09-08"_s);
        QCOMPARE(TSolarLunar::fromLunar(u"2033-08-15"_s, false, Source::Computed).solarDate, u"2033-10-07"_s);
    }

    // Beyond the official months the program computes.
    void computesOutsideTheTable_data()
    {
        // lunarText selects fromLunar or fromSolar for the text. Outside the table both sources
        // must agree on every field.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lunarText");

        QTest::newRow("lunar 1850") << u"1850-03-10"_s << true;
        QTest::newRow("lunar 1899, 12th month") << u"1899-12-15"_s << true;
        // The table's last month is 2050-10, so 2050-11 lies outside it.
        QTest::newRow("lunar 2050, 11th month (not listed)") << u"2050-11-05"_s << true;
        QTest::newRow("lunar 2051") << u"2051-01-01"_s << true;
        QTest::newRow("lunar 2200") << u"2200-08-15"_s << true;
        // 1900-01-30 is the day before the table's first day, 1900-01-31, and 2050-12-14 is the
        // day after its last, 2050-12-13.
        QTest::newRow("solar before the first month") << u"1900-01-30"_s << false;
        QTest::newRow("solar 1850") << u"1850-06-01"_s << false;
        QTest::newRow("solar after the last month") << u"2050-12-14"_s << false;
        QTest::newRow("solar 2100") << u"2100-02-01"_s << false;
    }
    void computesOutsideTheTable()
    {
        QFETCH(QString, text);
        QFETCH(bool, lunarText);
        const TSolarLunar::Result official =
            lunarText ? TSolarLunar::fromLunar(text) : TSolarLunar::fromSolar(text);
        const TSolarLunar::Result computed = lunarText ? TSolarLunar::fromLunar(text, false, Source::Computed)
                                                       : TSolarLunar::fromSolar(text, Source::Computed);
        QVERIFY(!official.solarDate.isEmpty());
        QVERIFY(!official.lunarDate.isEmpty());
        QCOMPARE(official.solarDate, computed.solarDate);
        QCOMPARE(official.lunarDate, computed.lunarDate);
        QCOMPARE(official.intercalaryMoon, computed.intercalaryMoon);
        QCOMPARE(official.largeMonth, computed.largeMonth);
    }

    void tableEdges()
    {
        // Both ends of the table convert: its first day both ways, and its last day to 2050-10-30.
        QCOMPARE(TSolarLunar::fromSolar(u"1900-01-31"_s).lunarDate, u"1900-01-01"_s);
        QCOMPARE(TSolarLunar::fromSolar(u"2050-12-13"_s).lunarDate, u"2050-10-30"_s);
        QCOMPARE(TSolarLunar::fromLunar(u"1900-01-01"_s).solarDate, u"1900-01-31"_s);
    }

    // A solar text must be exactly ten characters in zero-padded yyyy-MM-dd form, and its day must
    // exist; year 0 is refused.
    void refusedSolarTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("short") << u"2004-3-3"_s;
        QTest::newRow("long") << u"2004-03-031"_s;
        QTest::newRow("blank in front") << u" 2004-03-03"_s;
        QTest::newRow("letters") << u"abcd-03-03"_s;
        QTest::newRow("no such day") << u"2004-02-30"_s;
        QTest::newRow("29 Feb of a common year") << u"2023-02-29"_s;
        QTest::newRow("year 4000 is common") << u"4000-02-29"_s;
        QTest::newRow("year 0") << u"0000-06-01"_s;
    }
    void refusedSolarTexts()
    {
        QFETCH(QString, text);
        for (Source source : {Source::Official, Source::Computed}) {
            const TSolarLunar::Result r = TSolarLunar::fromSolar(text, source);
            // Only the lunar date and the two flags are checked for a refused text.
            QCOMPARE(r.lunarDate, QString());
            QCOMPARE(r.intercalaryMoon, false);
            QCOMPARE(r.largeMonth, false);
        }
    }

    // A lunar text needs month 1 to 12 and day 1 to 30, zero padded. Month 13 is refused even
    // outside the table, where only the calculation applies.
    void refusedLunarTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("short") << u"2004-2-19"_s;
        QTest::newRow("long") << u"2004-02-199"_s;
        QTest::newRow("month 13") << u"2004-13-01"_s;
        QTest::newRow("month 13 outside the table") << u"2100-13-01"_s;
        QTest::newRow("month 0") << u"2004-00-01"_s;
        QTest::newRow("day 0") << u"2004-01-00"_s;
        QTest::newRow("day 31") << u"2004-01-31"_s;
        QTest::newRow("letters") << u"2004-ab-01"_s;
    }
    void refusedLunarTexts()
    {
        QFETCH(QString, text);
        // Each text is tried with and without the leap flag and in both sources, and none may
        // yield a date.
        for (bool intercalary : {false, true}) {
            for (Source source : {Source::Official, Source::Computed}) {
                const TSolarLunar::Result r = TSolarLunar::fromLunar(text, intercalary, source);
                QCOMPARE(r.solarDate, QString());
                QCOMPARE(r.intercalaryMoon, false);
            }
        }
    }

    void properties()
    {
        // The clock is fixed at noon on the 2024 lunar new year, so a new object starts on today's
        // date in both calendars.
        Clock::setFixed(QDateTime(QDate(2024, 2, 10), QTime(12, 0)));
        TSolarLunar calendar;
        QCOMPARE(calendar.solarDate(), u"2024-02-10"_s);
        QCOMPARE(calendar.lunarDate(), u"2024-01-01"_s);

        // setLunarDate recomputes solarDate. setIntercalaryMoon switches between 2023's ordinary
        // 2nd month, which has 30 days, and its leap 2nd month, which has 29.
        calendar.setLunarDate(u"2023-02-01"_s);
        QCOMPARE(calendar.solarDate(), u"2023-02-20"_s);
        QCOMPARE(calendar.intercalaryMoon(), false);
        QCOMPARE(calendar.largeMonthBool(), true);
        calendar.setIntercalaryMoon(true);
        QCOMPARE(calendar.solarDate(), u"2023-03-22"_s);
        QCOMPARE(calendar.intercalaryMoon(), true);
        QCOMPARE(calendar.largeMonthBool(), false);
        calendar.setIntercalaryMoon(false);
        QCOMPARE(calendar.solarDate(), u"2023-02-20"_s);

        // No leap 2nd month in 2024: the ordinary month stays.
        calendar.setLunarDate(u"2024-02-01"_s);
        // A leap month asked for where none exists leaves intercalaryMoon false and keeps the
        // ordinary month.
        calendar.setIntercalaryMoon(true);
        QCOMPARE(calendar.solarDate(), u"2024-03-10"_s);
        QCOMPARE(calendar.intercalaryMoon(), false);
        QCOMPARE(calendar.largeMonthBool(), true);

        // setSolarDate sets both the lunar date and the leap flag from the solar day.
        calendar.setSolarDate(u"2023-03-22"_s);
        QCOMPARE(calendar.lunarDate(), u"2023-02-01"_s);
        QCOMPARE(calendar.intercalaryMoon(), true);

        // Unpadded text clears the other date and the leap flag instead of keeping the old values.
        calendar.setLunarDate(u"2023-2-1"_s);
        QCOMPARE(calendar.solarDate(), QString());
        calendar.setSolarDate(u"2023-3-22"_s);
        QCOMPARE(calendar.lunarDate(), QString());
        QCOMPARE(calendar.intercalaryMoon(), false);

        // The property names the rest of the program refers to.
        const QMetaObject& meta = TSolarLunar::staticMetaObject;
        // indexOfProperty returns -1 for a missing name, so renaming any of these properties fails
        // here.
        for (const char* name : {"SolarDate", "LunarDate", "IntercalaryMoon", "LargeMonthBool"})
            QVERIFY2(meta.indexOfProperty(name) >= 0, name);

        // The constructor argument picks the source. 2016-01-01 gives the computed date, a day
        // after the official one.
        TSolarLunar computed(Source::Computed);
        computed.setLunarDate(u"2016-01-01"_s);
        QCOMPARE(computed.solarDate(), u"2016-02-09"_s);
    }

    void malformedCalendarFileIsRejected_data()
    {
        QTest::addColumn<QByteArray>("csv");
        const QByteArray header = "lunar_year,lunar_month,leap,solar_first_day,days\n";
        // One month of 29 days from 1900-01-31 ends on 02-28, so the next should start on 03-01;
        // 03-02 leaves a one-day gap. The other rows give a 31-day month, the same month twice,
        // four columns, and no rows at all.
        QTest::newRow("gap") << header + "1900,1,0,1900-01-31,29\n1900,2,0,1900-03-02,30\n";
        QTest::newRow("bad length") << header + "1900,1,0,1900-01-31,31\n";
        QTest::newRow("twice") << header + "1900,1,0,1900-01-31,29\n1900,1,0,1900-03-01,30\n";
        QTest::newRow("columns") << header + "1900,1,0,1900-01-31\n";
        QTest::newRow("empty") << header;
    }
    void malformedCalendarFileIsRejected()
    {
        QFETCH(QByteArray, csv);
        QString error;
        // Any broken rule yields an empty table together with an error text.
        QVERIFY(LunarCalendarTable::fromCsv(csv, &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }
};

// Only dates are converted, so no widget application is created.
QTEST_GUILESS_MAIN(TestSolarLunar)
#include "tst_solarlunar.moc"

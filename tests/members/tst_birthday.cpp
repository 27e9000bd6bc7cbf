/*
 * Table-driven tests of Birthday::thisYear. It takes a stored birth date text, a solar or lunar
 * calendar mark and today's date. It returns nothing for an unusable date, and otherwise an age
 * plus, when the date can be placed in this year, this year's birthday as text.
 */
#include "Birthday.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestBirthday : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // valid says whether any result comes back, and setsBirthday whether this year's date is set.
    // In every valid row the age is this year minus the birth year plus one, whether or not the
    // birthday has passed: 2025 − 1980 + 1 = 46.
    void thisYear_data()
    {
        QTest::addColumn<QString>("birthDay");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("setsBirthday");
        QTest::addColumn<QString>("yBirthDay");
        QTest::addColumn<int>("age");

        const QDate d2025(2025, 6, 1);
        const QDate d2024(2024, 3, 15);
        QTest::newRow("solar") << u"1980-05-17"_s << u"양"_s << d2025 << true << true << u"2025-05-17"_s
                               << 46;
        // A solar 29 February keeps its month and day as text, even in a year that has no such
        // day.
        QTest::newRow("solar 29 Feb, common year")
            << u"1988-02-29"_s << u"양"_s << d2025 << true << true << u"2025-02-29"_s << 38;
        QTest::newRow("solar 29 Feb, leap year")
            << u"1988-02-29"_s << u"양"_s << d2024 << true << true << u"2024-02-29"_s << 37;
        QTest::newRow("lunar") << u"1975-08-15"_s << u"음"_s << d2025 << true << true << u"2025-10-06"_s
                               << 51;
        QTest::newRow("lunar month with a leap twin: the ordinary one")
            << u"1990-06-10"_s << u"음"_s << d2025 << true << true << u"2025-07-04"_s << 36;
        QTest::newRow("lunar falls on 31 Dec: kept")
            << u"1990-12-01"_s << u"음"_s << d2024 << true << true << u"2024-12-31"_s << 35;
        // When this year's conversion lands in next January, the previous lunar year's date is
        // used, so the result stays inside the current year.
        QTest::newRow("lunar falls in next January: last year's date")
            << u"1990-12-02"_s << u"음"_s << d2024 << true << true << u"2024-01-12"_s << 35;
        QTest::newRow("late 12th month")
            << u"1990-12-20"_s << u"음"_s << d2024 << true << true << u"2024-01-30"_s << 35;
        // A lunar day that cannot exist still gives an age but no birthday date.
        QTest::newRow("lunar day 31 is no lunar date")
            << u"1990-01-31"_s << u"음"_s << d2025 << true << true << QString() << 36;
        QTest::newRow("no calendar mark: age only")
            << u"1980-05-17"_s << QString() << d2025 << true << false << QString() << 46;
        QTest::newRow("born this year")
            << u"2025-01-02"_s << u"양"_s << d2025 << true << true << u"2025-01-02"_s << 1;
        QTest::newRow("blanks around the date")
            << u" 1980-05-17 "_s << u"양"_s << d2025 << true << true << u"2025-05-17"_s << 46;
        // A blank, impossible or short date text gives no result at all; blanks around a full date
        // are trimmed first.
        QTest::newRow("empty date of a new member")
            << u" "_s << u"양"_s << d2025 << false << false << QString() << 0;
        QTest::newRow("no such date")
            << u"1980-02-30"_s << u"음"_s << d2025 << false << false << QString() << 0;
        QTest::newRow("short text") << u"1980-5-17"_s << u"양"_s << d2025 << false << false << QString() << 0;
    }
    void thisYear()
    {
        QFETCH(QString, birthDay);
        QFETCH(QString, mark);
        QFETCH(QDate, today);
        QFETCH(bool, valid);
        QFETCH(bool, setsBirthday);
        QFETCH(QString, yBirthDay);
        QFETCH(int, age);

        const std::optional<Birthday::ThisYear> r = Birthday::thisYear(birthDay, mark, today);
        QCOMPARE(r.has_value(), valid);
        // With no result there is no age or date to check.
        if (!r)
            return;
        QCOMPARE(r->yBirthDay.has_value(), setsBirthday);
        QCOMPARE(r->yBirthDay.value_or(QString()), yBirthDay);
        QCOMPARE(r->age, age);
    }
};

QTEST_GUILESS_MAIN(TestBirthday)
#include "tst_birthday.moc"

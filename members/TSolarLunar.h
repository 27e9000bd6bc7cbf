#pragma once

#include <QObject>
#include <QString>

// Solar (Gregorian) and Korean lunar dates, converted both ways. Dates are texts "YYYY-MM-DD"; a lunar date
// is lunar year, month number 1-12 and day 1-30, with the leap-month flag beside it.
//
// Two sources: the astronomical computation (solar terms and new moons from mean motions around a reference
// moment) and the official calendar (LunarCalendarTable). Official, the default, answers from the table for
// the months it lists and computes outside them; Computed never looks at the table.
class TSolarLunar
{
    Q_GADGET
    Q_PROPERTY(QString SolarDate READ solarDate WRITE setSolarDate)
    Q_PROPERTY(QString LunarDate READ lunarDate WRITE setLunarDate)
    Q_PROPERTY(bool IntercalaryMoon READ intercalaryMoon WRITE setIntercalaryMoon)
    Q_PROPERTY(bool LargeMonthBool READ largeMonthBool)

public:
    enum class Source { Official, Computed };

    struct Result
    {
        QString solarDate;
        QString lunarDate;
        bool intercalaryMoon = false; // the lunar month is a leap month
        bool largeMonth = false;      // the lunar month has 30 days
    };

    // Starts on today's solar date (Clock).
    explicit TSolarLunar(Source source = Source::Official);

    Source source() const { return m_source; }

    QString solarDate() const { return m_state.solarDate; }
    // A text of 10 characters is converted; LunarDate is empty for any other text or a date that is not one.
    void setSolarDate(const QString& solarDate);

    QString lunarDate() const { return m_state.lunarDate; }
    // Converted as a date of the ordinary month of that number; SolarDate is empty when the text is not
    // 10 characters long or names no lunar month (month 13, a year the calendar cannot reach).
    // IntercalaryMoon and LargeMonthBool then describe the month the date was found in.
    void setLunarDate(const QString& lunarDate);

    bool intercalaryMoon() const { return m_state.intercalaryMoon; }
    // Converts LunarDate again as a date of the leap month (true) or the ordinary month (false). A year
    // without that leap month keeps the ordinary month, and IntercalaryMoon reads false.
    void setIntercalaryMoon(bool intercalary);

    bool largeMonthBool() const { return m_state.largeMonth; }

    // The same conversions without an object.
    static Result fromSolar(const QString& solarDate, Source source = Source::Official);
    static Result fromLunar(const QString& lunarDate, bool intercalary = false,
                            Source source = Source::Official);

    // The computation's own moments, Korean civil time "YYYY-MM-DD hh:mm".
    struct NewMoons
    {
        QString previous; // opens the lunar month holding the date
        QString next;     // opens the following one
    };
    static NewMoons newMoonsAround(const QString& solarDate);

    struct SolarTerms
    {
        QString opening;   // the sectional term that opens the solar month of the moment
        QString major;     // its major term
        QString following; // the sectional term that opens the next solar month
    };
    static SolarTerms solarTermsOf(const QString& moment);

private:
    Source m_source;
    Result m_state;
};

#pragma once

#include <QDateTime>

// The span from StartTime to EndTime in whole units, each truncated towards zero (a negative span gives
// negative counts). Months and years are counted from the whole days at 30.4375 and 365.25 days.
class TDTCalc
{
public:
    TDTCalc() = default;
    TDTCalc(const QDateTime& start, const QDateTime& end);

    QDateTime StartTime() const { return m_start; }
    void setStartTime(const QDateTime& start);
    QDateTime EndTime() const { return m_end; }
    void setEndTime(const QDateTime& end);

    qint64 milliseconds() const { return m_msecs; }
    qint64 seconds() const { return m_msecs / 1000; }
    qint64 minutes() const { return m_msecs / (60 * 1000); }
    qint64 hours() const { return m_msecs / (60 * 60 * 1000); }
    qint64 days() const { return m_msecs / (24 * 60 * 60 * 1000); }
    qint64 months() const;
    qint64 years() const;

private:
    void recompute();

    QDateTime m_start;
    QDateTime m_end;
    qint64 m_msecs = 0;
};

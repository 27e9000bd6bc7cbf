/*
 * Holds the span between two times as milliseconds, recomputed whenever either end is set, so each
 * unit is a division of that one count.
 */
#include "TDTCalc.h"

#include <cmath>

TDTCalc::TDTCalc(const QDateTime& start, const QDateTime& end) : m_start(start), m_end(end)
{
    recompute();
}

void TDTCalc::setStartTime(const QDateTime& start)
{
    m_start = start;
    recompute();
}

void TDTCalc::setEndTime(const QDateTime& end)
{
    m_end = end;
    recompute();
}

qint64 TDTCalc::months() const
{
    // For example, 45 whole days gives trunc(45 / 30.4375) = 1 month.
    return static_cast<qint64>(std::trunc(static_cast<double>(days()) / 30.4375));
}

qint64 TDTCalc::years() const
{
    return static_cast<qint64>(std::trunc(static_cast<double>(days()) / 365.25));
}

void TDTCalc::recompute()
{
    // Until both ends are set there is no span.
    m_msecs = m_start.isValid() && m_end.isValid() ? m_start.msecsTo(m_end) : 0;
}

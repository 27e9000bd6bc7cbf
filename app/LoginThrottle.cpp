/*
 * Keeps a failure count per operator, keyed by the lower-cased name, in one process-wide instance.
 * failed sets a wait deadline once the free tries are used up, secondsLeft reads that deadline,
 * and succeeded forgets the name.
 */
#include "LoginThrottle.h"

#include "Clock.h"

#include <algorithm>

LoginThrottle& LoginThrottle::instance()
{
    static LoginThrottle throttle;
    return throttle;
}

int LoginThrottle::secondsLeft(const QString& name) const
{
    const auto it = m_counts.constFind(name.toLower());
    if (it == m_counts.cend() || !it->until.isValid())
        return 0;
    const qint64 ms = Clock::now().msecsTo(it->until);
    // Rounding up means a wait of 1 ms still reports 1 second, so a blocked name never reads 0.
    return ms <= 0 ? 0 : int((ms + 999) / 1000);
}

void LoginThrottle::failed(const QString& name)
{
    Count& c = m_counts[name.toLower()];
    ++c.failures;
    if (c.failures < FreeTries)
        return;
    // Doubling stops at about eight hours: long enough, and no overflow however long someone guesses.
    const int doublings = std::min(c.failures - FreeTries, 10);
    // The fifth failure waits 30 s and the sixth 60 s. Later failures stay capped at 30 << 10 =
    // 30720 s.
    c.until = Clock::now().addSecs(qint64(FirstWaitSeconds) << doublings);
}

void LoginThrottle::succeeded(const QString& name)
{
    m_counts.remove(name.toLower());
}

void LoginThrottle::clear()
{
    m_counts.clear();
}

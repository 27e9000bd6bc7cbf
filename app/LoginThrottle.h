#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

// Guessing passwords at the desk is slowed down: after five wrong passwords in a row for one operator the
// next try waits 30 seconds, and each further wrong one doubles the wait. A right password clears the
// count. Names count without regard to case, as the login finds them. Times come from the program's clock.
class LoginThrottle
{
public:
    static constexpr int FreeTries = 5;
    static constexpr int FirstWaitSeconds = 30;

    // The one throttle of the process: a log-off opens a new login window, not a new count.
    static LoginThrottle& instance();

    // Whole seconds (rounded up) before `name` may try again; 0 when it may now.
    int secondsLeft(const QString& name) const;
    void failed(const QString& name);
    void succeeded(const QString& name);
    void clear();

private:
    struct Count
    {
        int failures = 0;
        QDateTime until;
    };
    QHash<QString, Count> m_counts;
};

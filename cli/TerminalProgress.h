#pragma once

#include <QString>

#include <cstdio>

// A progress bar on a terminal for long work, drawn on standard error; nothing at all when standard error
// is not a terminal (cron, a pipe, a log file), so scripts read only the results.
class TerminalProgress
{
public:
    explicit TerminalProgress(std::FILE* stream = stderr);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    bool active() const { return m_active; }
    // done of total (total <= 0: unknown), with a short label.
    void show(const QString& label, qint64 done, qint64 total);
    // Ends the bar's line.
    void finish();

private:
    std::FILE* m_stream;
    bool m_active = false;
    bool m_drawn = false;
    int m_lastPercent = -1;
    QString m_lastLabel;
};

/*
 * Draws a one-line progress display only when the stream is a terminal, redrawing the line in
 * place after a carriage return. A call whose percent and label match the last drawn ones writes
 * nothing. finish ends the line and resets that memory, so the next show draws again.
 */
#include "TerminalProgress.h"

#include <QByteArray>

#include <algorithm>

#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {
constexpr int kWidth = 30;
}

TerminalProgress::TerminalProgress(std::FILE* stream)
    : m_stream(stream), m_active(isatty(fileno(stream)) != 0)
{
}

TerminalProgress::~TerminalProgress()
{
    finish();
}

void TerminalProgress::show(const QString& label, qint64 done, qint64 total)
{
    if (!m_active)
        return;
    // Percent is -1 when total is unknown, so the done count is printed in place of a bar; e.g.
    // 150 of 200 gives 75.
    const int percent = total > 0 ? int(std::clamp<qint64>(done * 100 / total, 0, 100)) : -1;
    if (percent == m_lastPercent && label == m_lastLabel)
        return; // a terminal is slow: draw only what changed
    m_lastPercent = percent;
    m_lastLabel = label;
    QString line;
    if (percent >= 0) {
        // E.g. 75% fills 75 * 30 / 100 = 22 of the 30 marks, with integer division rounding down.
        const int filled = percent * kWidth / 100;
        line = u"\r[%1%2] %3% %4"_s.arg(QString(filled, u'#'), QString(kWidth - filled, u'.'))
                   .arg(percent, 3)
                   .arg(label);
    } else {
        line = u"\r%1 %2"_s.arg(done).arg(label);
    }
    // The erase-to-end-of-line sequence removes what is left of a longer line drawn before.
    const QByteArray bytes = (line + u"\x1b[K"_s).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_stream);
    std::fflush(m_stream);
    m_drawn = true;
}

void TerminalProgress::finish()
{
    if (m_active && m_drawn) {
        std::fputs("\n", m_stream);
        std::fflush(m_stream);
    }
    m_drawn = false;
    m_lastPercent = -1;
    m_lastLabel.clear();
}

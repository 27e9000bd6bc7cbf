#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractButton;

// What a progress screen holds while its long job runs in the screen's own thread. The screen asks busy()
// before it lets itself be closed, so nothing pulls it away from under the job; the job calls repaint() as
// it goes, so the window keeps painting without taking a slice of the work for every step.
class TBusyState
{
public:
    // flags: what the repaint handles; excluding user input keeps keys and clicks until the job ends.
    explicit TBusyState(QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents,
                        int repaintMillis = 40);

    bool busy() const { return m_busy; }
    // Handles pending events when `always` or when the last repaint is older than the interval.
    void repaint(bool always = false);

private:
    friend class TBusyGuard;
    QEventLoop::ProcessEventsFlags m_flags;
    int m_repaintMillis;
    bool m_busy = false;
    QElapsedTimer m_sinceRepaint;
};

// While it lives: the state is busy, the given buttons are disabled and the wait cursor shows. Given back
// in reverse order when it goes, on every way out of the job; the keyboard focus, which a disabled button
// loses, goes back to where it was (else to the first button), so Enter works again at once.
class TBusyGuard
{
public:
    TBusyGuard(TBusyState& state, QList<QAbstractButton*> buttons);
    ~TBusyGuard();
    TBusyGuard(const TBusyGuard&) = delete;
    TBusyGuard& operator=(const TBusyGuard&) = delete;

private:
    TBusyState& m_state;
    QList<QAbstractButton*> m_buttons;
    QPointer<QWidget> m_focus;
};

/*
 * TBusyState holds the busy flag and a throttle on event handling. TBusyGuard sets the flag,
 * disables its buttons and pushes the wait cursor for as long as it lives. It also invalidates the
 * timer so the job's first repaint runs at once.
 */
#include "BusyGuard.h"

#include <QAbstractButton>
#include <QApplication>

TBusyState::TBusyState(QEventLoop::ProcessEventsFlags flags, int repaintMillis)
    : m_flags(flags), m_repaintMillis(repaintMillis)
{
}

void TBusyState::repaint(bool always)
{
    // With the default 40 ms, a call 25 ms after the last repaint returns without handling any
    // events.
    if (!always && m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < m_repaintMillis)
        return;
    m_sinceRepaint.start();
    QCoreApplication::processEvents(m_flags);
}

TBusyGuard::TBusyGuard(TBusyState& state, QList<QAbstractButton*> buttons)
    : m_state(state), m_buttons(std::move(buttons))
{
    m_focus = QApplication::focusWidget();
    m_state.m_busy = true;
    m_state.m_sinceRepaint.invalidate();
    for (QAbstractButton* b : std::as_const(m_buttons))
        b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyGuard::~TBusyGuard()
{
    QApplication::restoreOverrideCursor();
    for (QAbstractButton* b : std::as_const(m_buttons))
        b->setEnabled(true);
    m_state.m_busy = false;
    const QWidget* now = QApplication::focusWidget();
    // An enabled widget that already holds the focus keeps it.
    if (now && now->isEnabled())
        return;
    if (m_focus && m_focus->isEnabled() && m_focus->isVisible())
        m_focus->setFocus();
    else if (!m_buttons.isEmpty() && m_buttons.first()->isVisible())
        m_buttons.first()->setFocus();
}

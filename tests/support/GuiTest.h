#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <list>
#include <type_traits>
#include <utility>

// Small hands for GUI tests: a named child that must be there, a window shown and made active so that
// keys reach it, and a watch that acts on the next modal screen.
template <typename W> W* child(QWidget* w, const QString& name)
{
    W* c = w->findChild<W*>(name);
    if (!c)
        qFatal("no child %s", qPrintable(name));
    return c;
}

inline bool showActive(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// Keys stamped with rising moments (milliseconds) and sent to a widget, as the window system delivers them to
// the focused field of its window.
inline quint64 nextKeyMoment(quint64 step)
{
    static quint64 moment = 1000000;
    return moment += step;
}
inline void sendKeyAt(QWidget* receiver, QEvent::Type type, Qt::Key key, quint64 moment, bool marked = false)
{
    const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r") : QString();
    QKeyEvent e(type, key, Qt::NoModifier, text, marked);
    e.setTimestamp(moment);
    QApplication::sendEvent(receiver, &e);
}
// A person's press and release of a key.
inline void pressKey(QWidget* receiver, Qt::Key key)
{
    sendKeyAt(receiver, QEvent::KeyPress, key, nextKeyMoment(150));
}
inline void releaseKey(QWidget* receiver, Qt::Key key)
{
    sendKeyAt(receiver, QEvent::KeyRelease, key, nextKeyMoment(30));
}
// One repeat of a key held down as X11 sends it: a release and a press at the same moment, which Qt marks as
// a repeat only sometimes (`marked`).
inline void repeatKey(QWidget* receiver, Qt::Key key, bool marked)
{
    const quint64 moment = nextKeyMoment(40);
    sendKeyAt(receiver, QEvent::KeyRelease, key, moment, marked);
    sendKeyAt(receiver, QEvent::KeyPress, key, moment, marked);
}

// The watch of whenModalShown: it ends when this goes (so a screen that never came cannot be acted on by
// a later test), when it has acted, or after ten seconds.
class ModalWatch
{
public:
    explicit ModalWatch(QTimer* timer) : m_timer(timer) {}
    ~ModalWatch() { delete m_timer.data(); }
    ModalWatch(ModalWatch&& other) noexcept : m_timer(std::exchange(other.m_timer, nullptr)) {}
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;
    ModalWatch& operator=(ModalWatch&&) = delete;

private:
    QPointer<QTimer> m_timer;
};

// Runs `act` on the next modal screen of type D (any screen for QWidget) other than `below`, once it is up
// and the active window with its focused field, so keys go where a person's would. Start it before the
// call that enters exec(), and keep the watch until that call returns.
template <typename D = QWidget>
[[nodiscard]] ModalWatch whenModalShown(std::type_identity_t<std::function<void(D*)>> act,
                                        QWidget* below = nullptr)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, below, ticks = 0, activeTicks = 0]() mutable {
        if (++ticks > 2000) {
            timer->deleteLater();
            return;
        }
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible() || d == below)
            return;
        if (!d->isActiveWindow()) {
            QApplication::setActiveWindow(d);
            return;
        }
        // A screen without a field to focus (a picture, say) is acted on a moment after it is active.
        if (!QApplication::focusWidget() && ++activeTicks < 20)
            return;
        timer->stop();
        timer->deleteLater();
        act(d);
    });
    timer->start();
    return ModalWatch(timer);
}

// For a screen that comes after the caller's scope has ended (one opened from inside another watch's act, or
// after a helper that only prepares the answer returns): the watch lives until it has acted or timed out.
template <typename D = QWidget> void whenModalShownLater(std::type_identity_t<std::function<void(D*)>> act)
{
    static std::list<ModalWatch> kept;
    kept.push_back(whenModalShown<D>(std::move(act)));
}

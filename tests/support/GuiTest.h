#pragma once

#include <QApplication>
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

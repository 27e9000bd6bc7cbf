#include "KeyRepeat.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>

namespace {

// The moment of each key's last release, as the window system stamped it. A release reaches the window and
// then each widget it is passed to: every one of them says the same.
class ReleaseMoments : public QObject
{
public:
    using QObject::QObject;

    QHash<int, quint64> released;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const auto* e = static_cast<QKeyEvent*>(event);
            if (e->timestamp() != 0)
                released.insert(e->key(), e->timestamp());
        }
        return false;
    }
};

QPointer<ReleaseMoments>& moments()
{
    static QPointer<ReleaseMoments> watcher;
    return watcher;
}

} // namespace

void KeyRepeat::watch()
{
    if (qApp && !moments()) {
        moments() = new ReleaseMoments(qApp);
        qApp->installEventFilter(moments());
    }
}

bool KeyRepeat::isRepeat(const QKeyEvent* event)
{
    if (event->isAutoRepeat())
        return true;
    if (event->type() != QEvent::KeyPress || event->timestamp() == 0)
        return false;
    const ReleaseMoments* m = moments().data();
    return m && m->released.value(event->key(), 0) == event->timestamp();
}

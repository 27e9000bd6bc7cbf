#include "KeyNavigator.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Markers kept on widgets so that a navigator recognises the screens and lists that others look after.
constexpr char kScreenMark[] = "drivanaKeyScreen";
constexpr char kListMark[] = "drivanaListKeys";

// The open function of a choice-list field, kept as a child of the field so it goes with it.
class ChoiceListHook : public QObject
{
public:
    ChoiceListHook(QObject* parent, std::function<bool()> open) : QObject(parent), m_open(std::move(open))
    {
        setObjectName(u"drivanaChoiceList"_s);
    }
    std::function<bool()> m_open;
};

ChoiceListHook* choiceListOf(QWidget* field)
{
    for (QObject* child : field->children())
        if (auto* hook = dynamic_cast<ChoiceListHook*>(child))
            return hook;
    return nullptr;
}

bool isMultiLine(QWidget* w)
{
    if (auto* text = qobject_cast<QTextEdit*>(w))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    return false;
}

// Enter keeps the keypad modifier; any other modifier means the key is meant for something else.
bool plainKey(const QKeyEvent* e)
{
    return (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

KeyNavigator::KeyNavigator(QWidget* screen, Flags flags) : QObject(screen), m_screen(screen), m_flags(flags)
{
}

KeyNavigator* KeyNavigator::install(QWidget* screen, Flags flags, std::function<void()> confirm,
                                    std::function<void()> cancel)
{
    // Installing again replaces the screen's earlier conventions instead of doubling them.
    for (QObject* child : screen->children()) {
        auto* old = qobject_cast<KeyNavigator*>(child);
        if (old && !old->m_list)
            delete old;
    }
    auto* nav = new KeyNavigator(screen, flags);
    nav->m_confirm = std::move(confirm);
    nav->m_cancel = std::move(cancel);
    screen->setProperty(kScreenMark, true);
    // Watching the application sees the keys of every field, including those added to the screen later.
    qApp->installEventFilter(nav);
    return nav;
}

KeyNavigator* KeyNavigator::installList(QAbstractItemView* list, ListKeys keys)
{
    for (QObject* child : list->children()) {
        auto* old = qobject_cast<KeyNavigator*>(child);
        if (old && old->m_list)
            delete old;
    }
    auto* nav = new KeyNavigator(list, {});
    nav->m_list = list;
    nav->m_listKeys = std::move(keys);
    list->setProperty(kListMark, true);
    list->installEventFilter(nav);
    return nav;
}

void KeyNavigator::setChoiceList(QWidget* field, std::function<bool()> open)
{
    delete choiceListOf(field);
    if (open)
        new ChoiceListHook(field, std::move(open));
}

bool KeyNavigator::moveFocus(QWidget* screen, QWidget* from, bool forward)
{
    QWidget* const window = screen->window();
    QWidget* w = from;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return false;
        if (w != screen && !screen->isAncestorOf(w))
            continue;
        // Parts of compound widgets carry a focus proxy; the compound itself is the field.
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || w->focusProxy())
            continue;
        if (!w->isEnabled() || !w->isVisibleTo(window))
            continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
}

bool KeyNavigator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && m_openedCombo && watched == m_openedCombo->view()->window()) {
        // The list closed; a choice made in it arrives in the same turn, so forget the combo only after.
        QTimer::singleShot(0, this, [this] { m_openedCombo = nullptr; });
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* e = static_cast<QKeyEvent*>(event);
    if (!plainKey(e))
        return false;
    if (m_list) // keys left over by a cell editor come up to the list too: those are not the list's
        return watched == m_list && QApplication::focusWidget() == m_list && listKey(e->key());
    if (!watched->isWidgetType())
        return false;
    return inputKey(static_cast<QWidget*>(watched), e->key());
}

bool KeyNavigator::inputKey(QWidget* receiver, int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Up && key != Qt::Key_Down &&
        key != Qt::Key_F9 && key != Qt::Key_Escape)
        return false;
    // Popups (a combo box's list, a calendar, a completer) are windows of their own and keep their keys.
    if (receiver->window() != m_screen->window() ||
        (receiver != m_screen && !m_screen->isAncestorOf(receiver)))
        return false;
    // Act on the key as the focused field receives it: not again as Qt hands an unused key on to the
    // parents, nor as a compound widget passes it to an inner part.
    if (receiver != QApplication::focusWidget() || receiver->focusProxy())
        return false;
    for (QWidget* w = receiver; w && w != m_screen; w = w->parentWidget()) {
        if (w->property(kScreenMark).toBool())
            return false; // a screen inside this one with its own conventions
        if (w != receiver && qobject_cast<QAbstractItemView*>(w))
            return false; // an editor inside a grid
    }
    auto* view = qobject_cast<QAbstractItemView*>(receiver);
    // A list with its own keys keeps Enter and Esc; F9 still confirms the screen around it.
    if (view && view->property(kListMark).toBool() && key != Qt::Key_F9)
        return false;

    switch (key) {
    case Qt::Key_F9:
        if (!m_confirm)
            return false;
        m_confirm();
        return true;
    case Qt::Key_Escape:
        if (!m_cancel)
            return false;
        m_cancel();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return m_flags.testFlag(EnterMovesNext) && !view && enterOn(receiver);
    default: // Up, Down
        if (!m_flags.testFlag(ArrowsMove))
            return false;
        if (!qobject_cast<QLineEdit*>(receiver) && !qobject_cast<QComboBox*>(receiver) &&
            !qobject_cast<QCheckBox*>(receiver))
            return false;
        moveFocus(m_screen, receiver, key == Qt::Key_Down);
        return true;
    }
}

bool KeyNavigator::enterOn(QWidget* field)
{
    if (isMultiLine(field) || qobject_cast<QAbstractButton*>(field))
        return false;
    if (ChoiceListHook* hook = choiceListOf(field)) {
        const QPointer<KeyNavigator> self(this);
        const QPointer<QWidget> guard(field);
        const std::function<bool()> open = hook->m_open; // the list may re-mark the field meanwhile
        const bool chosen = open();
        if (chosen && self && guard)
            moveFocus(m_screen, field, true);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        openCombo(combo);
        return true;
    }
    moveFocus(m_screen, field, true);
    return true;
}

void KeyNavigator::openCombo(QComboBox* combo)
{
    if (combo->count() == 0) {
        moveFocus(m_screen, combo, true);
        return;
    }
    // A choice made in a list that Enter opened moves on, as Enter would have in a plain field.
    m_openedCombo = combo;
    connect(combo, &QComboBox::activated, this, &KeyNavigator::comboActivated, Qt::UniqueConnection);
    combo->showPopup();
}

void KeyNavigator::comboActivated()
{
    auto* combo = qobject_cast<QComboBox*>(sender());
    if (combo && combo == m_openedCombo) {
        m_openedCombo = nullptr;
        moveFocus(m_screen, combo, true);
    }
}

bool KeyNavigator::listKey(int key)
{
    const auto run = [](const std::function<void()>& f) {
        if (!f)
            return false;
        f();
        return true;
    };
    switch (key) {
    case Qt::Key_Insert:
        return run(m_listKeys.add);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return run(m_listKeys.edit);
    case Qt::Key_Delete:
        return run(m_listKeys.remove);
    case Qt::Key_Escape:
        if (!run(m_listKeys.close))
            m_list->window()->close();
        return true;
    default:
        return false;
    }
}

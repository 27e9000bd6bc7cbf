#include "KeyNavigator.h"

#include "DateEdit.h"
#include "KeyRepeat.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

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

// A hook kept on a field, or none.
template <typename Hook> Hook* hookOf(QWidget* field)
{
    for (QObject* child : field->children())
        if (auto* hook = dynamic_cast<Hook*>(child))
            return hook;
    return nullptr;
}

// The field that Enter on a field goes on to, kept as a child of the field so it goes with it.
class EnterNextHook : public QObject
{
public:
    EnterNextHook(QObject* parent, QWidget* next) : QObject(parent), m_next(next)
    {
        setObjectName(u"drivanaEnterNext"_s);
    }
    QPointer<QWidget> m_next;
};

// Enter on a focused button presses it. Qt leaves Enter to buttons only when they may be a dialog's
// default, which most of the program's buttons are not.
class ButtonKeys : public QObject
{
public:
    explicit ButtonKeys(QObject* parent) : QObject(parent) { setObjectName(u"drivanaButtonKeys"_s); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* e = static_cast<QKeyEvent*>(event);
        if ((e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) ||
            (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || button != QApplication::focusWidget() ||
            (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button)))
            return false;
        if (button->isEnabled())
            button->click();
        return true;
    }
};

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

void KeyNavigator::installButtonKeys()
{
    KeyRepeat::watch();
    if (!qApp->findChild<ButtonKeys*>(u"drivanaButtonKeys"_s, Qt::FindDirectChildrenOnly))
        qApp->installEventFilter(new ButtonKeys(qApp));
}

KeyNavigator* KeyNavigator::installList(QAbstractItemView* list, ListKeys keys)
{
    for (QObject* child : list->children()) {
        auto* old = qobject_cast<KeyNavigator*>(child);
        if (old && old->m_list)
            delete old;
    }
    KeyRepeat::watch(); // a list's keys run once for a key held down
    auto* nav = new KeyNavigator(list, {});
    nav->m_list = list;
    nav->m_listKeys = std::move(keys);
    list->setProperty(kListMark, true);
    list->installEventFilter(nav);
    return nav;
}

void KeyNavigator::setChoiceList(QWidget* field, std::function<bool()> open)
{
    delete hookOf<ChoiceListHook>(field);
    if (open)
        new ChoiceListHook(field, std::move(open));
}

void KeyNavigator::setEnterNext(QWidget* field, QWidget* next)
{
    delete hookOf<EnterNextHook>(field);
    if (next)
        new EnterNextHook(field, next);
}

namespace {

bool takesFocus(QWidget* screen, QWidget* w)
{
    if (w != screen && !screen->isAncestorOf(w))
        return false;
    // Parts of compound widgets carry a focus proxy; the compound itself is the field.
    if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || w->focusProxy())
        return false;
    return w->isEnabled() && w->isVisibleTo(screen->window());
}

QWidget* nextField(QWidget* screen, QWidget* from, bool forward)
{
    QWidget* w = from;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (takesFocus(screen, w))
            return w;
    }
}

// The tab page holding a field, inside screen, with its tab widget.
std::pair<QTabWidget*, QWidget*> tabPageOf(QWidget* screen, QWidget* field)
{
    for (QWidget* w = field; w && w != screen; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()); tabs && tabs->indexOf(w) >= 0)
            return {tabs, w};
    }
    return {nullptr, nullptr};
}

// Whether a field is the last of its tab page: going forward along the focus chain reaches a field
// outside the page (on another page, the tab bar, a button below) before another field of the page.
bool lastOfPage(QWidget* screen, QWidget* page, QWidget* from)
{
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || w->focusProxy() ||
            (w != screen && !screen->isAncestorOf(w)))
            continue;
        if (!page->isAncestorOf(w))
            return true;
        if (w->isEnabled() && w->isVisibleTo(screen->window()))
            return false;
    }
    return false;
}

// From the last field of a tab page, forward goes on to the first field of the next page that has one.
bool moveToNextTab(QWidget* screen, QWidget* from)
{
    const auto [tabs, page] = tabPageOf(screen, from);
    if (!tabs || !lastOfPage(screen, page, from))
        return false;
    for (int i = tabs->indexOf(page) + 1; i < tabs->count(); ++i) {
        if (!tabs->isTabEnabled(i))
            continue;
        QWidget* nextPage = tabs->widget(i);
        // The chain's order decides what comes first on the page.
        for (QWidget* w = nextPage->nextInFocusChain(); w && w != nextPage; w = w->nextInFocusChain()) {
            if (nextPage->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
                !w->focusProxy() && w->isEnabled() && !w->isHidden()) {
                tabs->setCurrentIndex(i);
                w->setFocus(Qt::TabFocusReason);
                return true;
            }
            if (w == screen->window())
                break;
        }
    }
    return false;
}

} // namespace

bool KeyNavigator::moveFocus(QWidget* screen, QWidget* from, bool forward)
{
    if (forward && moveToNextTab(screen, from))
        return true;
    QWidget* const next = nextField(screen, from, forward);
    if (!next)
        return false;
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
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
        return watched == m_list && QApplication::focusWidget() == m_list &&
               listKey(e->key(), KeyRepeat::isRepeat(e));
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

    // A date field holding a text that is no date is not left, nor is the screen confirmed over it.
    auto* date = qobject_cast<TDateEdit*>(receiver);
    switch (key) {
    case Qt::Key_F9: {
        // Without a confirmation of its own an input screen is confirmed by its "적용" button.
        auto* ok = m_confirm ? nullptr : m_screen->findChild<QPushButton*>(u"btnOk"_s);
        if (!m_confirm && !(ok && ok->isEnabled() && ok->isVisible()))
            return false;
        if (!TDateEdit::checkFields(m_screen))
            return true;
        if (m_confirm)
            m_confirm();
        else
            ok->click();
        return true;
    }
    case Qt::Key_Escape:
        if (!m_cancel)
            return false;
        m_cancel();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_flags.testFlag(EnterMovesNext) || view)
            return false;
        if (date && !date->acceptOrRefuse())
            return true;
        return enterOn(receiver);
    default: // Up, Down
        if (!m_flags.testFlag(ArrowsMove))
            return false;
        if (!qobject_cast<QLineEdit*>(receiver) && !qobject_cast<QComboBox*>(receiver) &&
            !qobject_cast<QCheckBox*>(receiver))
            return false;
        if (date && !date->acceptOrRefuse())
            return true;
        moveFocus(m_screen, receiver, key == Qt::Key_Down);
        return true;
    }
}

bool KeyNavigator::enterOn(QWidget* field)
{
    if (isMultiLine(field))
        return false;
    // Enter presses a focused button (the desk is worked without a mouse); on a check box it moves on.
    if (qobject_cast<QPushButton*>(field) || qobject_cast<QToolButton*>(field)) {
        auto* button = static_cast<QAbstractButton*>(field);
        if (button->isEnabled())
            button->click();
        return true;
    }
    if (qobject_cast<QCheckBox*>(field) || qobject_cast<QRadioButton*>(field)) {
        moveFocus(m_screen, field, true);
        return true;
    }
    if (qobject_cast<QAbstractButton*>(field))
        return false;
    if (ChoiceListHook* hook = hookOf<ChoiceListHook>(field)) {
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
    if (const EnterNextHook* hook = hookOf<EnterNextHook>(field);
        hook && hook->m_next && takesFocus(m_screen, hook->m_next)) {
        hook->m_next->setFocus(Qt::TabFocusReason);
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
    // The list opens on the combo's value, highlighted, so one Down goes to the value after it.
    QAbstractItemView* view = combo->view();
    const QModelIndex current = combo->model()->index(std::max(0, combo->currentIndex()),
                                                      combo->modelColumn(), combo->rootModelIndex());
    view->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(current);
}

void KeyNavigator::comboActivated()
{
    auto* combo = qobject_cast<QComboBox*>(sender());
    if (combo && combo == m_openedCombo) {
        m_openedCombo = nullptr;
        moveFocus(m_screen, combo, true);
    }
}

bool KeyNavigator::listKey(int key, bool repeated)
{
    // A key held down runs its command once. Its repeats would otherwise reach the list again as soon as the
    // screen or question the command opened has closed (on that key, often), and run the command anew.
    const auto run = [repeated](const std::function<void()>& f) {
        if (!f)
            return false;
        if (!repeated)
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
        if (!run(m_listKeys.close) && !repeated)
            m_list->window()->close();
        return true;
    default:
        return false;
    }
}

#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractItemView;
class QComboBox;
class QWidget;

// The keyboard conventions of the program's screens, written once and switched on per screen.
//
// Input screens (install): Enter moves to the next field in tab order, Up and Down to the previous and next
// field from a single-line field, F9 confirms and Esc cancels when the screen gives callbacks for them.
// Enter keeps its own meaning on buttons, multi-line edits and grids; on a combo box or a field marked with
// setChoiceList it opens the list first. Up and Down keep theirs in multi-line edits, spin boxes,
// grids and open popups. A date field is a single-line field: it is left only with a date or blank,
// and F9 is refused while one of the screen's date fields holds a text that is no date.
//
// List screens (installList): on the list itself Insert adds, Enter edits, Delete deletes, Esc closes; a key
// held down does so once.
class KeyNavigator : public QObject
{
    Q_OBJECT
public:
    enum Flag { EnterMovesNext = 0x1, ArrowsMove = 0x2, InputScreen = EnterMovesNext | ArrowsMove };
    Q_DECLARE_FLAGS(Flags, Flag)

    struct ListKeys
    {
        std::function<void()> add;    // Insert
        std::function<void()> edit;   // Enter
        std::function<void()> remove; // Delete
        std::function<void()> close;  // Esc; when empty the list's window is closed
    };

    // Switches the conventions on for every field inside screen; the navigator lives as long as the screen.
    // An empty confirm makes F9 press the input screen's "적용" button (object name "btnOk") if it has one;
    // an empty cancel leaves Esc alone.
    static KeyNavigator* install(QWidget* screen, Flags flags, std::function<void()> confirm = {},
                                 std::function<void()> cancel = {});
    static KeyNavigator* installList(QAbstractItemView* list, ListKeys keys);

    // Marks a field that chooses from a list: Enter on it calls open, which shows the list and returns
    // true when a value was chosen, moving on to the next field.
    static void setChoiceList(QWidget* field, std::function<bool()> open);

    // Enter on field goes on to next rather than to the field after it in tab order; Up and Down, Tab and the
    // mouse still reach the fields between. For a field that is worked out from those before it.
    static void setEnterNext(QWidget* field, QWidget* next);

    // Enter on a focused push or tool button presses it on every screen of the program, also where
    // no conventions are installed. Once, at start-up.
    static void installButtonKeys();

    // Moves the focus from a field to the next or previous one inside screen that takes tab focus.
    static bool moveFocus(QWidget* screen, QWidget* from, bool forward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyNavigator(QWidget* screen, Flags flags);
    bool inputKey(QWidget* receiver, int key);
    bool listKey(int key, bool repeated);
    bool enterOn(QWidget* field);
    void openCombo(QComboBox* combo);
    void comboActivated();

    QWidget* m_screen;
    Flags m_flags;
    std::function<void()> m_confirm;
    std::function<void()> m_cancel;
    QAbstractItemView* m_list = nullptr;
    ListKeys m_listKeys;
    QPointer<QComboBox> m_openedCombo;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(KeyNavigator::Flags)

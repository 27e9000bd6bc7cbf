#pragma once

#include <QDate>
#include <QLineEdit>

class QAction;
class QCalendarWidget;
class QFrame;

// A date field shown as "YYYY-MM-DD" with a drop-down calendar. Dates are kept as text in the tables and may
// be blank (a new member's dates), so the field can also hold no date: it then shows nothing.
//
// It is a single-line field like any other: the date is typed as the program shows it ("1985-08-15"), as
// digits alone ("19850815"), with "." or "/" between its parts, or pasted; it becomes "YYYY-MM-DD" when the
// field is left. Up, Down, Enter and Tab move between fields; only typing and the calendar change the date.
// A text that is no date (the 30th of February, a 13th month) is refused where the field is left by a key and
// where a screen is confirmed (checkFields), with a message, and stays for correction. F4 or Alt+Down drops
// the calendar down from the keyboard. A read-only field takes no change by any way in, the calendar
// included.
class TDateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);

    // "YYYY-MM-DD" for a date, "" for no date; a typed text that is no date is given back as typed (trimmed),
    // so that it never passes for a date.
    QString text() const;
    // Takes a date in any of the typed forms, or ""; anything that is not a date leaves the field blank.
    void setText(const QString& text);

    // The date held, or an invalid QDate when the field is blank or holds no date.
    QDate date() const;
    void setDate(const QDate& date);

    bool isEmpty() const;
    void setEmpty();
    // Blank, or a date.
    bool isAcceptable() const;

    // Shows the refusal and puts the focus back here with the text selected when the field holds a text that
    // is no date; true when the field may be left.
    bool acceptOrRefuse();
    // The same for every date field of a screen that the operator can reach, the first refused one taking
    // the focus: a screen calls it before it stores its fields.
    static bool checkFields(QWidget* screen);

    void showCalendar();
    QCalendarWidget* calendarWidget() const { return m_calendar; }

    // The message shown for a text that is no date.
    static QString refusal();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The date the field holds changed: set by the program, picked in the calendar, or typed and the field
    // left (or Enter pressed in it).
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commit();
    void calendarPicked(const QDate& date);

    QAction* m_calendarAction;
    QFrame* m_popup;
    QCalendarWidget* m_calendar;
    QDate m_committed;
};

// A date as the operator types or pastes it: "1985-08-15", "19850815", "1985.8.15", "1985/08/15",
// "1985. 8. 15.", "1985년 8월 15일". An invalid QDate for anything else, an impossible date included.
QDate ParseTypedDate(const QString& typed);

#pragma once

#include <QDateEdit>

// A date field shown as "YYYY-MM-DD" with a drop-down calendar. Dates are kept as text in the tables and may
// be blank (a new member's dates), so the field can also hold no date: it then shows nothing, and Delete or
// Backspace over the whole text blanks it. F4 or Alt+Down drops the calendar down from the keyboard.
class TDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);

    // "YYYY-MM-DD", or "" for no date.
    QString text() const;
    // Takes "YYYY-MM-DD" or ""; anything that is not a date leaves the field blank.
    void setText(const QString& text);

    bool isEmpty() const;
    void setEmpty();

    void showCalendar();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

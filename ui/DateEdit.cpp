#include "DateEdit.h"

#include "Clock.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionComboBox>

using namespace Qt::StringLiterals;

namespace {

// The blank date is the minimum, shown by the special value text; no real date of the program lies there.
const QDate kBlank(1899, 12, 31);
const QDate kLast(9999, 12, 31);

} // namespace

TDateEdit::TDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(u"yyyy-MM-dd"_s);
    setDateRange(kBlank, kLast);
    // A single space: an empty special text would switch the blank display off.
    setSpecialValueText(u" "_s);
    setCalendarPopup(true);
    calendarWidget()->installEventFilter(this);
    setEmpty();
}

QString TDateEdit::text() const
{
    return isEmpty() ? QString() : date().toString(u"yyyy-MM-dd"_s);
}

void TDateEdit::setText(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), u"yyyy-MM-dd"_s);
    if (d.isValid() && d > kBlank)
        setDate(d);
    else
        setEmpty();
}

bool TDateEdit::isEmpty() const
{
    return date() == kBlank;
}

void TDateEdit::setEmpty()
{
    setDate(kBlank);
}

void TDateEdit::showCalendar()
{
    // QDateEdit drops its calendar only for a press on its arrow; press there.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPointF arrow =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
}

void TDateEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_F4 && mods == Qt::NoModifier) || (key == Qt::Key_Down && mods == Qt::AltModifier)) {
        showCalendar();
        event->accept();
        return;
    }
    const bool erase = key == Qt::Key_Delete || key == Qt::Key_Backspace;
    if (erase && mods == Qt::NoModifier && !isEmpty() && lineEdit()->selectedText() == lineEdit()->text()) {
        setEmpty();
        event->accept();
        return;
    }
    // The blank display has no sections to type into: start from today's date with the year selected,
    // so that typing "20240715" gives 2024-07-15 as in any other date field. Over the whole text selected
    // (Ctrl+A, a triple click) a typed digit would be refused, the text not being a date after it: typing
    // starts at the year there too.
    const bool digit = event->text().size() == 1 && event->text().at(0).isDigit() && mods == Qt::NoModifier;
    if (digit && isEmpty()) {
        setDate(Clock::today());
        setSelectedSection(QDateTimeEdit::YearSection);
    } else if (digit && lineEdit()->selectedText() == lineEdit()->text()) {
        setSelectedSection(QDateTimeEdit::YearSection);
    }
    QDateEdit::keyPressEvent(event);
}

bool TDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    // A blank field's calendar would open on the blank sentinel's month; open it on this month instead.
    if (watched == calendarWidget() && event->type() == QEvent::Show && isEmpty()) {
        const QDate today = Clock::today();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(watched, event);
}

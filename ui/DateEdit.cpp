#include "DateEdit.h"

#include "Clock.h"
#include "Dialogs.h"
#include "InputMode.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kFormat = u"yyyy-MM-dd"_s;
// The dates the program keeps; anything before or after is a slip of the keys.
const QDate kFirst(1900, 1, 1);
const QDate kLast(9999, 12, 31);

QDate inRange(const QDate& d)
{
    return d.isValid() && d >= kFirst && d <= kLast ? d : QDate();
}

// The calendar button's face: the style's own drop-down arrow, as on a combo box.
QIcon arrowIcon(const QStyle* style, const QPalette& palette)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOption option;
    option.rect = pixmap.rect();
    option.palette = palette;
    option.state = QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter);
    return QIcon(pixmap);
}

} // namespace

QDate ParseTypedDate(const QString& typed)
{
    QString t = typed;
    // "1985년 8월 15일" reads as "1985-8-15"; blanks go ("1985. 8. 15.").
    t.replace(u'년', u'-').replace(u'월', u'-').remove(u'일');
    t.remove(QRegularExpression(u"\\s"_s));
    if (!t.isEmpty() && (t.back() == u'.' || t.back() == u'-' || t.back() == u'/'))
        t.chop(1);
    static const QRegularExpression digitsOnly(u"^(\\d{4})(\\d{2})(\\d{2})$"_s);
    static const QRegularExpression separated(u"^(\\d{4})[-./](\\d{1,2})[-./](\\d{1,2})$"_s);
    QRegularExpressionMatch m = digitsOnly.match(t);
    if (!m.hasMatch())
        m = separated.match(t);
    if (!m.hasMatch())
        return {};
    return inRange(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()));
}

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(20); // room for a pasted "1985년 08월 15일", not for a paragraph
    setKoreanInput(this, false);
    m_calendarAction = addAction(arrowIcon(style(), palette()), QLineEdit::TrailingPosition);
    m_calendarAction->setObjectName(u"calendarButton"_s);
    m_calendarAction->setToolTip(u"달력 (F4)"_s);
    connect(m_calendarAction, &QAction::triggered, this, &TDateEdit::showCalendar);

    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setFrameShape(QFrame::StyledPanel);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_calendar);
    m_popup->installEventFilter(this);
    connect(m_calendar, &QCalendarWidget::clicked, this, &TDateEdit::calendarPicked);
    connect(m_calendar, &QCalendarWidget::activated, this, &TDateEdit::calendarPicked);
}

QString TDateEdit::text() const
{
    const QString typed = QLineEdit::text().trimmed();
    if (typed.isEmpty())
        return {};
    const QDate d = ParseTypedDate(typed);
    return d.isValid() ? d.toString(kFormat) : typed;
}

void TDateEdit::setText(const QString& text)
{
    setDate(inRange(QDate::fromString(text.trimmed(), kFormat)));
}

QDate TDateEdit::date() const
{
    return ParseTypedDate(QLineEdit::text());
}

void TDateEdit::setDate(const QDate& date)
{
    const QDate d = inRange(date);
    QLineEdit::setText(d.isValid() ? d.toString(kFormat) : QString());
    commit();
}

bool TDateEdit::isEmpty() const
{
    return QLineEdit::text().trimmed().isEmpty();
}

void TDateEdit::setEmpty()
{
    setDate(QDate());
}

bool TDateEdit::isAcceptable() const
{
    return isEmpty() || date().isValid();
}

QString TDateEdit::refusal()
{
    return u"날짜를 정확히 입력하세요."_s;
}

bool TDateEdit::acceptOrRefuse()
{
    if (isAcceptable()) {
        commit();
        return true;
    }
    Dialogs::message(refusal());
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return false;
}

bool TDateEdit::checkFields(QWidget* screen)
{
    const QList<TDateEdit*> fields = screen->findChildren<TDateEdit*>();
    for (TDateEdit* f : fields) {
        if (f->isEnabled() && f->isVisibleTo(screen->window()) && !f->acceptOrRefuse())
            return false;
    }
    return true;
}

void TDateEdit::commit()
{
    if (!isAcceptable())
        return; // kept as typed for correction
    const QDate d = date();
    // The field shows the date as the program writes it, whichever way it was typed.
    const QString shown = d.isValid() ? d.toString(kFormat) : QString();
    if (QLineEdit::text() != shown)
        QLineEdit::setText(shown);
    if (d != m_committed) {
        m_committed = d;
        Q_EMIT dateChanged(d);
    }
}

void TDateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    const QDate d = date();
    if (d.isValid()) {
        m_calendar->setSelectedDate(d);
    } else {
        // A blank field's calendar opens on this month, with nothing chosen yet.
        const QDate today = Clock::today();
        m_calendar->setCurrentPage(today.year(), today.month());
    }
    m_popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect room = s->availableGeometry();
        if (at.y() + m_popup->height() > room.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - m_popup->width())));
    }
    m_popup->move(at);
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void TDateEdit::calendarPicked(const QDate& date)
{
    m_popup->hide();
    if (isReadOnly())
        return;
    setDate(date);
    setFocus(Qt::PopupFocusReason);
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
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !acceptOrRefuse()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TDateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A date typed in any of its forms shows as the program writes it once the field is left; a text that is
    // no date stays as typed and is refused when the screen is confirmed. A turn later: the focus also goes
    // while the screen is being destroyed, when nobody may hear of a change any more.
    if (event->reason() != Qt::PopupFocusReason)
        QTimer::singleShot(0, this, &TDateEdit::commit);
}

bool TDateEdit::focusNextPrevChild(bool next)
{
    // Tab leaves the field as Enter does: not with a text that is no date.
    if (!acceptOrRefuse())
        return true;
    return QLineEdit::focusNextPrevChild(next);
}

void TDateEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ReadOnlyChange)
        m_calendarAction->setEnabled(!isReadOnly());
    QLineEdit::changeEvent(event);
}

bool TDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popup && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_popup->hide();
        setFocus(Qt::PopupFocusReason);
        return true;
    }
    return QLineEdit::eventFilter(watched, event);
}

QSize TDateEdit::sizeHint() const
{
    // Room for a date and the calendar button rather than a line edit's usual seventeen characters.
    const QFontMetrics fm(font());
    QSize s = QLineEdit::sizeHint();
    s.setWidth(s.width() - fm.horizontalAdvance(u'x') * 17 + fm.horizontalAdvance(u"0000-00-00"_s) +
               fm.horizontalAdvance(u'0') * 2);
    return s;
}

QSize TDateEdit::minimumSizeHint() const
{
    return sizeHint();
}

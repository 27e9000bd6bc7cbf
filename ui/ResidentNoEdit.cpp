/*
 * A line edit for resident registration numbers that inserts the hyphen while typing, loads
 * numbers through ResidentSeal and checks the number as the field is left. edited and the
 * textChanged handler share m_length, the text length after the last change, to tell typing
 * forward from erasing. loadFrom sets m_unavailable, which makes the field read-only and makes
 * checkLeft skip the check.
 */
#include "ResidentNoEdit.h"

#include "Dialogs.h"
#include "ResidentSeal.h"

#include <QFocusEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

TResidentNoEdit::TResidentNoEdit(QWidget* parent) : QLineEdit(parent)
{
    // Fourteen characters: six, the hyphen, and up to seven more.
    setMaxLength(14);
    connect(this, &QLineEdit::textEdited, this, &TResidentNoEdit::edited);
    // A number loaded from the row counts as typed: going back over its hyphen does not add another.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!isModified())
            m_length = int(text.size());
    });
}

QString TResidentNoEdit::wrongCheckDigitQuestion()
{
    return u"주민등록번호가 올바르지 않습니다.\r\r이 번호를 그대로 둘까요?"_s;
}

void TResidentNoEdit::loadFrom(TDataSet& ds, const QString& field)
{
    const ResidentSeal::Shown shown = ResidentSeal::forInput(ds, field);
    m_unavailable = !shown.whole;
    setText(shown.text);
    setReadOnly(m_unavailable);
    setToolTip(m_unavailable ? u"주민번호 확인 불가\r\n"_s + shown.reason : QString());
}

ResidentCheck TResidentNoEdit::checkLeft()
{
    // A masked number cannot be checked, so a default ResidentCheck is answered.
    if (m_unavailable)
        return {};
    const ResidentCheck r = CheckResidentNo(text());
    if (!r.error.isEmpty()) {
        Dialogs::message(r.error);
    } else if (r.wrongCheckDigit && !Dialogs::confirm(Dialogs::Question{
                                        Dialogs::Kind::Warning, {}, wrongCheckDigitQuestion(), true})) {
        // Back once the focus has settled where the key was taking it.
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
    }
    return r;
}

void TResidentNoEdit::edited(const QString& text)
{
    const int previous = m_length;
    m_length = int(text.size());
    // The hyphen is added only when the text grows to six from fewer. Erasing the hyphen from
    // "123456-" gives six characters after seven, so no hyphen comes back.
    if (text.size() == 6 && previous < 6) {
        setText(text + u'-');
        setCursorPosition(7);
        m_length = 7;
    }
}

void TResidentNoEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    // A field that is hidden, as when its screen closes, does not emit left.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible())
        Q_EMIT left();
}

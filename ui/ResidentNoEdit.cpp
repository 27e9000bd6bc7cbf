#include "ResidentNoEdit.h"

#include <QFocusEvent>

TResidentNoEdit::TResidentNoEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(14);
    connect(this, &QLineEdit::textEdited, this, &TResidentNoEdit::edited);
    // A number loaded from the row counts as typed: going back over its hyphen does not add another.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!isModified())
            m_length = int(text.size());
    });
}

void TResidentNoEdit::edited(const QString& text)
{
    const int previous = m_length;
    m_length = int(text.size());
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
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible())
        Q_EMIT left();
}

#include "AmountEdit.h"

#include "DisplayFormat.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace {

QString plainText(const QString& text)
{
    QString plain = text;
    plain.remove(u',');
    return plain;
}

} // namespace

TAmountEdit::TAmountEdit(QWidget* parent) : QLineEdit(parent)
{
    // Fifteen digits keep every amount exact in the 8-byte real it is stored in.
    setValidator(new QRegularExpressionValidator(QRegularExpression(u"-?[0-9]{0,15}"_s), this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

double TAmountEdit::value() const
{
    return ParseAmount(text());
}

void TAmountEdit::setValue(double value)
{
    const QString shown = FormatAmount(value);
    setText(hasFocus() ? plainText(shown) : shown);
}

void TAmountEdit::focusInEvent(QFocusEvent* event)
{
    // Before the base class, so that tabbing in still selects the whole amount.
    setText(plainText(text()));
    QLineEdit::focusInEvent(event);
}

void TAmountEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A popup (a completer, a context menu) takes the focus only for a moment: keep the typing form.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    const QString plain = text().trimmed();
    if (plain.isEmpty() || plain == u"-"_s)
        setText({});
    else
        setText(FormatAmount(ParseAmount(plain)));
}

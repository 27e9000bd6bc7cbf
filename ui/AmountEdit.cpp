#include "AmountEdit.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// replace by FormatAmount
QString formatAmount(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e18)
        return QString::number(value, 'f', 0);
    const long long won = std::llround(value);
    QString digits = QString::number(won < 0 ? -won : won);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return won < 0 ? u"-"_s + digits : digits;
}

// replace by ParseAmount
double parseAmount(const QString& text)
{
    QString plain = text;
    plain.remove(u',');
    bool ok = false;
    const double value = plain.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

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
    return parseAmount(text());
}

void TAmountEdit::setValue(double value)
{
    const QString shown = formatAmount(value);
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
        setText(formatAmount(parseAmount(plain)));
}

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Message texts: their length in CP949 bytes, the cut at the limit, and the placeholders a bulk message
// is personalised with.
namespace SmsText {

constexpr int MaxBytes = 80;       // one text message
constexpr int LongMaxBytes = 2000; // one long message, where the service sends them

inline const QString NamePlaceholder = QStringLiteral("{{성명}}");
inline const QString BirthdayPlaceholder = QStringLiteral("{{생일}}");
inline const QString ExpiryPlaceholder = QStringLiteral("{{만료}}");

// What the message box shows after each change: "12/80", and for a long message "95/2000".
QString counterText(const QString& text, int serviceMaxBytes);
// The limit a message is held to: 80 bytes, or the service's own limit once the text is longer than 80
// and the service sends long messages.
int limitFor(const QString& text, int serviceMaxBytes);

// Every placeholder replaced with the recipient's values (exact, all occurrences, left to right).
QString personalise(const QString& text, const QString& name, const QString& birthday, const QString& expiry);

// A date "YYYY-MM-DD" as "mm월dd일"; empty when it is no valid date.
QString monthDayText(const QString& date);

// A value from outside (a member's name) made fit for a message and the library: control characters
// (line breaks, tabs, zeros) dropped and surrounding blanks trimmed.
QString clean(const QString& text);

} // namespace SmsText

namespace SmsText {
// The special characters of the bulk and single message screens, row by row; the first three cells of the
// first row stand for the placeholders and the fourth ("예약") adds nothing.
const QList<QStringList>& palette();
// What a click on a palette cell appends to the message.
QString paletteInsert(int row, int column);
} // namespace SmsText

#pragma once

class QLineEdit;
class QString;

// A field that shows what the screen is about (a member, a locker) and is not for typing: read-only and
// passed over by the keys.
QLineEdit* ReadOnlyField(const QString& text, const QString& objectName);
// The same for a field built by the screen (an amount field, say).
QLineEdit* MakeReadOnly(QLineEdit* field, const QString& objectName);

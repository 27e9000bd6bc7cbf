#pragma once

#include <QString>

// Numbers shown the way the grids and edit boxes define them, with patterns such as ",0.;-,0.":
// "0" a digit always shown, "#" a digit shown when significant, "," thousands separators, "." the decimal
// point (shown only when decimals follow), ";" separating the positive, negative and zero sections, quoted
// or other characters before and after the digits shown as they are. Rounding is half away from zero.
QString FormatFloat(const QString& format, double value);

// Money as the amount fields show it: whole won with thousands separators and a leading minus.
QString FormatAmount(double value);

// The number in an amount field's text, its "," and blanks dropped; 0 for an empty text, and 0 with *ok false
// for one that is not a number.
double ParseAmount(const QString& text, bool* ok = nullptr);

// A resident registration number as every screen but the input screens shows it: the birth date and the
// sex digit, the rest starred ("800315-1234567" and "8003151234567" as "800315-1******"). A text that is
// not such a number keeps its first eight characters and stars the rest.
QString MaskResidentNumber(const QString& number);

#pragma once

#include <QString>

#include <optional>

class TDm;

// Member numbers the program allocates or reads typed: decimal with leading zeros to the width the card
// reader takes from a card (`Setup.ReadEnd`), so that typed, read and allocated numbers agree.
namespace MemberNumber {

// The zero-padding width for a ReadEnd value: none below 1 or above 25, and never wider than the 20
// characters a member number holds (a wider number would be cut short when stored).
int width(int readEnd);
// Setup.ReadEnd of the settings row; 0 when there is none.
int readEnd(TDm& dm);

QString format(qint64 number, int readEnd);

// A number typed by the operator: a whole non-negative number written to the width; nullopt otherwise.
std::optional<QString> fromTyped(const QString& text, int readEnd);

struct Next
{
    QString number; // the next free number, formatted
    QString error;  // the conversion error when the highest number is not a whole number
    bool ok() const { return error.isEmpty(); }
};

// The number after the highest one in member number order (1 for an empty register). The member table is
// left ordered by member number on its last row. Numbers of different widths do not sort as numbers, so
// a number already in use is skipped rather than handed out twice.
Next next(TDm& dm);

// Whether any member has this number (case ignored, as everywhere).
bool inUse(TDm& dm, const QString& number);

} // namespace MemberNumber

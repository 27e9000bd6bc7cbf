#pragma once

#include <QString>

class TTable;

// The small sale catalogues (goods, ticket kinds) number their rows with four-digit codes.
namespace SaleCatalogue {

struct Next
{
    QString code;  // "0001" ...
    QString error; // the conversion error when the highest code is not a whole number
};

// The highest code (the last row in the order of `codeIndex`) plus one, four digits; "0001" for an empty
// catalogue. The table is left in that order.
Next nextCode(TTable& table, const QString& codeIndex, const QString& codeField);

// "추가": appends a row with the next code and price 0. False with the conversion error shown when the
// highest code is no number.
bool appendNew(TTable& table, const QString& codeIndex, const QString& codeField);

} // namespace SaleCatalogue

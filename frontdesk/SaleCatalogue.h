#pragma once

#include "CatalogCode.h"

class TTable;

// The small sale catalogues (goods, ticket kinds) number their rows with four-digit codes.
namespace SaleCatalogue {

// The highest code plus one, four digits; "0001" for an empty catalogue. The table is left in code order.
CatalogCode::Next nextCode(TTable& table, const QString& codeField);

// "추가": appends a row with the next code and price 0. False with the conversion error shown when the
// highest code is no number.
bool appendNew(TTable& table, const QString& codeField);

} // namespace SaleCatalogue

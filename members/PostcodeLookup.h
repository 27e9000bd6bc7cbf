#pragma once

#include <QString>

class TQuery;

// The postcode lookup of the member input: a place name typed into a postcode field is looked for in the
// `Zipcode` table; the chosen row fills the postcode and the address lines.
namespace PostcodeLookup {

// A postcode field's text names a place to look for (it is neither empty nor a postcode typed by hand).
bool isPlaceName(const QString& text);

// Opens `query` on every postcode row whose Dong contains the place name (bound, taken literally), with the
// captions of the choice list.
void open(TQuery& query, const QString& place);

// Address line 1 of a chosen row: province, district, town, village and island joined by single blanks,
// empty parts keeping their blanks.
QString addressLine(const QString& sido, const QString& gugun, const QString& dong, const QString& ri,
                    const QString& iland);

inline const QString NoRows = QStringLiteral("자료가 없습니다.");

} // namespace PostcodeLookup

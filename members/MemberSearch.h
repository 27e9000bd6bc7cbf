#pragma once

#include <QString>

#include <optional>

class TDm;
class TQuery;

// The member search: by home telephone, mobile number or name as a substring, or by member number.
namespace MemberSearch {

enum Condition { HomePhone = 0, Mobile = 1, Name = 2, Number = 3 };

// The text searched for: trimmed and without single quotes.
QString cleaned(const QString& text);
// A LIKE pattern finding `text` anywhere, its own "%", "_" and "\" taken literally (escape "\").
QString containsPattern(const QString& text);

// Opens `query` on the Gono, Name, Tel1 and HandPhone of every member whose field of the condition
// (HomePhone, Mobile or Name) contains the text, in member number order, with the grid's captions.
void openContaining(TQuery& query, Condition condition, const QString& text);

// The last condition chosen, kept in Drivana.ini [GoFind] "0"; HomePhone when missing or out of range.
Condition savedCondition();
void saveCondition(Condition condition);

inline const QString WrongNumber = QStringLiteral("고객번호를 잘못 입력하였습니다.");
inline const QString NoSuchNumber = QStringLiteral("행당고객번호가 없습니다.");

} // namespace MemberSearch

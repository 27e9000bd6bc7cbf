#pragma once

#include <QString>

class TQuery;

// Members whose name contains a part typed by the operator. The part reaches the statement only as a
// bound LIKE pattern, with the pattern's own wildcards escaped, so "%" or "_" in it match themselves.
namespace MemberNameSearch {

QString likePattern(const QString& part);

// Opens `query` on Gono, Name, Tel1 and HandPhone of the matching members, in member number order.
void open(TQuery& query, const QString& part);

} // namespace MemberNameSearch

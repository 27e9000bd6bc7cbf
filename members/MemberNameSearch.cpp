/*
 * Builds a "contains" pattern for a member name and opens a query with it. '!' is the LIKE escape
 * character, so the operator's '!', '%' and '_' match literally.
 */
#include "MemberNameSearch.h"

#include "Query.h"

using namespace Qt::StringLiterals;

QString MemberNameSearch::likePattern(const QString& part)
{
    QString escaped;
    escaped.reserve(part.size() + 2);
    for (const QChar c : part) {
        // For example, "a_b" becomes "%a!_b%".
        if (c == u'!' || c == u'%' || c == u'_')
            escaped += u'!';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

void MemberNameSearch::open(TQuery& query, const QString& part)
{
    query.setSql(u"SELECT Gono, Name, Tel1, HandPhone FROM GoMast WHERE Name LIKE :pattern ESCAPE \"!\" "
                 u"ORDER BY Gono"_s);
    query.setParam(u"pattern"_s, likePattern(part));
    query.open();
}

/*
 * Opens the postcode choice list and builds address lines; the place name reaches the query as a
 * bound LIKE pattern from the member search, whose escape character "\" the SQL names, so its "%"
 * and "_" match literally.
 */
#include "PostcodeLookup.h"

#include "MemberSearch.h"
#include "Query.h"

#include <QStringList>

using namespace Qt::StringLiterals;

bool PostcodeLookup::isPlaceName(const QString& text)
{
    // Only the first character decides: "12abc" counts as a postcode typed by hand, "a12" as a
    // place name.
    return !text.isEmpty() && !text.at(0).isDigit();
}

void PostcodeLookup::open(TQuery& query, const QString& place)
{
    query.close();
    query.setSql(u"SELECT Zipcode, Sido, Gugun, Dong, Ri, iland, Bunji, abulk FROM Zipcode "
                 u"WHERE Dong LIKE :Place ESCAPE \"\\\" ORDER BY Zipcode"_s);
    query.setParam(u"Place"_s, MemberSearch::containsPattern(place));
    query.open();
    const QStringList captions{u"우편번호"_s, u"시도"_s, u"시군구"_s, u"읍면동"_s,
                               u"리"_s,       u"도서"_s, u"번지"_s,   u"대량발송처"_s};
    // Captions go by position and stop at the shorter of the two counts, so a query with fewer
    // columns simply gets fewer captions.
    for (int i = 0; i < captions.size() && i < query.fieldCount(); ++i)
        query.setFieldCaption(query.fieldDef(i).name, captions[i]);
}

QString PostcodeLookup::addressLine(const QString& sido, const QString& gugun, const QString& dong,
                                    const QString& ri, const QString& iland)
{
    return QStringList{sido, gugun, dong, ri, iland}.join(u' ');
}

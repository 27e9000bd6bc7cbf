#include "ForgottenCard.h"

#include "Dm.h"
#include "MemberKinds.h"
#include "PreparedRead.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The same expression in the index and in the search, so the search reads the index. It holds no string
// constant: the query component binds those as parameters, and an expression with a parameter matches no
// index. char(45) is "-", char(32) a blank, char() the empty text. The server spells them chr(45), chr(32)
// and '' and takes the last four with right(); its substr() with a negative start is not the end.
QString lastFourOf(TDatabase& db)
{
    return db.isServer() ? u"right(replace(replace(HandPhone, chr(45), ''), chr(32), ''), 4)"_s
                         : u"substr(replace(replace(HandPhone, char(45), char()), char(32), char()), -4)"_s;
}

QString validityOf(const QString& kind, const QString& start, const QString& end, double left)
{
    if (kind == MemberKinds::Period)
        return start.trimmed() + u" ~ "_s + end.trimmed();
    if (kind == MemberKinds::Coupon)
        return u"잔여 "_s + QString::number(left, 'f', left == std::floor(left) ? 0 : 2) + u"회"_s;
    return kind;
}

} // namespace

bool ForgottenCard::isLastFour(const QString& text)
{
    return text.size() == 4 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void ForgottenCard::ensureIndex(TDatabase& db)
{
    // The server wants an expression of an index in parentheses of its own.
    const QString expression = db.isServer() ? u'(' + lastFourOf(db) + u')' : lastFourOf(db);
    db.exec(u"CREATE INDEX IF NOT EXISTS GoMast_IHandPhone4 ON GoMast ("_s + expression + u')');
}

QList<ForgottenCard::Match> ForgottenCard::find(TDm& dm, const QString& lastFour)
{
    // A restored data folder may lack the index; the read stays prepared for the desk's next search.
    ensureIndex(dm.Database);
    TPreparedRead& read = TPreparedRead::of(
        dm.Database,
        u"SELECT Gono, Name, HandPhone, Gubun, StartDate, EndDate, Jancount FROM GoMast WHERE "_s +
            lastFourOf(dm.Database) + u" = ? ORDER BY Name, Gono"_s);
    QList<Match> found;
    read.each({lastFour}, [&found](const QVariantList& row) {
        found.append(
            {row[0].toString(), row[1].toString(), row[2].toString(),
             validityOf(row[3].toString(), row[4].toString(), row[5].toString(), row[6].toDouble())});
    });
    return found;
}

bool ForgottenCard::go(TDm& dm, const QString& gono)
{
    dm.DbGomast->setIndexName(u"IGono"_s);
    return dm.DbGomast->findKey({gono});
}

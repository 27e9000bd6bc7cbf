#include "DeskCounts.h"

#include "DisplayFormat.h"
#include "Dm.h"
#include "Helpers.h"
#include "MemberKinds.h"

using namespace Qt::StringLiterals;

namespace {

int countOf(TDm& dm, const QString& sql, const QList<std::pair<QString, QVariant>>& params)
{
    TQuery q(dm.Database);
    q.setSql(sql);
    for (const auto& [name, value] : params)
        q.setParam(name, value);
    q.open();
    const int n = q.isEmpty() ? 0 : q.field(0).asInteger();
    q.close();
    return n;
}

QString withCount(const QString& caption, const std::optional<int>& n)
{
    return n ? caption + FormatFloat(u"###,0"_s, *n) : caption;
}

} // namespace

DeskCounts DeskCounts::compute(TDm& dm, bool withPeriodAndCoupon)
{
    DeskCounts c;
    c.total = dm.DbGomast->active() ? dm.DbGomast->recordCount() : 0;
    if (!withPeriodAndCoupon)
        return c;
    const QString today = TodayText();
    c.period =
        countOf(dm,
                u"SELECT Count(*) AS CNT FROM GoMast WHERE StartDate <= :sToday AND EndDate >= :eToday "
                u"AND Gubun = :gubun"_s,
                {{u"sToday"_s, today}, {u"eToday"_s, today}, {u"gubun"_s, MemberKinds::Period}});
    c.coupon = countOf(dm, u"SELECT Count(*) AS CNT FROM GoMast WHERE Jancount > 0 AND Gubun = :gubun"_s,
                       {{u"gubun"_s, MemberKinds::Coupon}});
    return c;
}

QString DeskCounts::totalText() const
{
    return withCount(u"총 고객수 : "_s, total);
}

QString DeskCounts::periodText() const
{
    return withCount(u"기간 인원 : "_s, period);
}

QString DeskCounts::couponText() const
{
    return withCount(u"쿠폰 인원 : "_s, coupon);
}

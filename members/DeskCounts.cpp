/*
 * Builds the desk's member counts. The total comes from the open member table; the period and
 * coupon counts come from one aggregate query when asked for. Each count is then formatted after
 * its caption.
 */
#include "DeskCounts.h"

#include "DisplayFormat.h"
#include "Dm.h"
#include "Helpers.h"
#include "MemberKinds.h"

using namespace Qt::StringLiterals;

namespace {

QString withCount(const QString& caption, const std::optional<int>& n)
{
    // An unset count gives the bare caption; a set one is appended with thousands separators.
    return n ? caption + FormatFloat(u"###,0"_s, *n) : caption;
}

} // namespace

DeskCounts DeskCounts::compute(TDm& dm, bool withPeriodAndCoupon)
{
    DeskCounts c;
    // An inactive table counts as zero rather than being asked for a record count.
    c.total = dm.DbGomast->active() ? dm.DbGomast->recordCount() : 0;
    if (!withPeriodAndCoupon)
        return c;
    // One pass over the members serves both counts: no index covers kind with dates or uses.
    TQuery q(dm.Database);
    q.setSql(
        u"SELECT Sum(CASE WHEN Gubun = :period AND StartDate <= :sToday AND EndDate >= :eToday THEN 1 "
        u"ELSE 0 END) AS PCNT, Sum(CASE WHEN Gubun = :coupon AND Jancount > 0 THEN 1 ELSE 0 END) AS CCNT "
        u"FROM GoMast"_s);
    // Today's text is bound to both bounds, so a period member counts when it started on or before
    // today and ends on or after today.
    const QString today = TodayText();
    q.setParam(u"period"_s, MemberKinds::Period);
    q.setParam(u"sToday"_s, today);
    q.setParam(u"eToday"_s, today);
    q.setParam(u"coupon"_s, MemberKinds::Coupon);
    q.open();
    // Falls back to 0 when the query returns no row.
    c.period = q.isEmpty() ? 0 : q.field(0).asInteger();
    c.coupon = q.isEmpty() ? 0 : q.field(1).asInteger();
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

/*
 * Picks a member row's colour by kind: General is always blue, Period depends on today lying
 * within its dates, Coupon on uses left, and any other kind is normal.
 */
#include "MemberRowColour.h"

#include "MemberKinds.h"

MemberRowColour memberRowColour(const QString& gubun, const QString& startDate, const QString& endDate,
                                double jancount, const QString& today)
{
    if (gubun == MemberKinds::General)
        return MemberRowColour::Blue;
    if (gubun == MemberKinds::Period)
        return startDate <= today && endDate >= today ? MemberRowColour::Normal : MemberRowColour::Red;
    if (gubun == MemberKinds::Coupon)
        return jancount > 0 ? MemberRowColour::Normal : MemberRowColour::Red;
    return MemberRowColour::Normal;
}

#pragma once

#include <QString>

#include <optional>

class TDm;

// The three member counts of the desk's command bar. The period and coupon counts read the whole member
// table, so the operator may switch them off; then they stay empty.
struct DeskCounts
{
    int total = 0;
    std::optional<int> period; // period members valid today
    std::optional<int> coupon; // coupon members with uses left

    static DeskCounts compute(TDm& dm, bool withPeriodAndCoupon);

    QString totalText() const;  // "총 고객수 : 1,234"
    QString periodText() const; // "기간 인원 : 12", or just the caption when not counted
    QString couponText() const; // "쿠폰 인원 : 3", likewise
};

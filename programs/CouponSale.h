#pragma once

#include "Clock.h"

#include <QDateTime>
#include <QString>

class TDm;

// Selling a coupon member a number of uses. The sale row (`Inout3`, the member's detail) and the member's
// `OutPay`, `Outcount`, `Jancount` and `Status` are stored in one transaction: together or not at all.
namespace CouponSale {

// A new sale of the current member appended to `Inout3` (amount 0, uses 0, cash), in insert state.
void appendNew(TDm& dm);

struct Input
{
    QString gDate; // stored as typed; the week day letter follows when it is a date
    QString sangPumName;
    QString outPay; // amount as typed, thousands separators allowed
    QString cnt;    // uses as typed: a whole number
    QString payGubun;
};

// Checks the amount and the uses, then stores the sale and the member. Returns the message to show, empty
// when both were stored; otherwise nothing is stored and the sale row keeps its edit state.
QString confirm(TDm& dm, const Input& input, const QDateTime& now = Clock::now());

} // namespace CouponSale

#pragma once

#include <QString>

class TDm;

// A payment of what the current member owes: one Inout row "입금" that lowers the member's debt.
namespace Payment {

// Appends the payment row of the current member (cash, nothing paid yet). False when there is no member.
bool begin(TDm& dm);

struct Entry
{
    QString date;    // "YYYY-MM-DD"
    QString content; // "내용"
    QString amount;
    QString payKind; // "현금" or "신용카드"
};

// "적용": the row and the member's MiPay and LastDate in one transaction. Returns a message for the operator
// when the entry is refused (the row stays open); throws EngineError when the writes fail, leaving
// everything as it was and the row dropped.
QString apply(TDm& dm, const Entry& entry);
void cancel(TDm& dm);

} // namespace Payment

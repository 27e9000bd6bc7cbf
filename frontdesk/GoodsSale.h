#pragma once

#include <QString>

class TDm;

// A goods sale to the current member: one Inout row "매출" that adds to the member's sales and debt.
namespace GoodsSale {

// Appends the sale row of the current member (quantity 1). False when there is no member.
bool begin(TDm& dm);

// Enter on a goods row: the sale row takes the goods, its price as unit price, total and amount paid.
// False when the catalogue is empty.
bool chooseGoods(TDm& dm);

// The screen's fields as typed; amounts may carry thousands separators.
struct Entry
{
    QString date; // "YYYY-MM-DD"
    QString name;
    QString price;
    QString quantity;
    QString total;
    QString paid;
    QString owing;
    QString payKind; // "현금" or "신용카드"
};

// Leaving the quantity: total = price x quantity, and it is all paid. Leaving the paid amount: the rest is
// owed. Each gives the conversion error of the first field that is no number.
struct Amounts
{
    double total = 0;
    double paid = 0;
    double owing = 0;
    QString error;
};
Amounts leaveQuantity(const QString& price, const QString& quantity);
Amounts leavePaid(const QString& total, const QString& paid);

// "적용": the row and the member's OutPay and MiPay in one transaction. Returns a message for the operator
// when the entry is refused (the row stays open); throws EngineError when the writes fail, leaving
// everything as it was and the row dropped.
QString apply(TDm& dm, const Entry& entry);
void cancel(TDm& dm);

} // namespace GoodsSale

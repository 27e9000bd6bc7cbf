/*
 * Fills and posts one "매출" row of the Inout table for the current member. begin appends the row,
 * chooseGoods copies a catalogue item into it, and the two leave helpers recompute amounts as the
 * operator tabs through the fields. apply then writes the row and adds its amounts to the member
 * in one transaction. cancel drops the open row.
 */
#include "GoodsSale.h"

#include "Helpers.h"
#include "SalePosting.h"

using namespace Qt::StringLiterals;
using SalePosting::addTo;
using SalePosting::amount;

bool GoodsSale::begin(TDm& dm)
{
    TTable& sales = *dm.DbInout;
    // The row is appended through the shared sale posting, which gives false when there is no
    // current member.
    if (!SalePosting::appendForMember(dm, sales))
        return false;
    sales.field(u"Gjong"_s).setAsString(u"매출"_s);
    sales.field(u"su"_s).setAsFloat(1);
    return true;
}

bool GoodsSale::chooseGoods(TDm& dm)
{
    TTable& goods = *dm.DbSangMast;
    if (goods.isEmpty() || goods.recNo() < 0)
        return false;
    const double pay = goods.field(u"Pay"_s).asFloat();
    TTable& sales = *dm.DbInout;
    sales.field(u"SangCode"_s).setAsString(goods.field(u"SangCode"_s).asString());
    sales.field(u"SangPumName"_s).setAsString(goods.field(u"SangPumName"_s).asString());
    // The item's price fills the unit price, the total and the paid amount, so a single item is
    // fully paid in cash by default.
    for (const QString& f : {u"Danga"_s, u"OutPay"_s, u"InPay"_s})
        sales.field(f).setAsFloat(pay);
    sales.field(u"su"_s).setAsFloat(1);
    sales.field(u"MiPay"_s).setAsFloat(0);
    sales.field(u"Point"_s).setAsFloat(0);
    sales.field(u"PayGubun"_s).setAsString(u"현금"_s);
    return true;
}

GoodsSale::Amounts GoodsSale::leaveQuantity(const QString& price, const QString& quantity)
{
    Amounts out;
    const double p = amount(price, &out.error);
    const double q = amount(quantity, &out.error);
    out.total = p * q;
    // The whole total counts as paid and nothing is owed: 3,000 times 2 gives 6,000 paid.
    out.paid = out.total;
    return out;
}

GoodsSale::Amounts GoodsSale::leavePaid(const QString& total, const QString& paid)
{
    Amounts out;
    out.total = amount(total, &out.error);
    out.paid = amount(paid, &out.error);
    // A total of 6,000 with 4,000 paid leaves 2,000 owed. A negative result means overpayment and
    // is kept as it is.
    out.owing = out.total - out.paid;
    return out;
}

QString GoodsSale::apply(TDm& dm, const Entry& entry)
{
    QString error;
    const double price = amount(entry.price, &error);
    const double quantity = amount(entry.quantity, &error);
    const double total = amount(entry.total, &error);
    const double paid = amount(entry.paid, &error);
    const double owing = amount(entry.owing, &error);
    // All five amounts are parsed before checking, so any field that is no number refuses the
    // whole entry with nothing written.
    if (!error.isEmpty())
        return error;
    const QDate date = DateFromText(entry.date);
    if (!date.isValid())
        return u"매출일을 입력하세요."_s;
    TTable& sales = *dm.DbInout;
    TTable& members = *dm.DbGomast;
    // The sale row and the member row are posted together, or neither is.
    SalePosting::together(dm, {&sales, &members}, [&] {
        sales.field(u"Gjong"_s).setAsString(u"매출"_s);
        sales.field(u"GDate"_s).setAsString(DateText(date));
        // The month is the first seven characters of the date text.
        sales.field(u"GMonth"_s).setAsString(DateText(date).left(7));
        sales.field(u"GWeek"_s).setAsString(WeekdayLetter(date));
        // The time is the clock time at apply, not a typed value.
        sales.field(u"GTime"_s).setAsString(TimeText());
        sales.field(u"SangPumName"_s).setAsString(entry.name);
        sales.field(u"Danga"_s).setAsFloat(price);
        sales.field(u"su"_s).setAsFloat(quantity);
        sales.field(u"OutPay"_s).setAsFloat(total);
        sales.field(u"InPay"_s).setAsFloat(paid);
        sales.field(u"MiPay"_s).setAsFloat(owing);
        sales.field(u"Point"_s).setAsFloat(0);
        sales.field(u"PayGubun"_s).setAsString(entry.payKind);
        sales.post();
        members.edit();
        // The member's OutPay and MiPay grow by this sale's total and amount owed.
        addTo(members, u"OutPay"_s, total);
        addTo(members, u"MiPay"_s, owing);
        members.post();
    });
    return {};
}

void GoodsSale::cancel(TDm& dm)
{
    dm.DbInout->cancel();
}

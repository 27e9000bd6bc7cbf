/*
 * Books a payment of what the current member owes. begin appends a cash row with nothing paid yet,
 * and apply checks the typed amount and date, then writes that row and lowers the member's MiPay
 * in one transaction. cancel drops the row while it is still pending. apply fills the row that
 * begin left open in DbInout, so begin must come first.
 */
#include "Payment.h"

#include "Helpers.h"
#include "SalePosting.h"

using namespace Qt::StringLiterals;

bool Payment::begin(TDm& dm)
{
    TTable& rows = *dm.DbInout;
    if (!SalePosting::appendForMember(dm, rows))
        return false;
    rows.field(u"PayGubun"_s).setAsString(u"현금"_s);
    rows.field(u"InPay"_s).setAsFloat(0);
    return true;
}

QString Payment::apply(TDm& dm, const Entry& entry)
{
    QString error;
    // The error starts empty, so amount sets it only when the text is no number; returning here
    // leaves the row open for another try.
    const double paid = SalePosting::amount(entry.amount, &error);
    if (!error.isEmpty())
        return error;
    const QDate date = DateFromText(entry.date);
    if (!date.isValid())
        return u"입금일을 입력하세요."_s;
    TTable& rows = *dm.DbInout;
    TTable& members = *dm.DbGomast;
    // Both tables are named so that a failed write cancels their edits and a retried transaction
    // puts their pending rows back.
    SalePosting::together(dm, {&rows, &members}, [&] {
        rows.field(u"Gjong"_s).setAsString(u"입금"_s);
        rows.field(u"GDate"_s).setAsString(DateText(date));
        rows.field(u"GWeek"_s).setAsString(WeekdayLetter(date));
        rows.field(u"GTime"_s).setAsString(TimeText());
        rows.field(u"SangPumName"_s).setAsString(entry.content);
        rows.field(u"InPay"_s).setAsFloat(paid);
        rows.field(u"PayGubun"_s).setAsString(entry.payKind);
        for (const QString& f : {u"Danga"_s, u"su"_s, u"OutPay"_s, u"MiPay"_s, u"Point"_s})
            rows.field(f).setAsFloat(0);
        rows.post();
        members.edit();
        // The debt drops by what was paid: with MiPay 30000 and 10000 paid, the member then owes
        // 20000.
        SalePosting::addTo(members, u"MiPay"_s, -paid);
        members.field(u"LastDate"_s).setAsString(TodayText());
        members.post();
    });
    return {};
}

void Payment::cancel(TDm& dm)
{
    dm.DbInout->cancel();
}

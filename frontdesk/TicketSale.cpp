/*
 * Records the sale of an admission ticket in DbInout2. begin appends a sale row for the ticket
 * kind currently selected in DbTicket. It stamps the row with today's date, month, weekday and
 * time, and a count of 1. post checks the persons text, writes the name, price, count and total,
 * then posts the row. cancel drops the row. printsReceipt reads the printer name from the first
 * setup row.
 */
#include "TicketSale.h"

#include "Clock.h"
#include "Dm.h"
#include "Helpers.h"

using namespace Qt::StringLiterals;

bool TicketSale::begin(TDm& dm)
{
    TTable& kinds = *dm.DbTicket;
    // With no ticket kinds, or no current one, nothing is appended and the caller gets false.
    if (kinds.isEmpty() || kinds.recNo() < 0)
        return false;
    const QString code = kinds.field(u"ProgramCode"_s).asString();
    const QString name = kinds.field(u"ProgramName"_s).asString();
    const double pay = kinds.field(u"Pay"_s).asFloat();
    TTable& sales = *dm.DbInout2;
    sales.append();
    sales.field(u"GDate"_s).setAsString(TodayText());
    sales.field(u"GMonth"_s).setAsString(MonthText());
    sales.field(u"GWeek"_s).setAsString(WeekdayLetter(Clock::today()));
    sales.field(u"GTime"_s).setAsString(TimeText());
    sales.field(u"SangCode"_s).setAsString(code);
    sales.field(u"SangPumName"_s).setAsString(name);
    sales.field(u"Danga"_s).setAsFloat(pay);
    // With a count of 1, OutPay starts at the unit price.
    sales.field(u"OutPay"_s).setAsFloat(pay);
    sales.field(u"su"_s).setAsFloat(1);
    return true;
}

TicketSale::Persons TicketSale::leavePersons(const QString& personsText, double price)
{
    Persons out;
    const QString text = personsText.trimmed();
    // Blank text skips both checks and keeps the default count of Persons.
    if (!text.isEmpty()) {
        bool ok = false;
        // " 3 " trims to 3; "abc" fails conversion; "0" or "-2" fails the check below.
        out.persons = text.toInt(&ok);
        if (!ok) {
            out.error = ConversionErrorText(personsText);
            return out;
        }
        if (out.persons < 1) {
            out.error = PersonsText;
            return out;
        }
    }
    // For example, 3 persons at 5,000 give 15,000.
    out.total = out.persons * price;
    return out;
}

QString TicketSale::post(TDm& dm, const Entry& entry)
{
    const Persons p = leavePersons(entry.persons, entry.price);
    // On an error nothing is written, and the appended row is left in edit for the caller.
    if (!p.error.isEmpty())
        return p.error;
    TTable& sales = *dm.DbInout2;
    sales.field(u"SangPumName"_s).setAsString(entry.name);
    sales.field(u"Danga"_s).setAsFloat(entry.price);
    sales.field(u"su"_s).setAsFloat(p.persons);
    sales.field(u"OutPay"_s).setAsFloat(entry.total);
    sales.post();
    return {};
}

void TicketSale::cancel(TDm& dm)
{
    dm.DbInout2->cancel();
}

bool TicketSale::printsReceipt(TDm& dm)
{
    TTable& setup = *dm.DbSetUp;
    if (setup.isEmpty())
        return false;
    // Only the first setup row is read.
    setup.first();
    // Receipts print only when the trimmed name is exactly "SRP-350".
    return setup.field(u"Printer"_s).asString().trimmed() == u"SRP-350"_s;
}

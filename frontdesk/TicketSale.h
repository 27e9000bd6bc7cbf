#pragma once

#include <QDateTime>
#include <QString>

class TDm;

// Selling daily admission tickets: one Inout2 row per sale, belonging to no member.
namespace TicketSale {

// Appends the sale row of the current ticket kind (today, now, one person at its price). False when the
// catalogue is empty: nothing is appended.
bool begin(TDm& dm);

// Leaving the persons field: an empty field means one person; the total is persons x price.
struct Persons
{
    int persons = 1;
    double total = 0;
    QString error; // the conversion error when the text is not a whole number, PersonsText below 1
};
inline const QString PersonsText = QStringLiteral("인원수를 1명 이상 입력하세요.");
Persons leavePersons(const QString& personsText, double price);

// What the confirmation screen shows and the operator may change.
struct Entry
{
    QString name;
    double price = 0;
    QString persons;
    double total = 0;
};

// "적용": stores the entry in the open row and posts it. The error of the persons field when it is no whole
// number of at least 1 (the row stays open); throws EngineError when the row cannot be written.
QString post(TDm& dm, const Entry& entry);
// "취소" and every other way out: the open row is dropped.
void cancel(TDm& dm);

// The receipt is printed only for the receipt printer model of the settings.
bool printsReceipt(TDm& dm);

} // namespace TicketSale

#pragma once

#include "Clock.h"

#include <QDate>
#include <QString>

class TDatabase;
class TDm;

// Registering a period member to a program of the catalogue. The registration row (`Registry`, the
// member's detail) and the member's derived fields (period, time window, `Status`, `OutPay`, `MiPay`) are
// stored in one transaction: together or not at all.
namespace ProgramRegistration {

// A new registration of the current member appended to `Registry` with the desk's defaults, in insert
// state for the registration screen.
void appendNew(TDm& dm);

// The last day of a period of `months` that starts on `start`: the months added keeping the day of the
// month (or the last day of a shorter month), minus one day. Invalid when start is.
QDate endDate(const QDate& start, int months);

// The current program (or trainer) copied into the registration row being edited. A program's price
// becomes the registration's price and the paid amount: fully paid until the operator says otherwise.
void chooseProgram(TDm& dm);
void chooseTrainer(TDm& dm);

// What the screen holds on "적용". Amounts are as typed, thousands separators allowed.
struct Input
{
    QString gDate;
    QString startDate, endDate;
    QString startTime, endTime;
    QString outPay, inPay, miPay;
    QString payGubun;
    QString damdangName;
};

// The registration's price and rest when the screen opened (0 and 0 for a new row): the member's totals
// change by the difference.
struct Amounts
{
    double outPay = 0;
    double miPay = 0;
};

// The member's registrations that have not ended on `today`: earliest start, latest end, earliest start
// time, latest end time; all empty when there is none. One statement on the member's index.
struct Span
{
    QString startDate, endDate, startTime, endTime;
};
Span runningSpan(TDatabase& db, const QString& gono, const QString& today);

// Checks what was typed, then stores the row and the member. Returns the message to show, empty when both
// were stored. When refused or failed nothing is stored, the registration row keeps what was typed in its
// edit state and the member row is as it was.
QString confirm(TDm& dm, const Input& input, Amounts old, const QDate& today = Clock::today());

} // namespace ProgramRegistration

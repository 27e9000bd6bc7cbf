#pragma once

#include "Dialogs.h"
#include "LockerPage.h"

#include <QString>

class TDm;
class TTable;

// The commands on a bank of lockers (Raca1 personal, Raca2 club). Each command is one transaction with its
// effect on the member and the locker log: a failure leaves the locker, the member and the log as they were.
namespace LockerBank {

using Bank = LockerPage::Bank;
inline constexpr int Size = 1620;

Bank bankOf(int number); // 1 personal, 2 club (the desk's numbering)
QString tableName(Bank bank);
QString memberField(Bank bank); // RacaNo1, RacaNo2
TTable* table(TDm& dm, Bank bank);
QString caption(Bank bank); // the dialog's
QString notCreatedText(Bank bank);
QString resetQuestion(Bank bank);

// "라카 생성": the bank anew, lockers 1 to 1620, all free.
void create(TDm& dm, Bank bank);
// "초기화": asks first; on Yes every locker of the bank goes and no member holds one of the kind.
// True when it was done.
bool reset(TDm& dm, Bank bank);

// A locker as the dialog shows and edits it.
struct Deal
{
    int racaNo = 0;
    QString gono;
    QString name;
    QString sDate;
    QString eDate;
    double pay = 0;
    double prePay = 0;
};

// A double click on a locker: what the desk does with it.
struct Opening
{
    enum class Kind { Refused, Missing, Free, Rented } kind = Kind::Missing;
    QString message; // shown when refused
    Deal deal;       // Free: the current member and the member's period; Rented: the locker's
};
Opening open(TDm& dm, Bank bank, int racaNo);

// "부여": the locker to the member, the member's locker number, a "판매" log row.
void assign(TDm& dm, Bank bank, const Deal& deal);
// "변경": the locker's dates and amounts; no log row.
void change(TDm& dm, Bank bank, const Deal& deal);
// "회수": the member gives the locker back; a "환불" log row when a deposit was paid. A message when the
// holder is not found (then nothing changes); empty when done.
QString giveBack(TDm& dm, Bank bank, const Deal& deal);
// Asked before "회수", No as the default: the rental ends and the deposit is booked as refunded.
Dialogs::Question giveBackQuestion(const Deal& deal);

} // namespace LockerBank

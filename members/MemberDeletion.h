#pragma once

#include <QString>

class TDm;
class TTable;

// The desk's deletions. Each removes the current row of one of the desk's grids together with what hangs
// on it (the member's totals, counters, status, lockers and histories) in one transaction: all of it or,
// when the engine refuses a step, none of it. Each returns false when its table has no row, and throws
// EngineError after rolling back.
class MemberDeletion
{
public:
    enum class Target { Member, Registration, Visit, Sale, Ticket, Coupon, LockerSale };

    // The table whose current row the target deletes.
    static TTable* table(TDm& dm, Target target);
    // The Yes/No question asked before each deletion.
    static QString question(Target target);
    // The title of the member deletion's question: the current member's number and name.
    static QString memberTitle(TDm& dm);

    static bool run(TDm& dm, Target target, const QString& photoFile = {});

    // The member with every visit, registration, sale, coupon sale and locker sale, and every locker of
    // either kind held in the member's name; then the photo file, when given and present.
    static bool deleteMember(TDm& dm, const QString& photoFile = {});
    // A registration; the member's sales and unpaid amount lose its amounts and the status is recomputed.
    static bool deleteRegistration(TDm& dm);
    // A visit; the member's visit count goes down by one (remaining uses are not given back).
    static bool deleteVisit(TDm& dm);
    // A goods sale ("매출") lowers the member's sales and unpaid amount; a payment ("입금") raises the
    // unpaid amount again.
    static bool deleteSale(TDm& dm);
    // An admission ticket sale; no member is involved.
    static bool deleteTicket(TDm& dm);
    // A coupon sale; the member's sales, uses bought and uses left go down by its amounts.
    static bool deleteCoupon(TDm& dm);
    // A locker sale log row; the locker itself stays as it is.
    static bool deleteLockerSale(TDm& dm);

    // The member's Status by kind after the registrations changed; for a period member also the period,
    // from the registrations that still run (end today or later). Leaves the member row in edit state.
    static void recomputeStatus(TDm& dm);
};

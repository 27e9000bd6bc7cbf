#pragma once

#include "Conflict.h"
#include "Dm.h"
#include "PendingRow.h"

#include <QString>

#include <initializer_list>
#include <vector>

// A member's sale, payment or locker change and its effect on the member land together or not at all.
namespace SalePosting {

// Runs `work` in one transaction; on failure the tables named stop editing, everything is as it was, and
// the error goes on to the caller. When the server breaks the transaction off for another desk's sake, the
// rows the tables were editing are put back as the screen left them and the work runs again.
template <typename Work> void together(TDm& dm, std::initializer_list<TTable*> editing, Work work)
{
    std::vector<PendingRow> pending;
    for (TTable* t : editing)
        pending.emplace_back(*t);
    try {
        RetryOnConflict(
            dm.Database,
            [&] {
                TTransaction tx(dm.Database);
                work();
                tx.commit();
            },
            [&] {
                for (PendingRow& row : pending)
                    row.restore();
            });
    } catch (...) {
        for (TTable* t : editing)
            t->cancel();
        throw;
    }
}

// An amount typed into a field, "," dropped; the conversion error when it is no number.
double amount(const QString& text, QString* error);

// Appends a row to `rows` for the desk's current member, with the member's number and name; false, and
// nothing appended, when no member is current.
bool appendForMember(TDm& dm, TTable& rows);

// Adds `delta` to a numeric field of a row in edit.
void addTo(TTable& table, const QString& field, double delta);

} // namespace SalePosting

/*
 * Packs the data module's tables one at a time in a fixed order. Each open component is closed
 * around the engine's pack and reopened afterwards. The outcome tells how many tables were packed
 * and carries the first error message.
 */
#include "DataRebuild.h"

#include "Dm.h"
#include "EngineError.h"

using namespace Qt::StringLiterals;

const QStringList& DataRebuild::tableOrder()
{
    static const QStringList order{u"GoMast"_s,   u"Setup"_s,    u"User"_s,    u"Damdang"_s,  u"Visit"_s,
                                   u"Program"_s,  u"Registry"_s, u"Gubun"_s,   u"Daesang"_s,  u"ProramTime"_s,
                                   u"Week"_s,     u"Sangmast"_s, u"Inout"_s,   u"Inout2"_s,   u"Inout3"_s,
                                   u"Program2"_s, u"Raca1"_s,    u"Raca2"_s,   u"RacaUsed"_s, u"Account"_s,
                                   u"GAEJUNG"_s,  u"Temp"_s,     u"UserList"_s};
    return order;
}

DataRebuild::Outcome DataRebuild::run(TDm& dm, const std::function<void(int)>& progress)
{
    Outcome outcome;
    for (const QString& name : tableOrder()) {
        // A name that dm.table does not find is still packed; only the close and reopen are
        // skipped for it.
        TTable* table = dm.table(name);
        try {
            if (table)
                table->close();
            // The close shares this try block with the pack, so a failing close skips the pack and
            // is reported the same way as a failed pack.
            dm.Database.packTable(name);
        } catch (const EngineError& e) {
            outcome.ok = false;
            outcome.message = e.message();
        }
        // Reopening runs even after a failure, so the table is open again before the early return
        // below.
        if (table) {
            try {
                table->open();
            } catch (const EngineError& e) {
                // The packing's own error, if any, says more; a table that will not open is the news
                // otherwise.
                if (outcome.ok) {
                    outcome.ok = false;
                    outcome.message = e.message();
                }
            }
        }
        if (!outcome.ok)
            return outcome;
        // packed counts only tables finished without error. For example, a failure at the third
        // table returns packed 2 and ok false.
        ++outcome.packed;
        if (progress)
            progress(outcome.packed);
    }
    return outcome;
}

/*
 * Helpers that bring a one-row settings table into an editable state, check the device ports and
 * post the row. beginSetup opens the edit that applySetup later posts. A caller that never applies
 * is left to cancel that edit itself.
 */
#include "SettingsRows.h"

#include "Dm.h"
#include "Helpers.h"

using namespace Qt::StringLiterals;

void SettingsRows::editOrAppend(TTable& table)
{
    if (!table.active())
        table.open();
    // A row already being edited or inserted is kept as it is, so a second call neither restarts
    // nor posts the pending edit.
    if (table.state() == TDataSet::State::Edit || table.state() == TDataSet::State::Insert)
        return;
    if (table.isEmpty()) {
        table.append();
    } else {
        if (table.recNo() < 0)
            table.first();
        table.edit();
    }
}

void SettingsRows::beginSetup(TDm& dm)
{
    editOrAppend(*dm.DbSetUp);
}

bool SettingsRows::portsConflict(const QString& readerPort, const QString& printerPort)
{
    // An empty port or NONE never conflicts: both devices on NONE is fine, while COM1 on both is
    // refused.
    return readerPort == printerPort && !readerPort.isEmpty() && readerPort != u"NONE"_s;
}

SettingsRows::ApplyResult SettingsRows::applySetup(TDm& dm)
{
    TTable& setup = *dm.DbSetUp;
    if (setup.field(u"BackupDate"_s).asString().isEmpty())
        setup.field(u"BackupDate"_s).setAsString(TodayText());
    if (portsConflict(setup.field(u"Port"_s).asString(), setup.field(u"Port2"_s).asString()))
        return ApplyResult::DuplicatePort;
    setup.post();
    return ApplyResult::Posted;
}

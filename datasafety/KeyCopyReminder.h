#pragma once

#include <QString>

// A backup holds the data but never the key that seals its resident numbers. Until the operator says a
// copy of the key is kept elsewhere, each manual backup reminds him that without the key a backup cannot
// give the numbers back.
namespace KeyCopyReminder {

// Whether the reminder is still due (no copy confirmed in Drivana.ini).
bool due();
QString question(); // names the key file
// Asks when due; "예" records the copy for good.
void ask();

} // namespace KeyCopyReminder

#pragma once

#include <QString>
#include <QStringList>

// drivana-cli: what a range or its technician runs from cron or a terminal, on the program's own logic.
// Exit codes a script can rely on:
namespace Cli {

enum Exit {
    Ok = 0,
    Failed = 1,  // the work was tried and failed (the message says why)
    Usage = 2,   // the command line was wrong
    Refused = 3, // not done: the program holds the folder, or a flag must confirm it
    Faults = 4,  // check: the data has faults
};

// args without the program name.
int run(const QStringList& args);

} // namespace Cli

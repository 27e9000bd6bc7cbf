#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The update check at start: with an update server configured and the switch on (asked once when not yet
// decided), drivana-update beside the program is started on its own and the program goes on at once; a
// server that cannot be reached costs the start nothing.
namespace UpdateCheck {

using Launcher =
    std::function<bool(const QString& program, const QStringList& arguments, const QString& folder)>;
// True when the updater was started. `launch` defaults to a detached process.
bool start(const Launcher& launch = {});

} // namespace UpdateCheck

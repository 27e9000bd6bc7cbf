#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// The login's clock step: one SNTP request to the installation's time server, the computer's clock set
// from the answer where the process is allowed to. Every failure is silent; the login goes on.
namespace NetworkTime {

// One request to `server` ("host" or "host:port", port 123 by default), waiting at most timeoutMs for a
// reply to it. The current UTC time the reply gives, or nullopt.
std::optional<QDateTime> query(const QString& server, int timeoutMs = 500);

// With a time server set and a network present, queries it and sets the clock; true when the clock was
// set. Nothing is sent when the server setting is empty.
bool synchronize();

// Sets the computer's clock; false where the process may not.
bool setSystemClock(const QDateTime& utc);

// Tests replace what touches the machine: the clock setter and the network presence check. Empty
// functions give back the real ones.
void setClockSetter(std::function<bool(const QDateTime&)> setter);
void setNetworkCheck(std::function<bool()> check);

} // namespace NetworkTime

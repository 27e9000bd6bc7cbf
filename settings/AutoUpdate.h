#pragma once

#include <optional>

// The automatic update check switch, Drivana.ini [UPDATE] AUTO: 1 checks for a new version at start,
// anything else does not; a missing key means the operator has not decided yet.
namespace AutoUpdate {

std::optional<bool> read();
void write(bool on);
// The switch; when the operator has not decided yet, asks and keeps the answer.
bool decide();

} // namespace AutoUpdate

#pragma once

#include <QString>

class TDm;

// The desk's small commands on the current member that need no other screen.
namespace DeskCommands {

// "대/반": "대여" becomes empty and empty becomes "대여"; any other value stays. Posted at once.
// False when there is no member.
bool toggleCloth(TDm& dm);

// "성명으로 정렬": the member table in name order.
void sortByName(TDm& dm);

// Before a new member: orders the member table by name and moves to a member of exactly this name
// (letter case ignored); true when there is one.
bool findSameName(TDm& dm, const QString& name);

} // namespace DeskCommands

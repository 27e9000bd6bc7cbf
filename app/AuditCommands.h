#pragma once

class TDm;

// The master's own commands on the audit trail. Anyone else is refused with one message.
namespace AuditCommands {

inline constexpr int AuditReport = 701;

bool isMaster();
// Says so and returns false when the logged-in operator is not the master.
bool masterOnly();
// "감사 기록 정리": asks the date before which entries go, asks again, and removes them (recorded itself).
bool purge(TDm& dm);

} // namespace AuditCommands

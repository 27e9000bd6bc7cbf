#pragma once

#include <QString>

class TDm;

// Gives the current member a new number and carries it through the member's rows in the other tables,
// its lockers and its photo, all in one transaction.
namespace GonoChange {

enum class Result {
    Changed,
    Empty,    // no new number typed
    InUse,    // another member (or this one) has the number already; nothing changed
    Unusable, // the number cannot name the member's photo file
};

// The tables whose member rows all take the new number; the locker tables then change their first row.
const QStringList& memberTables();

// Acts on the current member row, whose pending changes are stored first. Afterwards the member table is in
// member number order, on the member, in edit state again (the member input goes on editing it). Throws
// EngineError when the engine fails; the change is then undone whole and the member is still in edit state.
Result apply(TDm& dm, const QString& newNumber);

inline const QString InUseMessage = QStringLiteral("이미 있는 번호입니다.\r\r다른 번호를 입력하세요");

} // namespace GonoChange

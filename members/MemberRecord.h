#pragma once

#include <QString>

class TDm;

// Writing the member row: the defaults of a new member, and the confirmed row stored together with the
// copy of its name into the member's rows of the other tables.
namespace MemberRecord {

// A member without a name cannot be found or told apart: a name of nothing but blanks is refused with
// BlankNameText wherever a member is entered or stored.
bool isBlankName(const QString& name);
inline const QString BlankNameText = QStringLiteral("성명이 비어 있습니다. 성명을 입력하세요.");

// Appends a member row with every default of a new member; the row stays in insert state.
void appendNew(TDm& dm, const QString& gono, const QString& name);

// The tables whose rows carry the member's name beside the member's number, in the order they are copied.
const QStringList& nameTables();

// Posts the member row (in edit or insert state) and sets the name on the member's rows of every table of
// nameTables(), all in one transaction. On failure nothing is stored, the row is back in its edit or insert
// state with the values it had, and the EngineError is passed on.
void postWithName(TDm& dm);

} // namespace MemberRecord

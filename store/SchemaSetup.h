#pragma once

#include <QString>

class TDatabase;
struct TableDef;
struct IndexDef;
class SqlDialect;

// Brings a data folder to the current schema at every start: an older folder is upgraded, missing tables
// are created with their indexes, missing indexes are made again, and a new Setup table gets its row.
// On an up-to-date folder it changes nothing.
namespace SchemaSetup {

inline constexpr int CurrentVersion = 130;
inline constexpr int OldestVersion = 110;

// `Ver` in [VerInfo] of Drivana.ini; a missing file or key counts as the oldest version.
int readVersion();
void writeVersion();

// Version 110 named the cash book's row number `No`: rename it `Num` and drop the cash book's indexes so
// they are made anew. Any failure ends that step silently. Then the step to 130 (addSealFields).
void upgrade(TDatabase& db, int fromVersion);

// Version 130 keeps resident numbers sealed: an existing table gains the field of its sealed values. Run
// at every start whatever the version says, since a restored older backup lacks it too; on a folder that
// has it, it changes nothing. The numbers themselves are sealed once the key is at hand
// (ResidentSeal::sealStoredNumbers).
void addSealFields(TDatabase& db);
void renameCashBookRowNumber(TDatabase& db); // the step to 120

// Creates every missing table with its indexes and every missing index of an existing table, in schema
// order. Throws EngineError with the engine's text when a table or index cannot be made.
void createMissing(TDatabase& db);

// The SQL that creates a table or its indexes, as this engine writes it.
QString createTableSql(const TableDef& table, const SqlDialect& dialect);
QString indexSqlName(const TableDef& table, const IndexDef& index);

} // namespace SchemaSetup

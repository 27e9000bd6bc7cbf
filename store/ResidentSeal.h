#pragma once

#include <QString>

#include <optional>

class TDatabase;
class TDataSet;
struct FieldDef;
struct TableDef;

// Resident registration numbers are kept sealed (XChaCha20-Poly1305 secretbox, a fresh random nonce per
// value) under one random key per range. The key lives in a file of its own outside the data folder, so
// neither the database, its backups nor a database server ever hold it. Beside each sealed value the
// table keeps the masked form ("800315-1******") that grids, reports, exports and labels show.
//
// Every write of a number goes through the table component's post, which seals it here; only the input
// screens open a sealed value again.
namespace ResidentSeal {

enum class KeyState {
    NotLoaded, // prepare() has not run
    Ready,
    Missing,  // the data holds sealed numbers but the key file is not there
    Damaged,  // the key file cannot be read or is not a key
    Wrong,    // the key file holds another range's key
    Unwritten // the first key could not be written
};

inline const QString KeyFileName = QStringLiteral("Drivana.key");

// A masked field `X` of a table that also has `XSeal` keeps its whole value sealed there.
QString sealFieldOf(const TableDef& table, const FieldDef& field); // empty when none
// Whether a field of that name holds sealed values in any table: never shown, never exported.
bool isSealName(const QString& fieldName);

// The key file; by default Drivana.key in the program folder. Install.ini may name another.
void setKeyFile(const QString& path);
QString keyFile();

// At start, once the schema is in place: reads the key, or makes a new one (owner-only permissions) when
// none exists and no number is sealed yet. Never overwrites a key file.
KeyState prepare(TDatabase& db);
KeyState state();
bool ready();
// Why the numbers cannot be shown whole, for the operator; empty when ready.
QString reason();
// The message the desk shows once at start when the key is not ready; empty when it is.
QString unavailableMessage();

// "$S1$" + base64 of key id, nonce and box. Throws EngineError when the key is not ready.
QString seal(const QString& whole);
bool isSealed(const QString& text);
// The whole number; nullopt when the key is not ready, is another's or the value was tampered with.
std::optional<QString> open(const QString& sealed);

// Whether a stored text is already the masked form (or empty): then there is nothing to seal.
bool isMaskedForm(const QString& text);

// What an input screen shows for a resident number field of the current row: the whole number when it
// can be opened, else the masked form with the reason.
struct Shown
{
    QString text;
    bool whole = true;
    QString reason;
};
Shown forInput(TDataSet& ds, const QString& field);

// Seals every resident number still stored whole (an older data folder, a restored older backup, rows
// written past the table components) in one transaction. Returns how many; 0 and nothing changed when the
// key is not ready. Throws EngineError.
int sealStoredNumbers(TDatabase& db);

} // namespace ResidentSeal

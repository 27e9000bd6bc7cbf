#pragma once

#include <QString>

// The database file of a data folder looked at before the desk works on it. A file that is not a database,
// is cut short or was overwritten in the middle is found here, read-only, before anything writes to it;
// such a file is never repaired in place, only moved aside whole for whoever may still read it.
namespace DataFileCheck {

struct Verdict
{
    bool damaged = false; // the engine says the file is no database or its pages are broken
    QString reason;       // the engine's words, when damaged
};

// Opens the file read-only and runs the engine's quick check. A file that cannot be opened at all (no
// right to read it, held by another program) is not called damaged: the normal opening reports it.
Verdict inspect(const QString& file);

// Moves the file with its side files (log, shared memory, journal) into the folder "Damaged" beside it, as
// "<name>_YYMMDD_hhmmss.db" by the program clock. Answers the new path; empty with the reason on failure,
// and then nothing was moved.
QString putAside(const QString& file, QString* error);

} // namespace DataFileCheck

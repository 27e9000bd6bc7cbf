#pragma once

#include <QString>

// The rules an entry name of an archive from outside must pass before it may become a file of the data
// folder. An entry is reduced to its plain file name; anything that could place it elsewhere, or that
// names a different file on another platform, is a problem and not silently repaired.
namespace ArchiveNames {

enum class Problem {
    None,
    Empty,        // no name at all
    Absolute,     // "/x" or "\x"
    Drive,        // "C:\x", "C:x"
    Parent,       // a ".." step anywhere
    Folder,       // names a folder: "x/", "x/."
    BadCharacter, // control characters, ":" and the other characters Windows forbids, a trailing dot or blank
    Reserved,     // a Windows device name such as "NUL" or "com1.db"
};

struct Result
{
    QString plainName; // empty unless problem is None
    Problem problem = Problem::None;
};

Result plainName(const QString& entryName);

// The entry name made safe to show in a message (control characters replaced).
QString printable(const QString& entryName);

} // namespace ArchiveNames

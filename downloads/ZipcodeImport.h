#pragma once

#include <QString>

class TDatabase;

// The postal code table fetched from the maker's server is a Paradox table (Zipcode.DB); its rows take the
// place of those of the table `Zipcode`.
namespace ZipcodeImport {

// Empty when every row of the file can be read, else why not. A file that fails this never replaces a
// good one.
QString checkFile(const QString& path);

struct Outcome
{
    bool ok = false;
    int rows = 0;
    QString error;
};
// Replaces the rows of `Zipcode` by those of the file in one transaction: when any row cannot be read or
// written, the old rows stay as they were.
Outcome replace(TDatabase& db, const QString& path);

// The old table's index files in the data folder (post.db, post.px, post.xg0, post.yg0, zipcode.px,
// zipcode.xg0, zipcode.yg0, without regard to case), removed so they are never used with the new table.
void removeStaleIndexes(const QString& dataFolder);

} // namespace ZipcodeImport

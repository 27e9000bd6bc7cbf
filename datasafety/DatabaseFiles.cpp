/*
 * Names the database file and builds its side-file names by appending suffixes; isSideFile
 * compares without regard to case, so "X.DB-WAL" counts for "x.db".
 */
#include "DatabaseFiles.h"

using namespace Qt::StringLiterals;

QString DatabaseFiles::defaultName()
{
    return u"Drivana.db"_s;
}

QStringList DatabaseFiles::sideFiles(const QString& databaseName)
{
    return {databaseName + u"-wal"_s, databaseName + u"-shm"_s, databaseName + u"-journal"_s};
}

bool DatabaseFiles::isSideFile(const QString& fileName, const QString& databaseName)
{
    const QStringList sides = sideFiles(databaseName);
    for (const QString& side : sides) {
        if (fileName.compare(side, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

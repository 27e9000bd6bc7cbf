#pragma once

#include <QString>
#include <QStringList>

// The names of the database file in the data folder and of the side files SQLite keeps beside it.
// Side files belong to one live database file: they are never archived, and one left beside a restored
// database would be replayed into it.
namespace DatabaseFiles {

QString defaultName(); // "Drivana.db"

// "<name>-wal", "<name>-shm", "<name>-journal".
QStringList sideFiles(const QString& databaseName);

// True when fileName is one of the side files of databaseName, without regard to case.
bool isSideFile(const QString& fileName, const QString& databaseName);

} // namespace DatabaseFiles

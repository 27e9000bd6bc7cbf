#pragma once

#include <QString>

#include <memory>

class TDatabase;

// Backup and restore of the tables on the PostgreSQL server, with the server's own tools of its major
// version (Debian's postgresql-client-NN: /usr/lib/postgresql/NN/bin, else the one on the PATH if it is
// new enough). The password reaches them through a password file of their own that only this user can
// read, never on a command line or in the environment.
namespace ServerBackup {

// The archive entry that holds the server's tables (a pg_dump custom-format dump), where an archive of
// the SQLite data folder holds the database file.
QString entryName();

// A custom-format dump of the database `db` works on into `file`. Throws EngineError.
void dump(TDatabase& db, const QString& file);

// Puts a dump in place of the live database: loaded into a new database beside it while the desk still
// works, checked, and given the live database's name only once the desk has closed its connection. The
// live database is dropped only after the new one has its name; until then a failure leaves it as it was.
class Restore
{
public:
    explicit Restore(TDatabase& db); // the desk's open connection: how to reach the server
    ~Restore();                      // drops a loaded database that did not take the live one's place
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

    // Whether the live database can be replaced now: no other desk is connected to it and the tools are
    // there. Throws EngineError saying why not.
    void checkReady();
    // Loads the dump into a new database and checks it holds every table and field. Throws EngineError;
    // nothing is left behind then.
    void load(const QString& dumpFile);
    // After the desk closed its connection: the loaded database takes the live one's name. Throws
    // EngineError; the live database is as it was then.
    void switchIn();

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace ServerBackup

#pragma once

#include <QString>

// The throwaway PostgreSQL cluster the test script starts (scripts/pg-test-cluster.sh). When the
// environment names it (DRIVANA_TEST_SERVER, the cluster's folder), every test folder gets a database of
// its own there and an Install.ini that chooses it, so the same test runs against the server.
namespace TestServer {

bool active();
QString folder(); // the cluster's folder: its socket and password file

// A new empty database; its name. Fails the process when the cluster cannot be reached.
QString createDatabase();
void dropDatabase(const QString& name);

// Install.ini [Database] of `programFolder` choosing `database` on the cluster.
void writeInstallIni(const QString& programFolder, const QString& database);

} // namespace TestServer

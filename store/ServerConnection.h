#pragma once

#include <QSqlDatabase>
#include <QString>

// The PostgreSQL server that several desks share, as Install.ini [Database] names it:
//
//   [Database]
//   Driver=QPSQL
//   Host=db.range.lan        a name, an address, or the folder of a Unix socket
//   Port=5432
//   Database=drivana
//   User=desk
//   PasswordFile=/etc/drivana/db.pass   first line is the password; owner-only permissions
//   SslMode=verify-full                 as libpq: disable, allow, prefer, require, verify-ca, verify-full
//   SslRootCert=/etc/drivana/ca.crt
//   Service=range                       a libpq service instead of the keys above (optional)
//   BackupAtExit=1                      this desk makes the automatic backup when it closes (one desk only)
//
// Without Driver=QPSQL the data stays in the SQLite file of the data folder. Without PasswordFile, libpq
// looks for the password itself (PGPASSFILE, ~/.pgpass, the service file).
namespace ServerConnection {

struct Settings
{
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString passwordFile;
    QString sslMode;
    QString sslRootCert;
    QString service;
};

inline const QString DriverName = QStringLiteral("QPSQL");

// Whether Install.ini of the program folder chooses the server.
bool configured();
// Whether this desk is the one that makes the automatic backup of the server's data at exit: the desks
// share one set of settings, and a backup at each desk's exit would dump the same data again and again.
bool backsUpAtExit();
Settings settings();
// Where the desk's data lives, for the operator: "서버 golf (db.example:5432)", or the service's name.
QString locationText(const Settings& s);

// A value quoted for libpq's connection string, so that it cannot add options of its own.
QString quotedValue(const QString& value);

// Opens `db` (a connection of the server driver) on the server. Throws EngineError with one Korean
// message for the operator: a wrong password, a server that cannot be reached, a database that is not
// there, a password file others can read.
void open(QSqlDatabase& db, const Settings& s);

} // namespace ServerConnection

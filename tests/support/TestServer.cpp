/*
 * Makes, drops and points program folders at per-test databases on the cluster named by the
 * environment. Each admin statement opens a short-lived named connection to the maintenance
 * database, using the password read from the cluster's folder, and any failure ends the process.
 */
#include "TestServer.h"

#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

QString password()
{
    QFile f(TestServer::folder() + u"/pwfile"_s);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("the test cluster's password file cannot be read");
    // Only the first line of the file, trimmed, is the password.
    return QString::fromUtf8(f.readLine()).trimmed();
}

// Runs one statement on the cluster's maintenance database.
void admin(const QString& sql)
{
    // The handles live in the inner block so none remains when removeDatabase runs, which Qt needs
    // to drop the connection cleanly.
    const QString name = u"test-server-admin"_s;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
        db.setHostName(TestServer::folder());
        db.setDatabaseName(u"postgres"_s);
        db.setUserName(u"drivana"_s);
        db.setPassword(password());
        if (!db.open())
            qFatal("the test cluster cannot be reached: %s", qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

bool TestServer::active()
{
    // An unset or empty variable means the tests do not run against the server.
    return !folder().isEmpty();
}

QString TestServer::folder()
{
    return qEnvironmentVariable("DRIVANA_TEST_SERVER");
}

QString TestServer::createDatabase()
{
    // Id128 gives 32 hex digits with no braces or dashes, so the name is a plain identifier that
    // needs no quoting.
    const QString name = u"t_"_s + QUuid::createUuid().toString(QUuid::Id128);
    admin(u"CREATE DATABASE "_s + name);
    return name;
}

void TestServer::dropDatabase(const QString& name)
{
    // IF EXISTS makes a repeated drop harmless; WITH (FORCE) ends sessions still connected, which
    // would otherwise block the drop.
    admin(u"DROP DATABASE IF EXISTS "_s + name + u" WITH (FORCE)"_s);
}

void TestServer::writeInstallIni(const QString& programFolder, const QString& database)
{
    TIniFile ini(QDir(programFolder).filePath(u"Install.ini"_s));
    ini.writeString(u"Database"_s, u"Driver"_s, u"QPSQL"_s);
    ini.writeString(u"Database"_s, u"Host"_s, folder());
    ini.writeString(u"Database"_s, u"Database"_s, database);
    ini.writeString(u"Database"_s, u"User"_s, u"drivana"_s);
    ini.writeString(u"Database"_s, u"PasswordFile"_s, folder() + u"/pwfile"_s);
}

#include "ServerBackup.h"

#include "AuditTrail.h"
#include "Conflict.h"
#include "Database.h"
#include "Engine.h"
#include "EngineError.h"
#include "Schema.h"
#include "SchemaCheck.h"
#include "ServerConnection.h"
#include "SqlErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// How the desk reaches the server, taken from its open connection.
struct Server
{
    QString host;
    int port = -1;
    QString user;
    QString password;
    QString options; // libpq keywords, ';' between them, as the connection was opened with
    int major = 0;   // the server's major version
};

Server serverOf(TDatabase& db)
{
    const QSqlDatabase c = db.connection();
    Server s{c.hostName(), c.port(), c.userName(), c.password(), c.connectOptions(), 0};
    s.major = db.scalar(u"SHOW server_version_num"_s).toInt() / 10000;
    if (s.major <= 0)
        throw EngineError(u"데이터베이스 서버의 판을 알 수 없습니다."_s);
    return s;
}

QString identifier(const QString& name)
{
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

QString sqlText(const QString& value)
{
    return u'\'' + QString(value).replace(u'\'', u"''"_s) + u'\'';
}

QString connectionString(const Server& s, const QString& database)
{
    QStringList parts;
    if (!s.host.isEmpty())
        parts << u"host="_s + ServerConnection::quotedValue(s.host);
    if (s.port > 0)
        parts << u"port="_s + QString::number(s.port);
    if (!s.user.isEmpty())
        parts << u"user="_s + ServerConnection::quotedValue(s.user);
    parts << u"dbname="_s + ServerConnection::quotedValue(database);
    for (const QString& option : s.options.split(u';', Qt::SkipEmptyParts))
        parts << option.trimmed();
    parts << u"application_name=drivana"_s;
    return parts.join(u' ');
}

// A name beside `live` that fits the server's limit of 63 bytes.
QString besideName(const QString& live, const QString& suffix)
{
    QString stem = live;
    while (!stem.isEmpty() && (stem + suffix).toUtf8().size() > 63)
        stem.chop(1);
    return stem + suffix;
}

int toolMajor(const QString& path)
{
    QProcess p;
    p.start(path, {u"--version"_s});
    if (!p.waitForFinished(10000))
        return 0;
    // "pg_dump (PostgreSQL) 15.10 (Debian 15.10-0+deb12u1)"
    static const QRegularExpression version(u"\\) (\\d+)"_s);
    const auto m = version.match(QString::fromLocal8Bit(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A dump must be written by the server's own version or a newer one, and read back by one as new.
QString toolPath(const QString& tool, int major)
{
    const QString debian = u"/usr/lib/postgresql/%1/bin/%2"_s.arg(major).arg(tool);
    if (QFileInfo(debian).isExecutable())
        return debian;
    const QString found = QStandardPaths::findExecutable(tool);
    if (!found.isEmpty() && toolMajor(found) >= major)
        return found;
    throw EngineError(u"이 컴퓨터에 데이터베이스 서버(PostgreSQL %1)에 맞는 %2 프로그램이 없습니다. "
                      u"postgresql-client-%1 꾸러미를 설치하세요."_s.arg(major)
                          .arg(tool));
}

// The last lines a tool wrote to its error output, for the operator's message.
QString lastLines(const QByteArray& bytes)
{
    QStringList lines = QString::fromLocal8Bit(bytes).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() > 5)
        lines = lines.mid(lines.size() - 5);
    return lines.join(u'\n').trimmed();
}

void runTool(const Server& s, const QString& tool, const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes in a file only this user can read, inside a folder only this user can open.
    QTemporaryDir folder;
    if (!s.password.isEmpty()) {
        if (!folder.isValid())
            throw EngineError(u"임시 폴더를 만들 수 없습니다: "_s + folder.errorString());
        QFile file(folder.filePath(u"pgpass"_s));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw EngineError(u"임시 암호 파일을 만들 수 없습니다: "_s + file.errorString());
        QString password = s.password;
        password.replace(u'\\', u"\\\\"_s).replace(u':', u"\\:"_s);
        // Unchecked, a full disk would leave the file empty and the tool would ask for a password instead.
        const QByteArray line = "*:*:*:*:" + password.toUtf8() + '\n';
        if (file.write(line) != line.size() || !file.flush())
            throw EngineError(DiskWriteFailedText(file.errorString()));
        file.close();
        env.insert(u"PGPASSFILE"_s, file.fileName());
    }
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(toolPath(tool, s.major), arguments);
    if (!p.waitForStarted())
        throw EngineError(u"%1 프로그램을 실행할 수 없습니다: %2"_s.arg(tool, p.errorString()));
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString why = lastLines(p.readAllStandardError());
        throw EngineError(
            u"%1 프로그램이 실패했습니다.\n%2"_s.arg(tool, why.isEmpty() ? p.errorString() : why));
    }
}

// A short connection of the desk's user to one database of the server, for the work the desk's own
// connection cannot do (a database cannot be renamed by a connection to it).
class Connection
{
public:
    Connection(const Server& s, const QString& database)
        : m_name(u"ServerBackup-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(ServerConnection::DriverName, m_name);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setPassword(s.password);
        db.setConnectOptions(s.options);
        db.setDatabaseName(database);
        if (!db.open()) {
            const QString why = SqlErrorText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw EngineError(why);
        }
    }
    ~Connection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    void exec(const QString& sql)
    {
        QSqlQuery q(db());
        if (!q.exec(sql))
            throw EngineError(SqlErrorText(q.lastError()));
    }

private:
    QString m_name;
};

// A value of a database file of one desk as the server's column of the field takes it.
QVariant serverValue(const FieldDef& f, const QVariant& v)
{
    if (v.isNull())
        return v;
    switch (f.type) {
    case FieldType::Boolean:
        return v.toBool();
    case FieldType::Float:
        return v.toDouble();
    case FieldType::Integer:
    case FieldType::AutoInc:
        return v.toLongLong();
    case FieldType::String:
    case FieldType::Memo:
        return v.toString();
    }
    return v;
}

QString switchFailed(const QString& why)
{
    return u"서버의 데이터베이스를 복구한 자료로 바꾸지 못했습니다. 기존 자료는 그대로 두었습니다.\n"_s + why;
}

} // namespace

QString ServerBackup::entryName()
{
    return u"Drivana.pgdump"_s;
}

void ServerBackup::dump(TDatabase& db, const QString& file)
{
    const Server s = serverOf(db);
    const QString database = db.scalar(u"SELECT current_database()"_s).toString();
    runTool(s, u"pg_dump"_s,
            {u"--format=custom"_s, u"--file="_s + file, u"--dbname="_s + connectionString(s, database)});
}

struct ServerBackup::Restore::State
{
    TDatabase& db;
    Server server;
    QString live;   // the database the desk works on
    QString loaded; // the dump, loaded beside it
    QString before; // the live database while the loaded one takes its name
    bool loadedExists = false;
    bool switched = false;
};

ServerBackup::Restore::Restore(TDatabase& db)
    : d(std::make_unique<State>(State{db, serverOf(db), {}, {}, {}}))
{
    d->live = db.scalar(u"SELECT current_database()"_s).toString();
    d->loaded = besideName(d->live, u"_restore"_s);
    d->before = besideName(d->live, u"_before_restore"_s);
}

ServerBackup::Restore::~Restore()
{
    if (!d->loadedExists || d->switched)
        return;
    try {
        Connection live(d->server, d->live);
        live.exec(u"DROP DATABASE IF EXISTS "_s + identifier(d->loaded));
    } catch (const EngineError&) {
        // Left for the next restore, which drops it before loading.
    }
}

void ServerBackup::checkNoOtherDesk(TDatabase& db)
{
    const int others = db.scalar(u"SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                 u"AND pid <> pg_backend_pid() AND backend_type = 'client backend'"_s)
                           .toInt();
    if (others > 0) {
        throw EngineError(
            u"다른 자리 %1곳이 서버의 자료를 쓰고 있습니다. 다른 자리의 프로그램을 모두 닫은 뒤 다시 하세요."_s
                .arg(others));
    }
}

void ServerBackup::replaceTables(TDatabase& db, const QString& databaseFile)
{
    const QString sourceName = u"ServerImport-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    struct Remove
    {
        QString name;
        ~Remove() { QSqlDatabase::removeDatabase(name); }
    } remove{sourceName};
    QSqlDatabase source = QSqlDatabase::addDatabase(Engine::driverName(), sourceName);
    source.setDatabaseName(databaseFile);
    source.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
    if (!source.open())
        throw EngineError(SqlErrorText(source.lastError()));
    const SqlDialect& dialect = db.dialect();
    QSqlDatabase server = db.connection();

    TTransaction tx(db);
    for (const TableDef& table : Schema::tables()) {
        const bool trail = table.name.compare(AuditTrail::TableName, Qt::CaseInsensitive) == 0;
        QList<const FieldDef*> fields;
        for (const FieldDef& f : table.fields) {
            // The trail's entries are numbered after the server's own.
            if (!(trail && f.type == FieldType::AutoInc))
                fields << &f;
        }
        QStringList from, into;
        for (const FieldDef* f : std::as_const(fields)) {
            from << u'"' + f->name + u'"';
            into << dialect.name(f->name);
        }
        if (!trail)
            db.exec(u"DELETE FROM "_s + dialect.name(table.name));

        QSqlQuery read(source);
        read.setForwardOnly(true);
        if (!read.exec(u"SELECT "_s + from.join(u", "_s) + u" FROM \""_s + table.name + u'"'))
            ThrowSqlError(read.lastError());
        // Many rows to a statement: one round trip to the server for each.
        const int perStatement = std::max(1, 1000 / int(fields.size()));
        const QString row = u'(' + QStringList(fields.size(), u"?"_s).join(u", "_s) + u')';
        const QString head =
            u"INSERT INTO "_s + dialect.name(table.name) + u" ("_s + into.join(u", "_s) + u") VALUES "_s;
        QSqlQuery full(server);
        if (!full.prepare(head + QStringList(perStatement, row).join(u", "_s)))
            ThrowSqlError(full.lastError());
        QVariantList values;
        int rows = 0;
        const auto flush = [&](QSqlQuery& q) {
            for (int i = 0; i < values.size(); ++i)
                q.bindValue(i, values[i]);
            if (!q.exec())
                ThrowSqlError(q.lastError());
            values.clear();
            rows = 0;
        };
        while (read.next()) {
            for (int c = 0; c < fields.size(); ++c)
                values << serverValue(*fields[c], read.value(c));
            if (++rows == perStatement)
                flush(full);
        }
        if (read.lastError().isValid())
            ThrowSqlError(read.lastError());
        if (rows > 0) {
            QSqlQuery rest(server);
            if (!rest.prepare(head + QStringList(rows, row).join(u", "_s)))
                ThrowSqlError(rest.lastError());
            flush(rest);
        }
    }
    tx.commit();
}

void ServerBackup::Restore::checkReady()
{
    TDatabase& db = d->db;
    checkNoOtherDesk(db);
    // A database is renamed by its owner, who may create databases.
    const bool allowed =
        db.scalar(
              u"SELECT (r.rolsuper OR r.rolcreatedb) AND pg_has_role(d.datdba, 'MEMBER') "
              u"FROM pg_roles r, pg_database d WHERE r.rolname = current_user AND d.datname = current_database()"_s)
            .toBool();
    if (!allowed) {
        throw EngineError(u"서버 사용자에게 데이터베이스를 만들고 바꿀 권한이 없어 복구할 수 없습니다. "
                          u"데이터베이스의 소유자이면서 CREATEDB 권한이 있는 사용자로 접속하세요."_s);
    }
    toolPath(u"pg_restore"_s, d->server.major);
}

void ServerBackup::Restore::load(const QString& dumpFile)
{
    TDatabase& db = d->db;
    const QString encoding =
        db.scalar(
              u"SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = current_database()"_s)
            .toString();
    const QString collate =
        db.scalar(u"SELECT datcollate FROM pg_database WHERE datname = current_database()"_s).toString();
    const QString ctype =
        db.scalar(u"SELECT datctype FROM pg_database WHERE datname = current_database()"_s).toString();
    // One an earlier restore left when the program was stopped half-way.
    db.exec(u"DROP DATABASE IF EXISTS "_s + identifier(d->loaded));
    db.exec(u"CREATE DATABASE %1 TEMPLATE template0 ENCODING %2 LC_COLLATE %3 LC_CTYPE %4"_s.arg(
        identifier(d->loaded), sqlText(encoding), sqlText(collate), sqlText(ctype)));
    d->loadedExists = true;
    try {
        // All or nothing; the objects belong to the desk's user, whoever owned them where the dump was made.
        runTool(d->server, u"pg_restore"_s,
                {u"--dbname="_s + connectionString(d->server, d->loaded), u"--single-transaction"_s,
                 u"--exit-on-error"_s, u"--no-owner"_s, u"--no-privileges"_s, dumpFile});
        Connection loaded(d->server, d->loaded);
        const QString missing = MissingSchemaPart(loaded.db());
        if (!missing.isEmpty())
            throw EngineError(missing);
    } catch (const EngineError&) {
        db.exec(u"DROP DATABASE IF EXISTS "_s + identifier(d->loaded));
        d->loadedExists = false;
        throw;
    }
}

void ServerBackup::Restore::switchIn()
{
    const Server& s = d->server;
    try {
        // The server waits a few seconds for the desk's own closed connection to end; another desk still
        // connected refuses the rename.
        Connection onLoaded(s, d->loaded);
        onLoaded.exec(u"DROP DATABASE IF EXISTS "_s + identifier(d->before));
        onLoaded.exec(u"ALTER DATABASE %1 RENAME TO %2"_s.arg(identifier(d->live), identifier(d->before)));
    } catch (const EngineError& e) {
        throw EngineError(switchFailed(e.message()));
    }
    try {
        Connection onBefore(s, d->before);
        onBefore.exec(u"ALTER DATABASE %1 RENAME TO %2"_s.arg(identifier(d->loaded), identifier(d->live)));
    } catch (const EngineError& e) {
        try {
            Connection onLoaded(s, d->loaded);
            onLoaded.exec(
                u"ALTER DATABASE %1 RENAME TO %2"_s.arg(identifier(d->before), identifier(d->live)));
        } catch (const EngineError& back) {
            throw EngineError(
                u"서버의 데이터베이스를 바꾸다 멈췄습니다. 기존 자료는 서버의 %1 데이터베이스에 있습니다.\n%2\n%3"_s
                    .arg(d->before, e.message(), back.message()));
        }
        throw EngineError(switchFailed(e.message()));
    }
    d->switched = true;
    try {
        // Its copy is in the safety archive made before the restore.
        Connection onLive(s, d->live);
        onLive.exec(u"DROP DATABASE IF EXISTS "_s + identifier(d->before));
    } catch (const EngineError&) {
        // Dropped by the next restore.
    }
}

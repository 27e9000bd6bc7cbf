/*
 * Reads the [Database] section of Install.ini in the program folder into Settings and opens a
 * connection of Qt's PostgreSQL driver with them. The password comes from a file whose permissions
 * are checked first. SSL mode, root certificate and service are checked before they go into
 * libpq's connection string, which is joined with ';' and always ends with a 10-second connect
 * timeout. When opening fails, libpq's text is sorted by the words it contains into one of three
 * operator messages. configured() and backsUpAtExit() read the same file on their own and give
 * false when it is absent.
 */
#include "ServerConnection.h"

#include "EngineError.h"
#include "IniFile.h"
#include "ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>

using namespace Qt::StringLiterals;

namespace {

QString iniFile()
{
    return ProgramFolder::file(u"Install.ini"_s);
}

constexpr QStringView Section = u"Database";

// The password: the first line of a file that only its owner may read, as libpq asks of its own file.
QString readPassword(const QString& file)
{
    // A missing path or a folder fails here, before permissions are looked at.
    const QFileInfo info(file);
    if (!info.isFile())
        throw EngineError(u"데이터베이스 암호 파일이 없습니다: "_s + file);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Any group or other bit refuses the file: 0600 and 0400 pass, 0640 and 0644 throw.
    if (info.permissions() & others)
        throw EngineError(u"데이터베이스 암호 파일은 소유자만 읽을 수 있어야 합니다 (chmod 600): "_s + file);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw EngineError(u"데이터베이스 암호 파일을 읽을 수 없습니다: "_s + file);
    // Only the first line is read, with its length bounded.
    const QByteArray line = f.readLine(4096);
    // Both line-end characters go, so a file saved with CRLF gives the same password; spaces are
    // kept as part of it.
    return QString::fromUtf8(line).remove(u'\n').remove(u'\r');
}

// Options go into libpq's connection string as they are, so only known words and quoted paths pass.
QString connectOptions(const ServerConnection::Settings& s)
{
    static const QStringList modes = {u"disable"_s, u"allow"_s,     u"prefer"_s,
                                      u"require"_s, u"verify-ca"_s, u"verify-full"_s};
    QStringList options;
    if (!s.sslMode.isEmpty()) {
        // Compared and written in lower case, so "Verify-Full" passes and goes in as
        // "verify-full".
        if (!modes.contains(s.sslMode.toLower()))
            throw EngineError(u"Install.ini [Database] SslMode 값이 올바르지 않습니다: "_s + s.sslMode);
        options << u"sslmode="_s + s.sslMode.toLower();
    }
    if (!s.sslRootCert.isEmpty()) {
        // The options are joined with ';', so a ';' in the path is refused before the value is
        // quoted.
        if (s.sslRootCert.contains(u';'))
            throw EngineError(u"Install.ini [Database] SslRootCert 값이 올바르지 않습니다: "_s +
                              s.sslRootCert);
        options << u"sslrootcert="_s + ServerConnection::quotedValue(s.sslRootCert);
    }
    if (!s.service.isEmpty()) {
        static const QRegularExpression word(u"^[A-Za-z0-9_.-]+$"_s);
        // Only letters, digits, '_', '.' and '-' pass, which is why the service goes in unquoted.
        if (!word.match(s.service).hasMatch())
            throw EngineError(u"Install.ini [Database] Service 값이 올바르지 않습니다: "_s + s.service);
        options << u"service="_s + s.service;
    }
    // Never wait for ever on a server that does not answer.
    options << u"connect_timeout=10"_s;
    // For example "sslmode=require;sslrootcert='/etc/ca.crt';connect_timeout=10".
    return options.join(u';');
}

QString where(const ServerConnection::Settings& s)
{
    // The service's name alone only when no host is given; otherwise host and port.
    if (!s.service.isEmpty() && s.host.isEmpty())
        return s.service;
    return s.host + u':' + QString::number(s.port);
}

// The operator's message for a failed connection; libpq's own text goes on the second line.
QString failureMessage(const ServerConnection::Settings& s, const QString& reason)
{
    // Matched in lower case, since libpq's wording may vary in case.
    const QString lower = reason.toLower();
    QString first;
    if (lower.contains(u"password authentication failed"_s) || lower.contains(u"no password supplied"_s) ||
        lower.contains(u"authentication failed"_s))
        first =
            u"데이터베이스 서버에 로그인할 수 없습니다. 사용자 이름과 암호를 확인하세요. (%1)"_s.arg(s.user);
    else if (lower.contains(u"database \""_s) && lower.contains(u"does not exist"_s))
        first = u"데이터베이스 서버에 데이터베이스가 없습니다: "_s + s.database;
    else
        first = u"데이터베이스 서버에 연결할 수 없습니다: "_s + where(s);
    // An empty reason gives the first line alone.
    return reason.isEmpty() ? first : first + u'\n' + reason;
}

} // namespace

bool ServerConnection::configured()
{
    const QString file = iniFile();
    if (!QFileInfo::exists(file))
        return false;
    TIniFile ini(file);
    // Trimmed and without regard to case, so "qpsql " also chooses the server.
    return ini.readString(Section.toString(), u"Driver"_s)
               .trimmed()
               .compare(DriverName, Qt::CaseInsensitive) == 0;
}

QString ServerConnection::quotedValue(const QString& value)
{
    QString v = value;
    // Backslashes are doubled before quotes are escaped; the other way round would double the
    // backslash just added. Example: C:\a'b becomes 'C:\\a\'b'.
    v.replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s);
    return u'\'' + v + u'\'';
}

bool ServerConnection::backsUpAtExit()
{
    const QString file = iniFile();
    // A missing file or key means no backup at exit.
    return QFileInfo::exists(file) && TIniFile(file).readBool(Section.toString(), u"BackupAtExit"_s, false);
}

ServerConnection::Settings ServerConnection::settings()
{
    TIniFile ini(iniFile());
    const QString section = Section.toString();
    Settings s;
    s.host = ini.readString(section, u"Host"_s).trimmed();
    // Values are trimmed; a missing Port gives 5432.
    s.port = ini.readInteger(section, u"Port"_s, 5432);
    s.database = ini.readString(section, u"Database"_s).trimmed();
    s.user = ini.readString(section, u"User"_s).trimmed();
    s.passwordFile = ini.readString(section, u"PasswordFile"_s).trimmed();
    s.sslMode = ini.readString(section, u"SslMode"_s).trimmed();
    s.sslRootCert = ini.readString(section, u"SslRootCert"_s).trimmed();
    s.service = ini.readString(section, u"Service"_s).trimmed();
    return s;
}

QString ServerConnection::locationText(const Settings& s)
{
    if (!s.service.isEmpty())
        return u"서버 서비스 "_s + s.service;
    const QString host = s.host.isEmpty() ? u"localhost"_s : s.host;
    // The first arg fills %1 and %2, the second %3; an empty host is shown as localhost.
    return u"서버 %1 (%2:%3)"_s.arg(s.database, host).arg(s.port);
}

void ServerConnection::open(QSqlDatabase& db, const Settings& s)
{
    // With a service, Database and User may stay empty since the service can supply them.
    if (s.service.isEmpty() && (s.database.isEmpty() || s.user.isEmpty()))
        throw EngineError(u"Install.ini [Database]에 Database와 User를 적으세요."_s);
    if (s.port <= 0 || s.port > 65535)
        throw EngineError(u"Install.ini [Database] Port 값이 올바르지 않습니다."_s);
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setDatabaseName(s.database);
    db.setUserName(s.user);
    // Without PasswordFile no password is set and libpq looks for one itself.
    if (!s.passwordFile.isEmpty())
        db.setPassword(readPassword(s.passwordFile));
    db.setConnectOptions(connectOptions(s));
    if (!db.open()) {
        const QSqlError e = db.lastError();
        // The driver's database text holds libpq's own words; the general text is the fallback.
        const QString reason = (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed();
        throw EngineError(failureMessage(s, reason));
    }
}

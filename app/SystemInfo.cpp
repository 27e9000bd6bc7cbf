/*
 * Turns the running system's kernel name and version, the account owner, the organisation and the
 * physical memory into display text.
 */
#include "SystemInfo.h"

#include "DisplayFormat.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

QString SystemInfo::platformText(const QString& name, const QString& version)
{
    // Kernel versions read "6.1.0-18-amd64": major, minor, build and whatever follows.
    static const QRegularExpression parts(u"^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?[.-]?(.*)$"_s);
    // Example: Linux with "6.1.0-18-amd64" gives 6, 1 and 0, the dash is dropped and "18-amd64"
    // stays, so the result is "Linux 6.1 (0.18-amd64)". A version that does not start with a digit
    // is shown unchanged after the name.
    const QRegularExpressionMatch m = parts.match(version.trimmed());
    if (!m.hasMatch())
        return QString(name + u' ' + version).trimmed();
    // toInt parses each capture, so a missing part reads as 0 and leading zeros fall away.
    const auto number = [&m](int i) { return QString::number(m.captured(i).toInt()); };
    return u"%1 %2.%3 (%4.%5)"_s.arg(name, number(1), number(2), number(3), m.captured(4)).trimmed();
}

QString SystemInfo::platformText()
{
    QString name = QSysInfo::kernelType();
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return platformText(name, QSysInfo::kernelVersion());
}

QString SystemInfo::ownerName()
{
    if (const passwd* pw = getpwuid(getuid())) {
        // The first comma-separated field of the account's comment is taken as the full name.
        // Without one the login name is used, and without an account entry $USER.
        const QString fullName = QString::fromLocal8Bit(pw->pw_gecos).section(u',', 0, 0).trimmed();
        if (!fullName.isEmpty())
            return fullName;
        return QString::fromLocal8Bit(pw->pw_name);
    }
    return qEnvironmentVariable("USER");
}

QString SystemInfo::organisation()
{
    const QString fromEnvironment = qEnvironmentVariable("ORGANIZATION").trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QFile file(u"/etc/organization"_s);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString::fromUtf8(file.readLine()).trimmed();
    return {};
}

QString SystemInfo::memoryText(qint64 bytes)
{
    // Integer division drops partial megabytes: 1,572,864 bytes give 1.
    return FormatFloat(u"#,###\" MB\""_s, double(bytes / (1024 * 1024)));
}

QString SystemInfo::memoryText()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // When sysconf reports no value, the memory reads as 0.
    return memoryText(pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0);
}

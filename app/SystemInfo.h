#pragma once

#include <QString>

// What the about window tells of the computer the program runs on.
namespace SystemInfo {

// The platform's name and its version as "major.minor (build.rest)", e.g. "Linux 6.1 (0.18-amd64)".
QString platformText();
QString platformText(const QString& name, const QString& version);

// The system's owner: the full name of the account running the program, else its login name.
QString ownerName();
// The organisation the system is registered to: $ORGANIZATION, else the first line of /etc/organization.
QString organisation();

// Physical memory in megabytes, "#,### MB".
QString memoryText();
QString memoryText(qint64 bytes);

} // namespace SystemInfo

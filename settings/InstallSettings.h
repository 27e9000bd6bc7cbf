#pragma once

#include <QString>

// Values fixed per installation rather than per desk: the master operator's first password, the network
// time server and the seller's details shown when SaleInfo.ini lacks them. They are read from Install.ini
// beside the program; each missing key gives the value the program ships with.
namespace InstallSettings {

inline const QString FileName = QStringLiteral("Install.ini");

// [Operators] MasterPassword: used once, hashed, when the operator list is empty.
QString masterPassword();
// [Time] Server: "host" or "host:port" (port 123 by default); empty turns the time step off.
QString timeServer();
// [Security] KeyFile: the key that seals resident numbers; a relative name is taken from the program folder.
// It must lie outside the data folder, which backups copy.
QString residentKeyFile();
// [SalesInfo] Home, Email, Name, Tel: the seller's own values.
QString saleInfoDefault(const QString& key);

} // namespace InstallSettings

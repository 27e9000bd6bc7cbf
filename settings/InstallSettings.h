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
// [SalesInfo] Home, Email, Name, Tel: the seller's own values.
QString saleInfoDefault(const QString& key);

// [Download] Server: the maker's download server ("https://host[:port]"); empty turns the downloads off.
QString downloadServer();
// [Download] SoundPath: the folder of the voice prompts on that server.
QString soundPath();
// [Download] CaFile: a PEM file of certificate authorities trusted besides the system's; empty uses only
// the system's.
QString caFile();
// [Download] PublicKey: the minisign public key (its base64 line) that programs and libraries fetched from
// the network must be signed with; empty refuses every such download.
QString publicKey();

} // namespace InstallSettings

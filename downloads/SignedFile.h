#pragma once

#include <QString>

// A program or library kept on disk with its signature beside it (<file>.minisig), checked against the
// public key of Install.ini before it is started or loaded.
namespace SignedFile {

// Empty when the file carries a valid signature of the configured key, else why not.
QString check(const QString& path);

} // namespace SignedFile

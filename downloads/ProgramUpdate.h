#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class Downloader;

// The program's own update on Linux (drivana-update): the update server holds a small manifest,
// /update/drivana.inf, signed by the maker (drivana.inf.minisig beside it):
//     version=1.2.1.0
//     file=Drivana
//     size=12345678
//     sha256=<64 hex digits>
// When its version is higher than the running one, /upfile/<file> is fetched beside the program file,
// checked against the size and digest, the running file is copied into backup/, and the new file takes
// the program file's place in one rename. Nothing else of the program folder (Data, the ini files, Backup,
// pic, sound) is touched; any failure leaves the old program as it was.
namespace ProgramUpdate {

struct Manifest
{
    QString version;
    QString file;
    qint64 size = 0;
    QByteArray sha256; // 32 bytes
};

// nullopt with `error` when a field is missing or malformed, or the file is not a plain file name.
std::optional<Manifest> parseManifest(const QByteArray& text, QString* error);
// Dotted version numbers compared by number: negative, 0 or positive.
int compareVersions(const QString& a, const QString& b);
// The SHA-256 of a file; empty when it cannot be read.
QByteArray sha256File(const QString& path);

struct Outcome
{
    enum class Kind { UpToDate, Available, Updated, Failed };
    Kind kind = Kind::Failed;
    QString text;    // for the operator
    QString version; // the server's
};

struct Request
{
    QString server;         // the update server's base address
    QString publicKey;      // minisign public key line
    QString programFile;    // the file to replace
    QString currentVersion; // the running program's
    bool checkOnly = false; // report a newer version without fetching it
};
Outcome run(Downloader& downloader, const Request& request);

} // namespace ProgramUpdate

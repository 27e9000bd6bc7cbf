#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// Signatures in minisign's file format, checked with libsodium's Ed25519: a public key is the base64 line
// of a minisign.pub file; a signature file (<file>.minisig) holds an untrusted comment, the signature of
// the file (legacy "Ed": of the file itself; "ED": of its BLAKE2b-512 digest), a trusted comment and the
// signature of the file's signature together with that comment. Both signatures must hold.
namespace Minisign {

struct PublicKey
{
    std::array<unsigned char, 8> keyId{};
    std::array<unsigned char, 32> key{};
};

// A signature file larger than this is refused unread: a real one is a few hundred bytes.
constexpr qint64 MaxSignatureSize = 8192;
// A legacy signature covers the whole file, which must then be read into memory.
constexpr qint64 MaxLegacyFileSize = 512LL * 1024 * 1024;

// The key from its base64 line, or from a whole minisign.pub file; nullopt when it is not one.
std::optional<PublicKey> parsePublicKey(const QString& text);

struct Verdict
{
    bool ok = false;
    QString error; // why not, for the operator
    QString trustedComment;
};

// Checks `signature` (the content of a .minisig file) for the data or the file.
Verdict verify(const QByteArray& data, const QByteArray& signature, const PublicKey& key);
Verdict verifyFile(const QString& path, const QByteArray& signature, const PublicKey& key);

} // namespace Minisign

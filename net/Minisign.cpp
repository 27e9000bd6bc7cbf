/*
 * Reads minisign keys and signature files and checks them with libsodium. verify and verifyFile
 * differ only in the Reader that feeds the content, and both go through check. check parses the
 * signature and matches its key id against the key. It then verifies the file signature, over the
 * BLAKE2b-512 digest for "ED" or over the whole content for "Ed". Last, it verifies the global
 * signature over the file signature together with the trusted comment.
 */
#include "Minisign.h"

#include <QFile>
#include <QList>

#include <sodium.h>

#include <cstring>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The same size as PublicKey::keyId, which the memcmp-like array comparison in check relies on.
constexpr int KeyIdBytes = 8;
constexpr int SigBytes = crypto_sign_BYTES;
constexpr int HashBytes = crypto_generichash_BYTES_MAX; // BLAKE2b-512

QString badFormat()
{
    return u"서명 파일의 형식이 올바르지 않습니다."_s;
}

struct Signature
{
    bool prehashed = false;
    std::array<unsigned char, KeyIdBytes> keyId{};
    std::array<unsigned char, SigBytes> sig{};
    QByteArray trustedComment; // the text after "trusted comment: "
    std::array<unsigned char, SigBytes> globalSig{};
};

// AbortOnBase64DecodingErrors turns any bad character into nullopt instead of a partly decoded
// result.
std::optional<QByteArray> decodeBase64(const QByteArray& line)
{
    const auto result =
        QByteArray::fromBase64Encoding(line.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

// Example: "a\r\nb\n" gives ["a", "b"]; the CR is removed from each line, and the empty piece
// after the final newline is dropped.
QList<QByteArray> lines(const QByteArray& text)
{
    QList<QByteArray> out = text.split('\n');
    for (QByteArray& line : out)
        if (line.endsWith('\r'))
            line.chop(1);
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

std::optional<Signature> parseSignature(const QByteArray& text)
{
    const QList<QByteArray> l = lines(text);
    static const QByteArray untrusted = "untrusted comment: ";
    static const QByteArray trusted = "trusted comment: ";
    // Exactly four lines: untrusted comment, signature, trusted comment, global signature.
    if (l.size() != 4 || !l[0].startsWith(untrusted) || !l[2].startsWith(trusted))
        return std::nullopt;
    const auto sig = decodeBase64(l[1]);
    const auto global = decodeBase64(l[3]);
    // The signature line decodes to 2 algorithm bytes, 8 key id bytes and a 64-byte Ed25519
    // signature, 74 bytes in all; the global line is just the 64-byte signature.
    if (!sig || !global || sig->size() != 2 + KeyIdBytes + SigBytes || global->size() != SigBytes)
        return std::nullopt;
    Signature s;
    const QByteArray alg = sig->left(2);
    if (alg == "ED")
        s.prehashed = true;
    else if (alg != "Ed")
        return std::nullopt;
    std::memcpy(s.keyId.data(), sig->constData() + 2, KeyIdBytes);
    std::memcpy(s.sig.data(), sig->constData() + 2 + KeyIdBytes, SigBytes);
    // Kept as raw bytes because the global signature covers exactly these bytes.
    s.trustedComment = l[2].mid(trusted.size());
    std::memcpy(s.globalSig.data(), global->constData(), SigBytes);
    return s;
}

// Feeds the signed content to `update` in pieces; false when it could not be read.
using Reader = std::function<bool(const std::function<void(const unsigned char*, size_t)>& update)>;

Minisign::Verdict check(const Reader& read, qint64 size, const QByteArray& signature,
                        const Minisign::PublicKey& key)
{
    Minisign::Verdict v;
    // sodium_init returns 1 when it was already initialised, so calling it on every check is fine;
    // only a negative value is a failure.
    if (sodium_init() < 0) {
        v.error = u"서명을 확인할 수 없습니다."_s;
        return v;
    }
    // Checked before parsing, so an oversized input is refused without being read further.
    if (signature.size() > Minisign::MaxSignatureSize) {
        v.error = u"서명 파일이 너무 큽니다."_s;
        return v;
    }
    const auto sig = parseSignature(signature);
    if (!sig) {
        v.error = badFormat();
        return v;
    }
    // A signature made with another key is reported as such before any content is read.
    if (sig->keyId != key.keyId) {
        v.error = u"설정된 공개키로 서명된 파일이 아닙니다."_s;
        return v;
    }

    bool verified = false;
    if (sig->prehashed) {
        crypto_generichash_state state;
        // No key and a 64-byte output: plain BLAKE2b-512.
        crypto_generichash_init(&state, nullptr, 0, HashBytes);
        if (!read([&](const unsigned char* p, size_t n) { crypto_generichash_update(&state, p, n); })) {
            v.error = u"파일을 읽을 수 없습니다."_s;
            return v;
        }
        unsigned char digest[HashBytes];
        crypto_generichash_final(&state, digest, HashBytes);
        verified = crypto_sign_verify_detached(sig->sig.data(), digest, HashBytes, key.key.data()) == 0;
    } else {
        // The size limit comes before reading, because this path holds the whole content in
        // memory.
        if (size > Minisign::MaxLegacyFileSize) {
            v.error = u"파일이 너무 커서 서명을 확인할 수 없습니다."_s;
            return v;
        }
        QByteArray all;
        all.reserve(size);
        if (!read([&](const unsigned char* p, size_t n) {
                all.append(reinterpret_cast<const char*>(p), static_cast<qsizetype>(n));
            })) {
            v.error = u"파일을 읽을 수 없습니다."_s;
            return v;
        }
        verified = crypto_sign_verify_detached(
                       sig->sig.data(), reinterpret_cast<const unsigned char*>(all.constData()),
                       static_cast<unsigned long long>(all.size()), key.key.data()) == 0;
    }
    if (!verified) {
        v.error = u"서명이 올바르지 않습니다."_s;
        return v;
    }

    // The global signature covers the 64 signature bytes followed by the trusted comment's bytes.
    QByteArray global(reinterpret_cast<const char*>(sig->sig.data()), SigBytes);
    global += sig->trustedComment;
    if (crypto_sign_verify_detached(sig->globalSig.data(),
                                    reinterpret_cast<const unsigned char*>(global.constData()),
                                    static_cast<unsigned long long>(global.size()), key.key.data()) != 0) {
        v.error = u"서명의 신뢰 주석이 올바르지 않습니다."_s;
        return v;
    }
    v.ok = true;
    v.trustedComment = QString::fromUtf8(sig->trustedComment);
    return v;
}

} // namespace

std::optional<Minisign::PublicKey> Minisign::parsePublicKey(const QString& text)
{
    // A whole minisign.pub has an untrusted comment first; the key is the last line.
    const QList<QByteArray> l = lines(text.toUtf8().trimmed());
    if (l.isEmpty())
        return std::nullopt;
    const auto raw = decodeBase64(l.last());
    if (!raw || raw->size() != 2 + KeyIdBytes + crypto_sign_PUBLICKEYBYTES || raw->left(2) != "Ed")
        return std::nullopt;
    PublicKey key;
    std::memcpy(key.keyId.data(), raw->constData() + 2, KeyIdBytes);
    std::memcpy(key.key.data(), raw->constData() + 2 + KeyIdBytes, crypto_sign_PUBLICKEYBYTES);
    return key;
}

Minisign::Verdict Minisign::verify(const QByteArray& data, const QByteArray& signature, const PublicKey& key)
{
    // The data is fed in a single piece, and this reader never fails.
    const Reader read = [&](const auto& update) {
        update(reinterpret_cast<const unsigned char*>(data.constData()), static_cast<size_t>(data.size()));
        return true;
    };
    return check(read, data.size(), signature, key);
}

Minisign::Verdict Minisign::verifyFile(const QString& path, const QByteArray& signature, const PublicKey& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Verdict v;
        v.error = u"파일을 읽을 수 없습니다."_s;
        return v;
    }
    // Reads in 64 KiB blocks until read returns 0; a negative read makes check report that the
    // file cannot be read.
    const Reader read = [&](const auto& update) {
        QByteArray block(1 << 16, Qt::Uninitialized);
        for (;;) {
            const qint64 n = file.read(block.data(), block.size());
            if (n < 0)
                return false;
            if (n == 0)
                return true;
            update(reinterpret_cast<const unsigned char*>(block.constData()), static_cast<size_t>(n));
        }
    };
    // The size is taken when the file is opened; only the legacy path uses it, for its limit and
    // for the reserve.
    return check(read, file.size(), signature, key);
}

/*
 * Stores passwords as libsodium Argon2id strings and checks typed passwords against either such a
 * string or a plain text carried over in older rows. libsodium is initialised once, on first use,
 * through a function-local static.
 */
#include "PasswordHash.h"

#include "EngineError.h"

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace {

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Rows brought over from older installations: compared in constant time for equal lengths.
bool plainMatches(const QByteArray& stored, const QByteArray& typed)
{
    return stored.size() == typed.size() &&
           sodium_memcmp(stored.constData(), typed.constData(), size_t(stored.size())) == 0;
}

} // namespace

QString PasswordHash::make(const QString& password)
{
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (!sodiumReady() ||
        crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw EngineError(u"비밀번호를 저장할 수 없습니다."_s);
    return QString::fromLatin1(out);
}

bool PasswordHash::isHash(const QString& stored)
{
    return stored.startsWith(u"$argon2id$"_s);
}

bool PasswordHash::matches(const QString& stored, const QString& typed)
{
    // An empty stored password matches only an empty typed one.
    if (stored.isEmpty())
        return typed.isEmpty();
    const QByteArray typedUtf8 = typed.toUtf8();
    // Anything not starting with the Argon2id prefix is taken as plain text.
    if (!isHash(stored))
        return plainMatches(stored.toUtf8(), typedUtf8);
    const QByteArray hash = stored.toLatin1();
    return sodiumReady() &&
           crypto_pwhash_str_verify(hash.constData(), typedUtf8.constData(), quint64(typedUtf8.size())) == 0;
}

bool PasswordHash::needsRehash(const QString& stored)
{
    const QByteArray hash = stored.toLatin1();
    // libsodium gives -1 for a string that is not a valid hash, so plain rows also report that
    // they need rehashing.
    return crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

#pragma once

#include <QString>

// Operator passwords are kept only as Argon2id hash strings (libsodium's crypto_pwhash_str form): the
// operator list and the import of an older installation's operators make them here.
namespace PasswordHash {

// Throws EngineError when the hash cannot be made.
QString make(const QString& password);
bool isHash(const QString& stored);
// An empty stored form matches only an empty password. A stored form that is not a hash (a password
// brought over from an older installation) is compared as it stands.
bool matches(const QString& stored, const QString& typed);
// A hash made with weaker settings than the current ones.
bool needsRehash(const QString& stored);

} // namespace PasswordHash

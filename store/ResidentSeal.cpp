/*
 * Seals resident numbers with libsodium's XChaCha20-Poly1305 under one key read from a key file.
 * The key, its state and any failure reason live in one ring shared by the whole process.
 * prepare() must run first: it loads or creates the key and checks it against a value already
 * sealed in the data, and seal() and open() work only while the state is Ready. A sealed value is
 * the prefix followed by the base64 of the key id, a random nonce, and the ciphertext with its
 * MAC. forInput() gives an edit field the whole number when its seal opens, and
 * sealStoredNumbers() turns stored whole numbers into masked text plus a seal.
 */
#include "ResidentSeal.h"

#include "Cp949.h"
#include "DataSet.h"
#include "Database.h"
#include "DisplayFormat.h"
#include "EngineError.h"
#include "ProgramFolder.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <sodium.h>

#include <array>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Marks a sealed value; decoded() and isSealed() look only at this start.
constexpr QLatin1StringView Prefix("$S1$");
constexpr QLatin1StringView KeyHeader("DRIVANA-RESIDENT-KEY-1 ");
constexpr int KeyIdBytes = 4;

// The key and id are meaningful only once prepare() has set the state to Ready, and fail() zeros
// them on every failure.
struct KeyRing
{
    QString file;
    ResidentSeal::KeyState state = ResidentSeal::KeyState::NotLoaded;
    QString reason;
    std::array<unsigned char, crypto_secretbox_xchacha20poly1305_KEYBYTES> key{};
    std::array<unsigned char, KeyIdBytes> id{};
};

// One ring for the whole process, made on the first call.
KeyRing& ring()
{
    static KeyRing r;
    return r;
}

// sodium_memzero clears the key in a way the compiler may not drop as a dead store. The state and
// reason are left unchanged.
void forget()
{
    KeyRing& r = ring();
    sodium_memzero(r.key.data(), r.key.size());
    r.id.fill(0);
}

// A short fingerprint of the key stored with each value: a value sealed under another range's key is told
// apart from a tampered one, and the key check at start needs no decryption.
std::array<unsigned char, KeyIdBytes> keyIdOf(const unsigned char* key)
{
    // The resident key is the hash key and this fixed text is the message, so the id depends only
    // on the key. Only the first KeyIdBytes of the 16-byte hash are kept.
    static constexpr unsigned char context[] = "Drivana resident key id";
    std::array<unsigned char, crypto_generichash_BYTES_MIN> hash{};
    crypto_generichash(hash.data(), hash.size(), context, sizeof context - 1, key,
                       crypto_secretbox_xchacha20poly1305_KEYBYTES);
    std::array<unsigned char, KeyIdBytes> id{};
    std::copy_n(hash.begin(), KeyIdBytes, id.begin());
    return id;
}

// Every failure passes through here, so a failed prepare never leaves an earlier key usable. The
// state is returned, so callers can write return fail(...).
ResidentSeal::KeyState fail(ResidentSeal::KeyState state, const QString& reason)
{
    forget();
    ring().state = state;
    ring().reason = reason;
    return state;
}

// Empty for text without the prefix or with invalid base64, because the decode aborts on any bad
// character. Callers then see fewer than MinSealedBytes and reject it.
QByteArray decoded(const QString& sealed)
{
    if (!sealed.startsWith(Prefix))
        return {};
    const auto r = QByteArray::fromBase64Encoding(sealed.mid(Prefix.size()).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    return r ? r.decoded : QByteArray();
}

// The id, nonce and MAC with no plaintext: 4 + 24 + 16 = 44 bytes, which is what an empty string
// seals to.
constexpr int MinSealedBytes =
    KeyIdBytes + crypto_secretbox_xchacha20poly1305_NONCEBYTES + crypto_secretbox_xchacha20poly1305_MACBYTES;

// One sealed value of the data, to tell whether the key at hand is theirs; empty when none is sealed.
QString anySealedValue(TDatabase& db)
{
    // Returns the first sealed value found in schema order, so a check reads at most one value.
    for (const TableDef& t : Schema::tables()) {
        for (const FieldDef& f : t.fields) {
            const QString seal = ResidentSeal::sealFieldOf(t, f);
            // A seal column that the schema defines but this database lacks is skipped rather than
            // queried.
            if (seal.isEmpty() || !db.columnNames(t.name).contains(seal, Qt::CaseInsensitive))
                continue;
            // Empty seals are passed over: they carry no id for prepare() to compare.
            const QVariant v = db.scalar(u"SELECT %1 FROM %2 WHERE %1 IS NOT NULL AND %1 <> '' LIMIT 1"_s.arg(
                db.dialect().name(seal), db.dialect().name(t.name)));
            if (!v.isNull())
                return v.toString();
        }
    }
    return {};
}

ResidentSeal::KeyState readKey(const QString& file)
{
    QFile f(file);
    // A file that exists but cannot be opened counts as Damaged, not Missing, so prepare() never
    // writes a new key in its place.
    if (!f.open(QIODevice::ReadOnly))
        return fail(ResidentSeal::KeyState::Damaged,
                    u"주민번호 암호 키 파일을 읽을 수 없습니다: %1\r%2"_s.arg(QDir::toNativeSeparators(file),
                                                                              f.errorString()));
    // A key file is one short line; anything much longer is not one.
    const QByteArray text = f.read(256).trimmed();
    // The line must start with the header, and the rest must be base64 of exactly the key size (32
    // bytes); anything else makes the file Damaged.
    const auto key = text.startsWith(KeyHeader.latin1())
                         ? QByteArray::fromBase64Encoding(text.mid(KeyHeader.size()),
                                                          QByteArray::AbortOnBase64DecodingErrors)
                         : QByteArray::FromBase64Result{};
    if (!key || key.decoded.size() != qsizetype(ring().key.size()))
        return fail(ResidentSeal::KeyState::Damaged,
                    u"주민번호 암호 키 파일이 손상되었습니다: %1"_s.arg(QDir::toNativeSeparators(file)));
    // The key enters the ring here, but the state becomes Ready only after prepare() has also
    // checked it against the data.
    std::copy_n(reinterpret_cast<const unsigned char*>(key.decoded.constData()), ring().key.size(),
                ring().key.begin());
    QByteArray wipe = key.decoded;
    sodium_memzero(wipe.data(), size_t(wipe.size()));
    // Only the owner may read the key, whoever copied it here.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ResidentSeal::KeyState::Ready;
}

ResidentSeal::KeyState writeNewKey(const QString& file)
{
    KeyRing& r = ring();
    // A fresh random key goes straight into the ring. The file holds the header, the key's base64
    // and a newline, which is the form readKey expects.
    randombytes_buf(r.key.data(), r.key.size());
    QByteArray line =
        QByteArray(KeyHeader.latin1()) +
        QByteArray(reinterpret_cast<const char*>(r.key.data()), qsizetype(r.key.size())).toBase64() + '\n';
    QFile f(file);
    // Created owner-only from the first byte, and never over an existing file.
    const bool opened =
        f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Open, a complete write and a flush must all succeed; on Unix, fsync must also succeed before
    // the key counts as written.
    bool ok = opened && f.write(line) == line.size() && f.flush();
#ifdef Q_OS_UNIX
    ok = ok && ::fsync(f.handle()) == 0;
#endif
    // The line holds the key in base64, so it is wiped before the buffer is released.
    sodium_memzero(line.data(), size_t(line.size()));
    const QString error = f.errorString();
    f.close();
    // The file is removed only if this call opened it. NewOnly refuses an existing file, so one
    // that was already there is never deleted.
    if (!ok) {
        if (opened)
            QFile::remove(file);
        return fail(
            ResidentSeal::KeyState::Unwritten,
            u"주민번호 암호 키 파일을 만들 수 없습니다: %1\r%2"_s.arg(QDir::toNativeSeparators(file), error));
    }
    return ResidentSeal::KeyState::Ready;
}

} // namespace

// A masked field's seal column is its own name plus "Seal", and only if the table defines that
// column. A masked X with a column XSeal gives XSeal; without XSeal the result is empty.
QString ResidentSeal::sealFieldOf(const TableDef& table, const FieldDef& field)
{
    if (!field.masked)
        return {};
    const FieldDef* seal = table.field(field.name + u"Seal"_s);
    return seal ? seal->name : QString();
}

bool ResidentSeal::isSealName(const QString& fieldName)
{
    // Built once from the schema on the first call and then reused; names are compared without
    // regard to case.
    static const QStringList sealed = [] {
        QStringList names;
        for (const TableDef& t : Schema::tables()) {
            for (const FieldDef& f : t.fields) {
                const QString seal = sealFieldOf(t, f);
                if (!seal.isEmpty() && !names.contains(seal, Qt::CaseInsensitive))
                    names << seal;
            }
        }
        return names;
    }();
    return sealed.contains(fieldName, Qt::CaseInsensitive);
}

void ResidentSeal::setKeyFile(const QString& path)
{
    ring().file = path;
}

QString ResidentSeal::keyFile()
{
    // When no path has been set, the key file is KeyFileName in the program folder.
    return ring().file.isEmpty() ? ProgramFolder::file(KeyFileName) : ring().file;
}

ResidentSeal::KeyState ResidentSeal::prepare(TDatabase& db)
{
    // sodium_init() returns -1 only on failure; without it no key can be read or made.
    if (sodium_init() < 0)
        return fail(KeyState::Damaged, u"암호 라이브러리를 초기화할 수 없습니다."_s);
    // Any key from an earlier prepare is wiped first, so a failure below leaves none behind.
    forget();
    const QString file = keyFile();
    // The sample is read before the key file is touched, because it decides whether a missing file
    // may be replaced by a new key.
    const QString sample = anySealedValue(db);
    KeyState s = KeyState::Ready;
    // File present: read it. File absent with sealed data: Missing. File absent and nothing
    // sealed: write a new key.
    if (QFileInfo::exists(file))
        s = readKey(file);
    else if (!sample.isEmpty())
        // A new key would make every sealed number unreadable for good: the operator must bring the old one.
        return fail(KeyState::Missing,
                    u"주민번호 암호 키 파일이 없습니다: %1"_s.arg(QDir::toNativeSeparators(file)));
    else
        s = writeNewKey(file);
    if (s != KeyState::Ready)
        return s;
    // The id is computed for a new key too, so the first seal() already carries it.
    ring().id = keyIdOf(ring().key.data());
    if (!sample.isEmpty()) {
        const QByteArray raw = decoded(sample);
        // A sample too short to hold an id, or with a different id, was sealed under another key:
        // the result is Wrong and the loaded key is wiped. Only the id is compared; nothing is
        // decrypted here.
        if (raw.size() < MinSealedBytes ||
            !std::equal(ring().id.begin(), ring().id.end(),
                        reinterpret_cast<const unsigned char*>(raw.constData())))
            return fail(KeyState::Wrong, u"주민번호 암호 키가 이 자료의 키와 다릅니다: %1"_s.arg(
                                             QDir::toNativeSeparators(file)));
    }
    // Ready is set only here, after every check, and any old reason is cleared.
    ring().state = KeyState::Ready;
    ring().reason.clear();
    return KeyState::Ready;
}

ResidentSeal::KeyState ResidentSeal::state()
{
    return ring().state;
}

bool ResidentSeal::ready()
{
    return ring().state == KeyState::Ready;
}

QString ResidentSeal::reason()
{
    if (ready())
        return {};
    // Before any prepare() has run, the reason is empty, so a fixed message saying the key was not
    // read is returned.
    return ring().reason.isEmpty() ? u"주민번호 암호 키를 읽지 않았습니다."_s : ring().reason;
}

QString ResidentSeal::unavailableMessage()
{
    if (ready())
        return {};
    // The reason is followed by what the operator may still do: numbers show masked and cannot be
    // saved, other data works, and a restart with the key file in place brings them back.
    return reason() + u"\r\r주민번호는 확인할 수 없게 표시되고 저장할 수 없습니다. 다른 자료는 그대로 "
                      u"사용할 수 있습니다.\r키 파일을 제자리에 두고 프로그램을 다시 시작하세요."_s;
}

QString ResidentSeal::seal(const QString& whole)
{
    // Throws rather than store a whole number without its seal; the error carries the reason.
    if (!ready())
        throw EngineError(u"주민번호를 암호화할 수 없어 저장하지 않았습니다.\r"_s + reason());
    const QByteArray plain = whole.toUtf8();
    // A 14-byte UTF-8 number gives 44 + 14 = 58 raw bytes, which is 80 base64 characters, or 84
    // with the prefix.
    QByteArray raw(MinSealedBytes + plain.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(raw.data());
    std::copy(ring().id.begin(), ring().id.end(), out);
    unsigned char* nonce = out + KeyIdBytes;
    // A new random nonce for each value, so sealing the same number twice gives different text.
    randombytes_buf(nonce, crypto_secretbox_xchacha20poly1305_NONCEBYTES);
    crypto_secretbox_xchacha20poly1305_easy(nonce + crypto_secretbox_xchacha20poly1305_NONCEBYTES,
                                            reinterpret_cast<const unsigned char*>(plain.constData()),
                                            size_t(plain.size()), nonce, ring().key.data());
    return Prefix + QString::fromLatin1(raw.toBase64());
}

bool ResidentSeal::isSealed(const QString& text)
{
    return text.startsWith(Prefix);
}

std::optional<QString> ResidentSeal::open(const QString& sealed)
{
    const QByteArray raw = decoded(sealed);
    // Not ready, no prefix, bad base64 and too few bytes all give nullopt, the same result a wrong
    // key gives.
    if (!ready() || raw.size() < MinSealedBytes)
        return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(raw.constData());
    // An id that differs means another key sealed the value, and it is refused before any
    // decryption.
    if (!std::equal(ring().id.begin(), ring().id.end(), in))
        return std::nullopt;
    const unsigned char* nonce = in + KeyIdBytes;
    const unsigned char* box = nonce + crypto_secretbox_xchacha20poly1305_NONCEBYTES;
    // boxSize covers the ciphertext and the MAC. With at least 44 bytes it is at least 16, so the
    // plaintext size is never negative.
    const qsizetype boxSize = raw.size() - KeyIdBytes - crypto_secretbox_xchacha20poly1305_NONCEBYTES;
    QByteArray plain(boxSize - crypto_secretbox_xchacha20poly1305_MACBYTES, Qt::Uninitialized);
    // A nonzero result means the MAC did not verify, so no text is returned.
    if (crypto_secretbox_xchacha20poly1305_open_easy(reinterpret_cast<unsigned char*>(plain.data()), box,
                                                     size_t(boxSize), nonce, ring().key.data()) != 0)
        return std::nullopt;
    return QString::fromUtf8(plain);
}

bool ResidentSeal::isMaskedForm(const QString& text)
{
    // Empty counts as masked; otherwise the text is in masked form when masking it again leaves it
    // unchanged.
    return text.isEmpty() || MaskResidentNumber(text) == text;
}

ResidentSeal::Shown ResidentSeal::forInput(TDataSet& ds, const QString& field)
{
    const TField masked = ds.field(field);
    const QString text = masked.asString();
    // Only a field the definition marks as masked looks for a seal column; the index is -1 when
    // there is none.
    const int sealIndex = masked.def().masked ? ds.fieldIndex(masked.def().name + u"Seal"_s) : -1;
    const QString sealed = sealIndex < 0 ? QString() : ds.field(sealIndex).asString();
    // Without a seal, the stored text is returned as it is, with true and no message.
    if (sealed.isEmpty())
        return {text, true, {}};
    if (const auto whole = open(sealed))
        return {*whole, true, {}};
    // A seal that will not open gives the masked text with false. The message is a decryption
    // failure when the key is ready, or else the key's own reason.
    return {text, false,
            ready() ? u"주민번호를 복호화할 수 없습니다. 다른 키로 암호화되었거나 손상되었습니다."_s
                    : reason()};
}

int ResidentSeal::sealStoredNumbers(TDatabase& db)
{
    // Without a key nothing is rewritten and 0 is returned.
    if (!ready())
        return 0;
    int sealedCount = 0;
    // One transaction covers every table, and commit runs only after all of them, so an error
    // thrown part-way never reaches it.
    TTransaction tx(db);
    for (const TableDef& t : Schema::tables()) {
        for (const FieldDef& f : t.fields) {
            const QString sealColumn = sealFieldOf(t, f);
            if (sealColumn.isEmpty() || !db.tableExists(t.name))
                continue;
            const SqlDialect& d = db.dialect();
            // Rows are found by the table's own row-number field, or else by the dialect's row id
            // column.
            const QString key = d.name(t.rowNumberField().isEmpty() ? d.rowIdColumn() : t.rowNumberField());
            // Read first, written after: the update goes through a statement of its own.
            QList<std::pair<qint64, QString>> pending;
            {
                QSqlQuery q(db.connection());
                q.setForwardOnly(d.forwardOnlyReads());
                // The dialect's position test for an asterisk narrows the rows read; isMaskedForm
                // below still skips any value that is already masked.
                if (!q.exec(u"SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL AND %2 <> '' AND %4 = 0"_s.arg(
                        key, d.name(f.name), d.name(t.name), d.position(d.name(f.name), u"'*'"_s))))
                    throw EngineError(q.lastError().text());
                while (q.next())
                    pending.append({q.value(0).toLongLong(), q.value(1).toString()});
            }
            QSqlQuery update(db.connection());
            // Prepared once for each field and bound again for each row.
            if (!update.prepare(u"UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?"_s.arg(
                    d.name(t.name), d.name(f.name), d.name(sealColumn), key)))
                throw EngineError(update.lastError().text());
            for (const auto& [row, whole] : std::as_const(pending)) {
                // The value is cut to the field's size before it is masked and sealed, so the mask
                // and the seal cover the same text.
                const QString value = Cp949::cut(whole, f.size);
                // Empty or already masked values are left alone and not counted.
                if (isMaskedForm(value))
                    continue;
                // The column gets the masked form and the seal column the whole number; the row
                // key is bound last to match the WHERE.
                update.bindValue(0, MaskResidentNumber(value));
                update.bindValue(1, seal(value));
                update.bindValue(2, row);
                if (!update.exec())
                    throw EngineError(update.lastError().text());
                ++sealedCount;
            }
        }
    }
    // The checkpoint runs only after the commit, and only on SQLite when at least one row changed.
    tx.commit();
    // The whole numbers' old pages must not linger in the log either.
    if (sealedCount > 0 && !db.isServer())
        db.exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    // The count of rows rewritten, across all tables and fields.
    return sealedCount;
}

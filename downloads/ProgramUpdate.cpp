/*
 * Updates the program from the signed manifest on the update server. run fetches the manifest and
 * its minisign signature under size caps, verifies the signature before parseManifest reads any
 * field, and fetches the program file only for a higher version. The downloader is shared state,
 * so its size cap and its check of the received file are set before each fetch and reset
 * afterwards.
 */
#include "ProgramUpdate.h"

#include "Downloader.h"
#include "Minisign.h"
#include "SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 MaxManifestSize = 64 * 1024;

ProgramUpdate::Outcome failure(const QString& text)
{
    return {ProgramUpdate::Outcome::Kind::Failed, text, {}};
}

// Every trailing slash is stripped before a path that starts with one is appended, so a base
// ending in "//" still gives a single slash.
QString joined(QString server, const QString& path)
{
    while (server.endsWith(u'/'))
        server.chop(1);
    return server + path;
}

// The running file copied into backup/ beside it, replacing an older copy only once the new one is whole.
// Empty when done, otherwise why not.
QString backUp(const QString& programFile)
{
    const QFileInfo info(programFile);
    if (!info.exists())
        return {};
    const QString folder = info.dir().filePath(u"backup"_s);
    if (!QDir().mkpath(folder))
        return SaveFailedText(folder);
    QFile source(programFile);
    if (!source.open(QIODevice::ReadOnly))
        return source.errorString();
    QSaveFile copy(QDir(folder).filePath(info.fileName()));
    if (!copy.open(QIODevice::WriteOnly))
        return SaveFailedText(copy);
    // The copy goes in 1 MiB blocks. An empty read before the end means a read error, and a short
    // write fails the backup; the uncommitted QSaveFile then leaves any older copy in place.
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty())
            return source.errorString();
        if (copy.write(block) != block.size())
            return SaveFailedText(copy);
    }
    return CommitWhole(copy) ? QString() : SaveFailedText(copy);
}

} // namespace

std::optional<ProgramUpdate::Manifest> ProgramUpdate::parseManifest(const QByteArray& text, QString* error)
{
    Manifest m;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        const qsizetype eq = line.indexOf('=');
        if (line.isEmpty() || line.startsWith('#') || eq < 0)
            continue;
        const QByteArray key = line.left(eq).trimmed().toLower();
        const QByteArray value = line.mid(eq + 1).trimmed();
        // A sha256 value must be 64 characters that decode to 32 bytes. fromHex skips characters
        // that are not hex digits, so such a value decodes short and is stored empty. A size that
        // is not a number reads as 0.
        if (key == "version")
            m.version = QString::fromLatin1(value);
        else if (key == "file")
            m.file = QString::fromUtf8(value);
        else if (key == "size")
            m.size = value.toLongLong();
        else if (key == "sha256")
            m.sha256 = QByteArray::fromHex(value).size() == 32 && value.size() == 64
                           ? QByteArray::fromHex(value)
                           : QByteArray();
    }
    static const QRegularExpression versionForm(u"^\\d+(\\.\\d+){0,3}$"_s);
    static const QRegularExpression fileForm(u"^[A-Za-z0-9._-]+$"_s);
    // The file name may hold only letters, digits, '.', '_' and '-', and may not start with a dot,
    // so it carries no path separator. A missing field, a size of 0 or an empty digest all fail
    // here.
    if (!versionForm.match(m.version).hasMatch() || !fileForm.match(m.file).hasMatch() ||
        m.file.startsWith(u'.') || m.size <= 0 || m.sha256.size() != 32) {
        *error = u"업데이트 정보의 형식이 올바르지 않습니다."_s;
        return std::nullopt;
    }
    return m;
}

int ProgramUpdate::compareVersions(const QString& a, const QString& b)
{
    const QStringList pa = a.split(u'.');
    const QStringList pb = b.split(u'.');
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const qlonglong x = i < pa.size() ? pa[i].toLongLong() : 0;
        const qlonglong y = i < pb.size() ? pb[i].toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

QByteArray ProgramUpdate::sha256File(const QString& path)
{
    QFile file(path);
    // An unreadable file or a failed sodium_init gives an empty result, which never equals the
    // 32-byte digest, so run refuses the file.
    if (!file.open(QIODevice::ReadOnly) || sodium_init() < 0)
        return {};
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        if (n < 0)
            return {};
        if (n == 0)
            break;
        crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(block.constData()),
                                  static_cast<unsigned long long>(n));
    }
    QByteArray digest(crypto_hash_sha256_BYTES, Qt::Uninitialized);
    crypto_hash_sha256_final(&state, reinterpret_cast<unsigned char*>(digest.data()));
    return digest;
}

ProgramUpdate::Outcome ProgramUpdate::run(Downloader& downloader, const Request& request)
{
    if (request.server.isEmpty())
        return failure(Downloader::noServerText());
    const auto key = Minisign::parsePublicKey(request.publicKey);
    if (!key)
        return failure(u"서명을 확인할 공개키가 설정되지 않아 업데이트할 수 없습니다."_s);

    const QString manifestUrl = joined(request.server, u"/update/drivana.inf"_s);
    downloader.setMaxSize(MaxManifestSize);
    const Downloader::Result manifest = downloader.run(manifestUrl);
    downloader.setMaxSize(Minisign::MaxSignatureSize);
    // When the manifest fails, its result is reused for the signature, so the error reported below
    // comes from the first failed fetch.
    const Downloader::Result signature = manifest.ok ? downloader.run(manifestUrl + u".minisig"_s) : manifest;
    downloader.setMaxSize(0);
    if (!manifest.ok || !signature.ok)
        return failure(u"업데이트 정보를 받을 수 없습니다: "_s + (manifest.ok ? signature : manifest).error);
    // The signature covers the manifest's raw bytes and is checked before any of them are parsed.
    const Minisign::Verdict verdict = Minisign::verify(manifest.body, signature.body, *key);
    if (!verdict.ok)
        return failure(u"업데이트 정보의 서명이 올바르지 않습니다: "_s + verdict.error);
    QString error;
    const auto m = parseManifest(manifest.body, &error);
    if (!m)
        return failure(error);
    // A server version that is equal or lower counts as up to date, so the program is never
    // downgraded.
    if (compareVersions(m->version, request.currentVersion) <= 0)
        return {Outcome::Kind::UpToDate, u"최신 버전입니다."_s, m->version};
    if (request.checkOnly)
        return {Outcome::Kind::Available, u"새 버전 %1이 있습니다."_s.arg(m->version), m->version};

    // These are captured by value because the check is kept by the downloader and runs later on
    // the received temporary file.
    const Manifest expected = *m;
    const QString programFile = request.programFile;
    downloader.setCheck([expected, programFile](const QString& temp) -> QString {
        if (QFileInfo(temp).size() != expected.size || sha256File(temp) != expected.sha256)
            return u"받은 파일이 업데이트 정보와 다릅니다."_s;
        // The backup is made only after the new file matched the manifest, so a bad download
        // leaves the backup folder untouched.
        if (const QString why = backUp(programFile); !why.isEmpty())
            return u"실행 중인 프로그램을 backup 폴더에 복사할 수 없습니다.\r"_s + why;
        QFile::setPermissions(temp, QFile::permissions(temp) | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                        QFileDevice::ExeOther);
        return {};
    });
    const Downloader::Result file =
        downloader.run(joined(request.server, u"/upfile/"_s + m->file), programFile);
    downloader.setCheck({});
    if (!file.ok)
        return failure(u"새 프로그램을 받을 수 없습니다: "_s + file.error);
    return {Outcome::Kind::Updated, u"버전 %1(으)로 업데이트했습니다."_s.arg(m->version), m->version};
}

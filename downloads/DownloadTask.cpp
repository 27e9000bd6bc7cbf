/*
 * Runs one download of the family and returns an Outcome telling the screen what to show. run()
 * reads the server from the settings and branches by kind: a signed program fetches its minisign
 * signature first and is kept only if it verifies, the zipcode file is checked and then imported,
 * the voice prompts are fetched into a folder swap kept only when all arrive, and the rest are
 * plain fetches. A file check is set on the shared Downloader only for the fetches that need it
 * and cleared after them. m_running keeps run() from nesting, and cancel() acts only while it is
 * set.
 */
#include "DownloadTask.h"

#include "AppState.h"
#include "Dm.h"
#include "InstallSettings.h"
#include "Minisign.h"
#include "SaveFileCommit.h"
#include "SoundFolderSwap.h"
#include "WavCheck.h"
#include "ZipcodeImport.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

QString joined(QString server, const QString& path)
{
    while (server.endsWith(u'/'))
        server.chop(1);
    return server + path;
}

} // namespace

DownloadTask::DownloadTask(DownloadKind kind, QObject* parent)
    : QObject(parent), m_face(DownloadFace::of(kind)), m_downloader(this)
{
}

QString DownloadTask::noKeyText()
{
    return u"서명을 확인할 공개키가 설정되지 않아 프로그램 파일을 받을 수 없습니다."_s;
}

DownloadTask::Outcome DownloadTask::failed(const QString& error, bool sentNothing) const
{
    Outcome out;
    out.error = error;
    // Cancellation wins over every other case and leaves text and title empty.
    if (m_cancelled) {
        out.cancelled = true;
    } else if (sentNothing) {
        out.text = error;
        out.title = DownloadTitles::Status;
    } else if (error.contains(u"302 Found"_s)) {
        // A redirect that was not followed shows the answer itself.
        out.text = error;
        out.title = DownloadTitles::Exception;
    } else {
        out.text = m_face.failureText;
        out.title = DownloadTitles::Status;
    }
    return out;
}

void DownloadTask::cancel()
{
    if (!m_running)
        return;
    // The flag is set before stopping the downloader, so the failure that follows is reported by
    // failed() as a cancellation.
    m_cancelled = true;
    m_downloader.cancel();
}

DownloadTask::Outcome DownloadTask::fetch(const QString& url, const QString& target)
{
    const Downloader::Result r = m_downloader.run(url, target);
    if (!r.ok)
        return failed(r.error, r.sentNothing);
    Outcome out;
    out.ok = true;
    return out;
}

DownloadTask::Outcome DownloadTask::run()
{
    Outcome out;
    // A nested call gets a default Outcome: not ok, not cancelled, with no text.
    if (m_running)
        return out;
    m_running = true;
    m_cancelled = false;
    const QString server = InstallSettings::downloadServer();
    if (server.isEmpty()) {
        out = failed(Downloader::noServerText(), true);
    } else if (m_face.kind == DownloadKind::Sound) {
        out = runSound(server);
    } else {
        const QString path = m_face.paths.first();
        const QString url = joined(server, path);
        const QString target = m_face.targetOf(path);
        // The target folder is created before any fetch so the file can be written into it.
        QDir().mkpath(m_face.folder());
        if (m_face.signedCode)
            out = runSigned(url, target);
        else if (m_face.kind == DownloadKind::Zipcode)
            out = runZipcode(url, target);
        else
            out = fetch(url, target);
    }
    // The success text is set here once for every branch, so the branches only report ok.
    if (out.ok) {
        out.text = m_face.successText;
        out.title = DownloadTitles::Status;
    }
    m_running = false;
    return out;
}

DownloadTask::Outcome DownloadTask::runSigned(const QString& url, const QString& target)
{
    const auto key = Minisign::parsePublicKey(InstallSettings::publicKey());
    if (!key)
        return failed(noKeyText(), true);
    // The signature first, small and into memory; then the program, kept only when the signature holds.
    m_downloader.setMaxSize(Minisign::MaxSignatureSize);
    const Downloader::Result sig = m_downloader.run(url + u".minisig"_s);
    m_downloader.setMaxSize(0);
    if (!sig.ok)
        return failed(sig.error, sig.sentNothing);
    // The signature bytes and key are captured by value, so the check does not depend on sig or
    // key staying alive.
    m_downloader.setCheck([signature = sig.body, k = *key](const QString& temp) {
        return Minisign::verifyFile(temp, signature, k).error;
    });
    Outcome out = fetch(url, target);
    m_downloader.setCheck({});
    if (!out.ok)
        return out;
    // Kept beside the program, so that it is checked again before it is started.
    QSaveFile sigFile(target + u".minisig"_s);
    if (!sigFile.open(QIODevice::WriteOnly) || sigFile.write(sig.body) != sig.body.size() ||
        !CommitWhole(sigFile))
        return failed(SaveFailedText(sigFile));
    return out;
}

DownloadTask::Outcome DownloadTask::runZipcode(const QString& url, const QString& target)
{
    m_downloader.setCheck([](const QString& temp) { return ZipcodeImport::checkFile(temp); });
    Outcome out = fetch(url, target);
    m_downloader.setCheck({});
    if (!out.ok)
        return out;
    // The import runs only when Dm exists; the downloaded file stays in place either way.
    if (Dm) {
        const ZipcodeImport::Outcome imported = ZipcodeImport::replace(Dm->Database, target);
        if (!imported.ok)
            return failed(imported.error);
    }
    // The program ends after this screen, and the old table's indexes are never used with the new one.
    LoggedIn = false;
    ZipcodeImport::removeStaleIndexes(m_face.folder());
    return out;
}

DownloadTask::Outcome DownloadTask::runSound(const QString& server)
{
    SoundFolderSwap swap(m_face.folder());
    QString error;
    if (!swap.begin(&error))
        return failed(error);
    // Each prompt file must pass the WAV check before the downloader accepts it.
    m_downloader.setCheck([](const QString& temp) { return WavCheck::check(temp); });
    Outcome out;
    for (const QString& path : m_face.paths) {
        out = fetch(joined(server, path), m_face.targetOf(path));
        if (!out.ok)
            break; // the swap puts the old folder back
    }
    m_downloader.setCheck({});
    // keep() is called only when every prompt path arrived; a failure breaks the loop with out not
    // ok.
    if (out.ok)
        swap.keep();
    return out;
}

/*
 * Asks the operator to fetch a missing client library, downloading it and any companion file from
 * the configured download server and checking each against a detached signature and the configured
 * public key. The static fetch builds the dialog for one library and runs it modally. The button
 * handler walks filesOf in order and calls download for each file, accepting only when every file
 * arrived. download fetches the .minisig into memory first, then the file itself, with a check
 * callback that verifies the temporary copy while the progress bar follows the transfer.
 */
#include "TFrmDllDownLoad.h"

#include "ClientLibrary.h"
#include "Dialogs.h"
#include "Downloader.h"
#include "InstallSettings.h"
#include "Minisign.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// NoServerText is appended to the label when no server is set; NoKeyText is shown in a message box
// when the public key does not parse.
const QString TFrmDllDownLoad::NoServerText = u"다운로드 서버가 설정되지 않아 받을 수 없습니다."_s;
const QString TFrmDllDownLoad::NoKeyText = u"서명 확인 키가 설정되지 않아 받을 수 없습니다."_s;

TFrmDllDownLoad::TFrmDllDownLoad(const QString& fileName, const QString& target, QWidget* parent)
    : QDialog(parent), m_fileName(fileName), m_target(target)
{
    setWindowTitle(u"DLL 다운받기"_s);
    m_lbText = new QLabel(u"필요한 DLL 파일이 없습니다."_s, this);
    m_lbText->setObjectName(u"lbText"_s);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"ProgressBar1"_s);
    m_btnDownload = new QPushButton(u"DLL 전송받기"_s, this);
    m_btnDownload->setObjectName(u"btnDownload"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lbText);
    layout->addWidget(m_progress);
    layout->addWidget(m_btnDownload);
    // With no server the button is disabled and the label says why, so the dialog can only be
    // closed and fetch then returns false.
    if (InstallSettings::downloadServer().isEmpty()) {
        m_lbText->setText(u"필요한 DLL 파일이 없습니다.\n"_s + NoServerText);
        m_btnDownload->setEnabled(false);
    }
    connect(m_btnDownload, &QPushButton::clicked, this, &TFrmDllDownLoad::btnDownloadClick);
}

TFrmDllDownLoad::~TFrmDllDownLoad() = default;

QStringList TFrmDllDownLoad::filesOf(const QString& fileName)
{
    // The requested name always comes first, so the library itself is fetched and checked before
    // its companion; either prefix adds the .conf file after it.
    QStringList files{fileName};
    // The second service's library reads its settings from a file that comes with it.
    if (fileName.startsWith(u"libx_msggate_r"_s) || fileName.startsWith(u"x_msggate_r"_s))
        files << u"x_msggate.conf"_s;
    return files;
}

bool TFrmDllDownLoad::download(const QString& fileName, const QString& target)
{
    // Trailing slashes are stripped so the path joins with exactly one slash: base "srv//" and
    // "a.dll" give "srv/upfile/a.dll".
    QString base = InstallSettings::downloadServer();
    while (base.endsWith(u'/'))
        base.chop(1);
    const QString url = base + u"/upfile/"_s + fileName;
    // The key is parsed before any request, so a key that does not parse costs no transfer.
    const std::optional<Minisign::PublicKey> key = Minisign::parsePublicKey(InstallSettings::publicKey());
    if (!key) {
        Dialogs::message(NoKeyText);
        return false;
    }
    Downloader signature;
    // The signature is fetched into memory only, with no target, and a failure here stops before
    // the file itself is requested.
    const Downloader::Result sig = signature.run(url + u".minisig"_s);
    if (!sig.ok) {
        Dialogs::message(sig.error);
        return false;
    }
    // The file replaces nothing until its signature holds; one that fails is thrown away.
    Downloader file;
    const QByteArray sigBytes = sig.body;
    const Minisign::PublicKey k = *key;
    // The check gets the temporary path of the finished transfer and returns empty text to accept
    // it or the verification error to reject it.
    file.setCheck([sigBytes, k](const QString& temp) {
        const Minisign::Verdict v = Minisign::verifyFile(temp, sigBytes, k);
        return v.ok ? QString() : v.error;
    });
    connect(&file, &Downloader::begun, this, [this](qint64 size) {
        // QProgressBar works in int, so sizes above INT_MAX are clamped; progressed values are
        // clamped to the same maximum.
        m_progress->setMaximum(int(std::min<qint64>(size, INT_MAX)));
        m_progress->setValue(0);
    });
    connect(&file, &Downloader::progressed, this, [this](qint64 bytes) {
        m_progress->setValue(int(std::min<qint64>(bytes, m_progress->maximum())));
    });
    const Downloader::Result r = file.run(url, target);
    if (!r.ok) {
        Dialogs::message(r.error);
        return false;
    }
    return true;
}

void TFrmDllDownLoad::btnDownloadClick()
{
    // Disabled while fetching so a second click cannot start an overlapping run; it is re-enabled
    // only on failure, just before reject.
    m_btnDownload->setEnabled(false);
    const QString folder = QFileInfo(m_target).absolutePath();
    for (const QString& name : filesOf(m_fileName)) {
        // The library goes to the exact target path and companions go beside it: target
        // "/opt/app/libx_msggate_r1.so" puts x_msggate.conf at "/opt/app/x_msggate.conf".
        const QString target = name == m_fileName ? m_target : folder + u'/' + name;
        // The first failed file ends the loop; files fetched before it stay where they were
        // written.
        if (!download(name, target)) {
            m_btnDownload->setEnabled(true);
            reject();
            return;
        }
    }
    accept();
}

bool TFrmDllDownLoad::fetch(ClientLibrary& library, QWidget* parent)
{
    // Only the bare file name is asked of the server, while downloadPath says where it is written;
    // true only when every file was fetched and checked.
    TFrmDllDownLoad dlg(QFileInfo(library.fileName()).fileName(), library.downloadPath(), parent);
    return dlg.exec() == QDialog::Accepted;
}

#include "TFrmDllDownLoad.h"

#include "ClientLibrary.h"
#include "SmsSettings.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const QString TFrmDllDownLoad::NoServerText = u"다운로드 서버가 설정되지 않아 받을 수 없습니다."_s;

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
    if (SmsSettings::downloadBase().isEmpty()) {
        m_lbText->setText(u"필요한 DLL 파일이 없습니다.\n"_s + NoServerText);
        m_btnDownload->setEnabled(false);
    }
    connect(m_btnDownload, &QPushButton::clicked, this, &TFrmDllDownLoad::btnDownloadClick);
}

TFrmDllDownLoad::~TFrmDllDownLoad() = default;

void TFrmDllDownLoad::btnDownloadClick()
{
    // The transfer and the signature check come with the shared downloader.
    reject();
}

bool TFrmDllDownLoad::fetch(ClientLibrary& library, QWidget* parent)
{
    TFrmDllDownLoad dlg(QFileInfo(library.fileName()).fileName(), library.downloadPath(), parent);
    return dlg.exec() == QDialog::Accepted;
}

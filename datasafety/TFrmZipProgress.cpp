#include "TFrmZipProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// Often enough for the bars to move smoothly, rarely enough not to slow the compression.
constexpr int RepaintMillis = 40;
} // namespace

TFrmZipProgress::TFrmZipProgress(QWidget* parent) : QDialog(parent)
{
    lstFiles = new QListWidget(this);
    lstFiles->setObjectName(u"lstFiles"_s);
    lstFiles->setSelectionMode(QAbstractItemView::NoSelection);
    lstFiles->setFocusPolicy(Qt::NoFocus);

    pbFile = new QProgressBar(this);
    pbFile->setObjectName(u"pbFile"_s);
    pbTotal = new QProgressBar(this);
    pbTotal->setObjectName(u"pbTotal"_s);
    for (QProgressBar* bar : {pbFile, pbTotal}) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    m_progressGroup = new QGroupBox(u"압축파일"_s, this);
    m_progressGroup->setObjectName(u"grpZip"_s);
    auto* bars = new QFormLayout(m_progressGroup);
    bars->addRow(u"파일"_s, pbFile);
    bars->addRow(u"전체"_s, pbTotal);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(u"lblStatus"_s);
    lblStatus->setFrameShape(QFrame::StyledPanel);
    lblStatus->setMinimumHeight(lblStatus->fontMetrics().height() + 6);
}

ZipObserver TFrmZipProgress::observer()
{
    ZipObserver o;
    o.archiveStarted = [this](const QString& path) {
        archiveStarted(path);
        repaintNow(true);
    };
    o.fileStarted = [this](const QString& name) {
        lstFiles->addItem(name);
        lstFiles->scrollToBottom();
        repaintNow(true);
    };
    o.progress = [this](int filePercent, int totalPercent) {
        pbFile->setValue(filePercent);
        pbTotal->setValue(totalPercent);
        repaintNow(false);
    };
    o.status = [this](const QString& text) {
        lblStatus->setText(text);
        repaintNow(true);
    };
    o.listCleared = [this] {
        lstFiles->clear();
        pbFile->setValue(0);
        pbTotal->setValue(0);
        repaintNow(true);
    };
    return o;
}

void TFrmZipProgress::archiveStarted(const QString&) {}

void TFrmZipProgress::repaintNow(bool always)
{
    if (!always && m_sincePaint.isValid() && m_sincePaint.elapsed() < RepaintMillis)
        return;
    m_sincePaint.start();
    // Input reaches only disabled buttons and a screen that will not close, so handling it is safe.
    QCoreApplication::processEvents();
}

TFrmZipProgress::Running::Running(TFrmZipProgress* screen, QList<QPushButton*> buttons)
    : m_screen(screen), m_buttons(std::move(buttons))
{
    m_screen->m_running = true;
    for (QPushButton* b : std::as_const(m_buttons))
        b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_screen->m_sincePaint.invalidate();
}

TFrmZipProgress::Running::~Running()
{
    QApplication::restoreOverrideCursor();
    for (QPushButton* b : std::as_const(m_buttons))
        b->setEnabled(true);
    m_screen->m_running = false;
}

void TFrmZipProgress::reject()
{
    if (!m_running)
        QDialog::reject();
}

void TFrmZipProgress::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

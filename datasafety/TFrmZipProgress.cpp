/*
 * Builds the progress widgets the backup and restore screens share and turns a ZIP job's
 * notifications into updates of them. observer() returns callbacks bound to this screen; each one
 * changes a widget and then calls m_busy.repaint, passing false for bar movement and true for
 * list, status and start changes. Running ties a TBusyGuard to m_busy and the given buttons, and
 * reject() and closeEvent() check running(), so the dialog cannot be dismissed while a guard is
 * alive.
 */
#include "TFrmZipProgress.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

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
    // Both bars run from 0 to 100 because the observer passes its percentages straight to
    // setValue.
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
    // One text line plus 6 pixels keeps the status line from collapsing when its text is empty.
    lblStatus->setMinimumHeight(lblStatus->fontMetrics().height() + 6);
}

ZipObserver TFrmZipProgress::observer()
{
    ZipObserver o;
    // Every lambda captures this, so the returned observer must not be called after the screen is
    // destroyed.
    o.archiveStarted = [this](const QString& path) {
        archiveStarted(path);
        m_busy.repaint(true);
    };
    o.fileStarted = [this](const QString& name) {
        lstFiles->addItem(name);
        lstFiles->scrollToBottom();
        m_busy.repaint(true);
    };
    o.progress = [this](int filePercent, int totalPercent) {
        pbFile->setValue(filePercent);
        pbTotal->setValue(totalPercent);
        m_busy.repaint(false);
    };
    o.status = [this](const QString& text) {
        lblStatus->setText(text);
        m_busy.repaint(true);
    };
    o.listCleared = [this] {
        lstFiles->clear();
        pbFile->setValue(0);
        pbTotal->setValue(0);
        m_busy.repaint(true);
    };
    return o;
}

void TFrmZipProgress::archiveStarted(const QString&) {}

namespace {
// QList<QPushButton*> does not convert to QList<QAbstractButton*> by itself, so the pointers are
// copied across element by element for the guard.
QList<QAbstractButton*> asButtons(const QList<QPushButton*>& buttons)
{
    return {buttons.begin(), buttons.end()};
}
} // namespace

TFrmZipProgress::Running::Running(TFrmZipProgress* screen, const QList<QPushButton*>& buttons)
    : TBusyGuard(screen->m_busy, asButtons(buttons))
{
}

void TFrmZipProgress::reject()
{
    // While a job runs, Escape and every other reject path do nothing.
    if (!running())
        QDialog::reject();
}

void TFrmZipProgress::closeEvent(QCloseEvent* event)
{
    if (running()) {
        // Ignoring the event keeps the window open.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

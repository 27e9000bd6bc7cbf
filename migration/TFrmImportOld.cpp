/*
 * Dialog that runs OldDataImport: the user picks the old folder, the dialog checks that it holds
 * tables, warns when the current data has rows, runs stage() with a progress bar, shows the
 * report, asks again, and then calls place() with the data-safety hooks. m_busy and
 * m_cancelRequested are shared by the handlers: while busy, the Cancel button, reject() and
 * closing the window only set the flag, which the import's cancel callback returns between rows.
 */
#include "TFrmImportOld.h"

#include "AppState.h"
#include "DataSafetyHooks.h"
#include "Dialogs.h"
#include "Dm.h"
#include "OldDataImport.h"
#include "ProgramFolder.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmImportOld::TFrmImportOld(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FrmImportOld"_s);
    setWindowTitle(u"이전 자료 가져오기"_s);
    resize(640, 480);

    edtFolder = new QLineEdit(this);
    edtFolder->setObjectName(u"edtFolder"_s);
    btnFolder = new QPushButton(u"찾기"_s, this);
    btnFolder->setObjectName(u"btnFolder"_s);
    pbTotal = new QProgressBar(this);
    pbTotal->setObjectName(u"pbTotal"_s);
    pbTotal->setRange(0, 100);
    pbTotal->setValue(0);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(u"lblStatus"_s);
    memReport = new QPlainTextEdit(this);
    memReport->setObjectName(u"memReport"_s);
    memReport->setReadOnly(true);
    memReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    btnImport = new QPushButton(u"가져오기"_s, this);
    btnImport->setObjectName(u"btnImport"_s);
    btnCancel = new QPushButton(u"취소"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    // No button takes Enter by itself; Import is made the default below.
    for (QPushButton* b : {btnFolder, btnImport, btnCancel})
        b->setAutoDefault(false);
    btnImport->setDefault(true);
    connect(btnFolder, &QPushButton::clicked, this, &TFrmImportOld::btnFolderClick);
    connect(btnImport, &QPushButton::clicked, this, &TFrmImportOld::btnImportClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmImportOld::btnCancelClick);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(u"이전 자료 폴더 :"_s, this));
    folderRow->addWidget(edtFolder, 1);
    folderRow->addWidget(btnFolder);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(pbTotal);
    layout->addWidget(lblStatus);
    layout->addWidget(memReport, 1);
    layout->addLayout(buttons);
    edtFolder->setFocus();
}

QString TFrmImportOld::chooseFolder()
{
    return QFileDialog::getExistingDirectory(this, windowTitle(), edtFolder->text());
}

void TFrmImportOld::btnFolderClick()
{
    const QString folder = chooseFolder();
    if (!folder.isEmpty())
        edtFolder->setText(QDir::toNativeSeparators(folder));
}

void TFrmImportOld::btnImportClick()
{
    // Ignored while a run is in progress or when there is no data module.
    if (m_busy.busy() || !Dm)
        return;
    // An empty folder box opens the folder chooser; cancelling it leaves the box empty and ends
    // here.
    if (edtFolder->text().trimmed().isEmpty())
        btnFolderClick();
    const QString folder = QDir::fromNativeSeparators(edtFolder->text().trimmed());
    if (folder.isEmpty())
        return;
    // Checked before the confirmation so a wrong folder is reported without asking.
    if (OldDataImport::locate(folder).tables.isEmpty()) {
        Dialogs::message(u"이전 프로그램의 자료 폴더가 아닙니다.\r\r테이블(.DB) 파일이 없습니다."_s);
        return;
    }
    // Asked before the long read, and again with the report before anything is replaced.
    if (OldDataImport::holdsData(Dm->Database) &&
        !Dialogs::confirm({Dialogs::Kind::Warning, windowTitle(),
                           u"현재 자료 폴더에 자료가 있습니다. 가져온 자료로 모두 바뀝니다.\r\r"
                           u"바꾸기 전 자료는 백업 폴더에 보관됩니다. 계속 하시겠습니까?"_s,
                           true}))
        return;

    OldDataImport import(folder, DataPath, ProgramFolder::path());
    m_cancelRequested = false;
    memReport->clear();
    {
        // The folder and Import buttons are disabled while reading; Cancel stays usable.
        TBusyGuard busy(m_busy, {btnFolder, btnImport});
        import.setProgress([this](const QString& table, qint64 done, qint64 total) {
            // Percent of rows read: 250 of 1000 gives 25; an empty source with total 0 shows 0.
            pbTotal->setValue(total > 0 ? int(done * 100 / total) : 0);
        lblStatus->setText(u" %1 테이블 읽는 중..."_s.arg(table));
        m_busy.repaint();
    });
        import.setCancelled([this] {
            m_busy.repaint();
        // Returns the flag that btnCancelClick(), reject() and closeEvent() set while busy.
        return m_cancelRequested;
});
import.stage();
lblStatus->clear();
}
const ImportReport& report = import.report();
memReport->setPlainText(report.text());
if (report.outcome == ImportReport::Outcome::Cancelled) {
    pbTotal->setValue(0);
    Dialogs::message(u"취소되었습니다. 기존 자료는 그대로 두었습니다."_s);
    return;
}
if (report.outcome == ImportReport::Outcome::Failed) {
    Dialogs::message(
        u"이전 자료를 가져오지 못했습니다. 기존 자료는 그대로 두었습니다.\r\r%1"_s.arg(report.error));
    return;
}
pbTotal->setValue(100);
QString question = u"가져온 자료로 바꾸시겠습니까?"_s;
// Unreadable tables end up empty after the swap, so the question warns first.
if (report.hasUnreadable())
    question = u"읽을 수 없는 테이블이 있습니다. 그 테이블은 비어 있게 됩니다.\r\r"_s + question;
if (!Dialogs::confirm({Dialogs::Kind::Question, windowTitle(), question, true}))
    return;

OldDataImport::Placed placed;
{
    // Cancel is disabled too: place() takes no cancel callback.
    TBusyGuard busy(m_busy, {btnFolder, btnImport, btnCancel});
    lblStatus->setText(u"자료 폴더를 바꾸는 중입니다.  잠시만 기다려 주세요."_s);
    m_busy.repaint(true);
    placed = import.place(DataSafetyHooks::ImportHooksFor(*Dm));
    lblStatus->clear();
}
if (!placed.ok) {
    Dialogs::message(placed.message);
    // Tables that did not open again must not meet the closing steps (the automatic backup).
    if (!Dm->Database.isOpen())
        LoggedIn = false;
    return;
}
Dialogs::message(placed.message.isEmpty() ? u"이전 자료를 가져왔습니다."_s
                                          : u"이전 자료를 가져왔습니다.\r\r"_s + placed.message);
}

// While busy, the button only requests a stop; otherwise it closes the dialog.
void TFrmImportOld::btnCancelClick()
{
    if (m_busy.busy()) {
        m_cancelRequested = true;
        return;
    }
    reject();
}

// Escape also calls reject(), so it too only requests a stop during a run.
void TFrmImportOld::reject()
{
    if (m_busy.busy()) {
        m_cancelRequested = true;
        return;
    }
    QDialog::reject();
}

// The window cannot close during a run; the close is ignored and a stop is requested.
void TFrmImportOld::closeEvent(QCloseEvent* event)
{
    if (m_busy.busy()) {
        m_cancelRequested = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

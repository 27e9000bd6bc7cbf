/*
 * Builds the backup screen in one of two layouts and has it make the archive through a BackupJob.
 * The manual layout has "저장" and "취소"; the automatic one, used by the subclass, has only "종료".
 * makeArchive confirms the backup folder with the operator first. Only then does it enter the
 * running state, clear the list and both progress bars, and run the job with the progress
 * observer. The outcome goes back to the caller to report.
 */
#include "TFrmBackup.h"

#include "AppState.h"
#include "DataSafetyHooks.h"
#include "Dialogs.h"
#include "Dm.h"
#include "KeyCopyReminder.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmBackup::TFrmBackup(QWidget* parent) : TFrmBackup(Mode::Manual, parent) {}

TFrmBackup::TFrmBackup(Mode mode, QWidget* parent) : TFrmZipProgress(parent)
{
    // The object name tells the two modes apart, so the automatic screen is never named like the
    // manual one.
    setObjectName(mode == Mode::Manual ? u"FrmBackup"_s : u"FrmAutoBackup"_s);
    setWindowTitle(u"자료 백업"_s);
    resize(520, 440);

    edPath = new QLineEdit(this);
    edPath->setObjectName(u"edPath"_s);
    edPath->setReadOnly(true);
    edPath->setFocusPolicy(Qt::NoFocus);
    lblImagePath = new QLabel(this);
    lblImagePath->setObjectName(u"lblImagePath"_s);
    lblNotice = new QLabel(u"주의) 회원의 사진 자료는 백업하지 않습니다."_s, this);
    lblNotice->setObjectName(u"lblNotice"_s);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(u"저장경로"_s, this));
    pathRow->addWidget(edPath, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Only the buttons of the chosen mode are created; the others stay nullptr, which is why the
    // loop below skips null entries.
    if (mode == Mode::Manual) {
        btnSave = new QPushButton(u"저장"_s, this);
        btnSave->setObjectName(u"btnSave"_s);
        btnCancel = new QPushButton(u"취소"_s, this);
        btnCancel->setObjectName(u"btnCancel"_s);
        buttons->addWidget(btnSave);
        buttons->addWidget(btnCancel);
        connect(btnSave, &QPushButton::clicked, this, &TFrmBackup::btnSaveClick);
        connect(btnCancel, &QPushButton::clicked, this, &TFrmBackup::btnCancelClick);
    } else {
        btnClose = new QPushButton(u"종료"_s, this);
        btnClose->setObjectName(u"btnClose"_s);
        buttons->addWidget(btnClose);
    }
    // With auto-default off, a focused button does not take Enter by itself; only a button made
    // default explicitly, as the automatic screen does, answers it.
    for (QPushButton* b : {btnSave, btnCancel, btnClose}) {
        if (b)
            b->setAutoDefault(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addWidget(lblImagePath);
    layout->addWidget(lblNotice);
    layout->addWidget(lstFiles, 1);
    layout->addWidget(progressGroup());
    layout->addWidget(lblStatus);
    layout->addLayout(buttons);
}

void TFrmBackup::archiveStarted(const QString& path)
{
    // Shown with native separators so the operator sees the path as the system writes it.
    edPath->setText(QDir::toNativeSeparators(path));
    // The photo folder is only shown: its files are not part of the backup.
    lblImagePath->setText(u"사진저장 폴더 : "_s + QDir::toNativeSeparators(ImagePath));
}

BackupResult TFrmBackup::makeArchive(const QList<QPushButton*>& buttons)
{
    Q_ASSERT(Dm);
    // Asked before the wait cursor: the operator answers a question, not a busy screen.
    if (!DataSafetyHooks::ConfirmBackupFolder(*Dm)) {
        BackupResult declined;
        declined.outcome = BackupResult::Outcome::Declined;
        return declined;
    }
    // Everything from here to the return runs inside the running state given these buttons, which
    // covers the whole of job.run().
    Running run(this, buttons);
    lstFiles->clear();
    pbFile->setValue(0);
    pbTotal->setValue(0);
    // The job takes its folders and settings from Dm; the observer feeds the list and the bars as
    // entries are packed.
    BackupJob job = DataSafetyHooks::BackupJobFor(*Dm);
    job.setObserver(observer());
    return job.run();
}

void TFrmBackup::btnSaveClick()
{
    // A second click while an archive is being made is ignored.
    if (running())
        return;
    const BackupResult result = makeArchive({btnSave, btnCancel});
    if (result.done()) {
        Dialogs::message(BackupJob::doneMessage(result.fileCount));
        // The reminder follows only a finished backup, never a declined or failed one.
        KeyCopyReminder::ask();
    } else if (!result.message.isEmpty())
        Dialogs::message(result.message);
}

void TFrmBackup::btnCancelClick()
{
    reject();
}

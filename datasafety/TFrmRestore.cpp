/*
 * Restore screen: after a confirmation that defaults to No, the operator picks a zip archive, and
 * a RestoreJob built from Dm puts it back while the list and bars show progress. Each outcome is
 * then reported by message. Stopped shows nothing. ReopenFailed also clears LoggedIn so the
 * program treats the tables as unusable.
 */
#include "TFrmRestore.h"

#include "AppState.h"
#include "DataSafetyHooks.h"
#include "Dialogs.h"
#include "Dm.h"
#include "RestoreJob.h"

#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmRestore::TFrmRestore(QWidget* parent) : TFrmZipProgress(parent)
{
    setObjectName(u"FrmRestore"_s);
    setWindowTitle(u"자료복구"_s);
    resize(520, 400);

    btnRestore = new QPushButton(u"복구"_s, this);
    btnRestore->setObjectName(u"btnRestore"_s);
    btnCancel = new QPushButton(u"취소"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    for (QPushButton* b : {btnRestore, btnCancel})
        b->setAutoDefault(false);
    connect(btnRestore, &QPushButton::clicked, this, &TFrmRestore::btnRestoreClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmRestore::btnCancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRestore);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstFiles, 1);
    layout->addWidget(progressGroup());
    layout->addWidget(lblStatus);
    layout->addLayout(buttons);
}

QString TFrmRestore::chooseArchive()
{
    QString start;
    if (Dm) {
        // The dialog starts in the backup folder only when that folder exists; otherwise start
        // stays empty and the dialog picks its own place.
        const QString folder = DataSafetyHooks::BackupFolderFor(*Dm);
        if (QDir(folder).exists())
            start = folder;
    }
    return QFileDialog::getOpenFileName(this, windowTitle(), start, u"*.ZIP (*.zip *.ZIP)"_s);
}

void TFrmRestore::btnRestoreClick()
{
    if (running() || !Dm)
        return;
    // Yes replaces every table of the desk: Enter alone answers No.
    const Dialogs::Question question{Dialogs::Kind::Question, windowTitle(), RestoreJob::confirmText(), true};
    if (!Dialogs::confirm(question))
        return;
    const QString archive = chooseArchive();
    // An empty name means the operator closed the dialog, so nothing has been closed or touched.
    if (archive.isEmpty())
        return;

    RestoreResult result;
    {
        Running run(this, {btnRestore, btnCancel});
        lstFiles->clear();
        RestoreJob job = DataSafetyHooks::RestoreJobFor(*Dm, archive);
        job.setObserver(observer());
        result = job.run();
    }

    using O = RestoreResult::Outcome;
    switch (result.outcome) {
    // Stopped carries no text to show, so nothing is said.
    case O::Stopped:
        break;
    case O::ReopenFailed:
        // The files are in place, but the program cannot work on them: the closing steps (the automatic
        // backup among them) must not run on tables that are not open.
        if (result.fileCount > 0)
            Dialogs::message(RestoreJob::doneMessage(result.fileCount));
        Dialogs::message(result.message);
        LoggedIn = false;
        break;
    case O::Restored:
    case O::Refused:
    case O::Unusable:
    case O::Failed:
        Dialogs::message(result.message);
        break;
    }
}

void TFrmRestore::btnCancelClick()
{
    reject();
}

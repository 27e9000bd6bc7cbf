#include "TFrmAutoBackup.h"

#include "Dialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

TFrmAutoBackup::TFrmAutoBackup(QWidget* parent) : TFrmBackup(Mode::Automatic, parent)
{
    connect(btnClose, &QPushButton::clicked, this, &TFrmAutoBackup::btnCloseClick);
}

void TFrmAutoBackup::showEvent(QShowEvent* event)
{
    TFrmBackup::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // Once the screen is up and painted, not inside the show.
    QTimer::singleShot(0, this, &TFrmAutoBackup::FormActivate);
}

void TFrmAutoBackup::FormActivate()
{
    const BackupResult result = makeArchive({btnClose});
    if (result.done())
        lblStatus->setText(BackupJob::doneStatus(result.fileCount));
    else if (result.outcome == BackupResult::Outcome::Declined)
        lblStatus->setText(BackupJob::noFolderStatus());
    else if (!result.message.isEmpty())
        Dialogs::message(result.message);
    // The program is closing: Enter ends it, as "종료" does.
    btnClose->setDefault(true);
    btnClose->setFocus();
    m_finished = true;
}

void TFrmAutoBackup::btnCloseClick()
{
    accept();
}

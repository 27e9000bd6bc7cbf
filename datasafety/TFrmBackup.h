#pragma once

#include "BackupJob.h"
#include "TFrmZipProgress.h"

class QLineEdit;

// "자료 백업": packs every file of the data folder into "<YYMMDD_hhmmss>.zip" in the backup folder while
// the tables stay open. Member photos are not included, and the screen says so.
class TFrmBackup : public TFrmZipProgress
{
    Q_OBJECT
public:
    explicit TFrmBackup(QWidget* parent = nullptr);

protected:
    enum class Mode { Manual, Automatic };
    TFrmBackup(Mode mode, QWidget* parent);

    // Makes the archive, showing its progress, once a missing set backup folder may be made; the caller
    // reports the outcome.
    BackupResult makeArchive(const QList<QPushButton*>& buttons);
    void archiveStarted(const QString& path) override;

    QLineEdit* edPath;
    QLabel* lblImagePath;
    QLabel* lblNotice;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void btnSaveClick();
    void btnCancelClick();
};

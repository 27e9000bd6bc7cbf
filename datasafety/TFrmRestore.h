#pragma once

#include "TFrmZipProgress.h"

// "자료복구": puts the files of a backup archive back into the data folder. The current data folder is
// packed into a safety archive first; an archive that is unsafe, damaged or holds a database that fails
// its check is refused before anything is closed or replaced.
class TFrmRestore : public TFrmZipProgress
{
    Q_OBJECT
public:
    explicit TFrmRestore(QWidget* parent = nullptr);

protected:
    // The archive the operator picks; empty when cancelled. Tests answer it themselves.
    virtual QString chooseArchive();

    QPushButton* btnRestore;
    QPushButton* btnCancel;

private:
    void btnRestoreClick();
    void btnCancelClick();
};

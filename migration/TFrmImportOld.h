#pragma once

#include "BusyGuard.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "이전 자료 가져오기": reads the old program's data folder into a staged folder with a progress bar that
// "취소" stops, shows the report, and only then, when asked, replaces the data folder (after a safety
// archive, as the restore does).
class TFrmImportOld : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmImportOld(QWidget* parent = nullptr);

    // Refused while the import runs: "취소" stops it.
    void reject() override;

protected:
    // The old folder the operator picks; empty when cancelled. Tests answer it themselves.
    virtual QString chooseFolder();
    void closeEvent(QCloseEvent* event) override;

    QLineEdit* edtFolder;
    QPushButton* btnFolder;
    QProgressBar* pbTotal;
    QLabel* lblStatus;
    QPlainTextEdit* memReport;
    QPushButton* btnImport;
    QPushButton* btnCancel;

private:
    void btnFolderClick();
    void btnImportClick();
    void btnCancelClick();

    TBusyState m_busy{QEventLoop::AllEvents};
    bool m_cancelRequested = false;
};

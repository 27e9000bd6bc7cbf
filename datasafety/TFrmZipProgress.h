#pragma once

#include "BusyGuard.h"
#include "ZipObserver.h"

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// What the backup and restore screens share: the list of files handled, the "파일" and "전체" bars under
// "압축파일", the status line, and the way a ZIP job runs on them. The job runs in the screen's own thread;
// its observer lets the window repaint as it goes, while the buttons are disabled and the screen refuses
// to close, so nothing can start a second job or pull the screen away from under the first.
class TFrmZipProgress : public QDialog
{
    Q_OBJECT
public:
    // Refused while a job runs.
    void reject() override;

protected:
    explicit TFrmZipProgress(QWidget* parent);

    // The group "압축파일" with both bars, for the subclass's layout.
    QGroupBox* progressGroup() const { return m_progressGroup; }
    // An observer that shows the job on the list, the bars and the status line.
    ZipObserver observer();
    bool running() const { return m_busy.busy(); }

    // While it lives: wait cursor, the given buttons disabled, closing refused.
    class Running : public TBusyGuard
    {
    public:
        Running(TFrmZipProgress* screen, const QList<QPushButton*>& buttons);
    };

    void closeEvent(QCloseEvent* event) override;

    // Called with the archive path when the job starts writing it.
    virtual void archiveStarted(const QString& path);

    QListWidget* lstFiles;
    QProgressBar* pbFile;
    QProgressBar* pbTotal;
    QLabel* lblStatus;

private:
    QGroupBox* m_progressGroup;
    // Input reaches only disabled buttons and a screen that will not close, so the repaint handles it too.
    TBusyState m_busy{QEventLoop::AllEvents};
};

#pragma once

#include "DownloadFace.h"

#include <QDialog>
#include <QElapsedTimer>

class DownloadTask;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// The download screens, one class with a face per member: "유틸리티 다운로드" (TFrmDownload), "도움말
// 다운로드" (TFrmHelpDown), "우편번호 다운로드" (TFrmZipcodeDownload), "음성 알림 파일 다운로드"
// (TFrmSoundDownload). A picture, "다운로드", a progress bar, the traffic log and a status bar with the
// speed and the time left. A successful download closes the screen; a failed one leaves it open.
class TFrmDownload : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDownload(DownloadKind kind, QWidget* parent = nullptr);
    ~TFrmDownload() override;

    DownloadTask& task() { return *m_task; }
    QListWidget* log() const { return m_log; }
    QProgressBar* progress() const { return m_progress; }
    QString statusText() const;

    void btnDownloadClick();
    void btnCancelClick();

public Q_SLOTS:
    // Closing while a transfer runs cancels it; the screen closes once it has stopped.
    void reject() override;

private:
    void addLog(const QString& line);
    void setStatus(const QString& text);
    void onBegun(qint64 size);
    void onProgressed(qint64 bytes);
    void onEnded();

    DownloadTask* m_task;
    QPushButton* m_download;
    QPushButton* m_cancel;
    QProgressBar* m_progress;
    QListWidget* m_log;
    QLabel* m_state;
    QElapsedTimer m_started;
    qint64 m_maximum = 0;
    int m_scale = 1; // the progress bar counts in units of this many bytes (it holds an int)
    bool m_closeWhenStopped = false;
};

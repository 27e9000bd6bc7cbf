#pragma once

#include "BusyGuard.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// "금년 생일 정리": brings every member's birthday of this year and age up to date.
class TFrmBirthDayCalcu : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmBirthDayCalcu(QWidget* parent = nullptr);

    QProgressBar* progressBar() const { return m_progress; }

protected:
    void reject() override;

private:
    void btnRunClick();
    void btnCloseClick();
    void showProgress(int done, int total);

    QLabel* m_text;
    QProgressBar* m_progress;
    QPushButton* m_btnRun;
    QPushButton* m_btnClose;
    // Painting for every member would cost more than the pass itself.
    TBusyState m_busy{QEventLoop::ExcludeUserInputEvents, 50};
};

#pragma once

#include "BusyGuard.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// "자료정리": packs every table of the data module, with a gauge over the tables.
class TFrmDataRebuild : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDataRebuild(QWidget* parent = nullptr);

    void btnRunClick();
    void btnCloseClick();

protected:
    // Refused while the tables are packed.
    void reject() override;

private:
    static QPixmap builtInPicture();

    QLabel* Image1;
    QProgressBar* Gauge;
    QPushButton* btnRun;
    QPushButton* btnClose;
    TBusyState m_busy;
};

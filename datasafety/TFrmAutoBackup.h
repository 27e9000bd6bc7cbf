#pragma once

#include "TFrmBackup.h"

// The backup made when the program closes: the backup screen's layout with only "종료". The archive is
// made as soon as the screen is shown; the screen then stays until "종료".
class TFrmAutoBackup : public TFrmBackup
{
    Q_OBJECT
public:
    explicit TFrmAutoBackup(QWidget* parent = nullptr);

    bool finished() const { return m_finished; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void btnCloseClick();

    bool m_started = false;
    bool m_finished = false;
};

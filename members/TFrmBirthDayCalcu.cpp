/*
 * A dialog that runs the birthday refresh over the data module when its button is pressed, shows
 * the pass's progress in its bar and reports the outcome. For the run, both buttons are handed to
 * a busy guard, and reject refuses to close the dialog while m_busy reports busy.
 */
#include "TFrmBirthDayCalcu.h"

#include "BirthdayRefresh.h"
#include "Dialogs.h"
#include "Dm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmBirthDayCalcu::TFrmBirthDayCalcu(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"금년 생일 정리"_s);

    m_text = new QLabel(u"금년 생일를 양력으로 정리합니다."_s, this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"ProgressBar"_s);
    // A range of 0 to 1 at value 0 shows an empty bar until the first progress call sets the real
    // total.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_btnRun = new QPushButton(u"정리"_s, this);
    m_btnRun->setObjectName(u"btnRun"_s);
    m_btnRun->setAutoDefault(false);
    m_btnClose = new QPushButton(u"닫기"_s, this);
    m_btnClose->setObjectName(u"btnClose"_s);
    m_btnClose->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnRun);
    buttons->addWidget(m_btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(m_btnRun, &QPushButton::clicked, this, &TFrmBirthDayCalcu::btnRunClick);
    connect(m_btnClose, &QPushButton::clicked, this, &TFrmBirthDayCalcu::btnCloseClick);
}

void TFrmBirthDayCalcu::btnRunClick()
{
    // The pass keeps the window painted but takes no clicks or keys until it ends.
    BirthdayRefresh::Outcome outcome;
    {
        // The inner block ends the guard before any message box opens.
        TBusyGuard busy(m_busy, {m_btnRun, m_btnClose});
        outcome = BirthdayRefresh::run(*Dm, [this](int done, int total) { showProgress(done, total); });
    }

    switch (outcome.result) {
    case BirthdayRefresh::Result::Done:
        Dialogs::message(u"완료 되었습니다."_s);
        break;
    case BirthdayRefresh::Result::Stopped:
        Dialogs::message(outcome.error);
        break;
    // An empty outcome ends silently, with no message.
    case BirthdayRefresh::Result::Empty:
        break;
    }
}

void TFrmBirthDayCalcu::btnCloseClick()
{
    close();
}

void TFrmBirthDayCalcu::reject()
{
    // Closing the window midway would leave the grids frozen under a screen that is gone.
    if (!m_busy.busy())
        QDialog::reject();
}

void TFrmBirthDayCalcu::showProgress(int done, int total)
{
    // The first call, with done at 0, sets the range: for 200 members the bar then runs from 0 to
    // 200.
    if (done == 0)
        m_progress->setRange(0, total);
    m_progress->setValue(done);
    // Painting is forced only on the first and the last step; in between, m_busy decides when to
    // paint.
    m_busy.repaint(done == 0 || done == total);
}

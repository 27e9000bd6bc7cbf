/*
 * A dialog that packs the data module's tables through DataRebuild::run, with one gauge step per
 * table. While a run is going, the busy state disables both buttons and reject refuses to close
 * the window. Escape and the close button therefore wait for the run to end. The outcome is
 * reported in a message once the buttons are back.
 */
#include "TFrmDataRebuild.h"

#include "DataRebuild.h"
#include "Dialogs.h"
#include "Dm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmDataRebuild::TFrmDataRebuild(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FrmDataRebuild"_s);
    setWindowTitle(u"자료정리"_s);

    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setPixmap(builtInPicture());
    auto* text = new QLabel(u"데이터를 검사하고 최적화합니다."_s, this);
    text->setObjectName(u"Label1"_s);

    Gauge = new QProgressBar(this);
    Gauge->setObjectName(u"Gauge"_s);
    // Example: with seven tables in the order, the gauge reads "0 / 7" and ends at "7 / 7".
    Gauge->setRange(0, int(DataRebuild::tableOrder().size()));
    Gauge->setValue(0);
    Gauge->setFormat(u"%v / %m"_s);

    btnRun = new QPushButton(u"정리"_s, this);
    btnRun->setObjectName(u"btnRun"_s);
    // Neither button becomes the Enter default when it takes focus, so Enter does not start a run
    // by accident.
    btnRun->setAutoDefault(false);
    btnClose = new QPushButton(u"닫기"_s, this);
    btnClose->setObjectName(u"btnClose"_s);
    btnClose->setAutoDefault(false);
    connect(btnRun, &QPushButton::clicked, this, &TFrmDataRebuild::btnRunClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmDataRebuild::btnCloseClick);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addSpacing(8);
    top->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnRun);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addWidget(Gauge);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setMinimumWidth(380);
    btnRun->setFocus();
}

QPixmap TFrmDataRebuild::builtInPicture()
{
    // A stack of three disks: the tables.
    QPixmap pm(48, 56);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x0d, 0x3b, 0x1e), 1.5));
    // The disks are drawn from the bottom up so each upper disk covers the one below. The top disk
    // is lightest, lighter(130) against 100 at the bottom.
    for (int i = 2; i >= 0; --i) {
        const qreal top = 6 + i * 14;
        p.setBrush(QColor(0x2e, 0x7d, 0x4a).lighter(100 + (2 - i) * 15));
        QPainterPath side;
        side.moveTo(4, top + 6);
        side.lineTo(4, top + 18);
        side.arcTo(QRectF(4, top + 12, 40, 12), 180, 180);
        side.lineTo(44, top + 6);
        side.closeSubpath();
        p.drawPath(side);
        p.drawEllipse(QRectF(4, top, 40, 12));
    }
    return pm;
}

void TFrmDataRebuild::btnRunClick()
{
    if (!Dm)
        return;
    Gauge->setValue(0);
    DataRebuild::Outcome outcome;
    {
        // The guard lives only for the run, so the buttons are enabled again before the result
        // message appears.
        TBusyGuard busy(m_busy, {btnRun, btnClose});
        outcome = DataRebuild::run(*Dm, [this](int packed) {
            Gauge->setValue(packed);
            // Keep the window painted while the tables are packed; input waits for the run.
            m_busy.repaint(true);
        });
    }
    Dialogs::message(outcome.ok ? u"완료되었습니다."_s : outcome.message);
}

void TFrmDataRebuild::btnCloseClick()
{
    reject();
}

void TFrmDataRebuild::reject()
{
    if (!m_busy.busy())
        QDialog::reject();
}

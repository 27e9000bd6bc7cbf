/*
 * Shows the outcome of a check-in as a borderless popup on a masked picture. One constructor
 * serves both kinds: a false flag for the period popup, and true for TFrmVisit2's coupon popup,
 * which adds a line for the uses left. The first show plays the spoken prompt when sound is on,
 * puts focus on a hidden line edit and starts the one-second timer. The popup closes on a tick two
 * seconds after that show, on a double click, or on a fresh Enter. The sound choice is read from
 * the ini file at construction and written back on destruction. RunCheckIn wires these popups into
 * CheckIn::run.
 */
#include "TFrmVisit.h"

#include "Clock.h"
#include "Dm.h"
#include "IniFile.h"
#include "KeyRepeat.h"
#include "ProgramFolder.h"
#include "TDTCalc.h"
#include "TFrmMessage.h"
#include "TFrmVisit2.h"
#include "VisitPicture.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int Width = 470;
constexpr int Height = 299;

QString iniFile()
{
    return ProgramFolder::file(u"Drivana.ini"_s);
}

} // namespace

TFrmVisit::TFrmVisit(const CheckIn::Outcome& outcome, QWidget* parent) : TFrmVisit(outcome, false, parent) {}

TFrmVisit::TFrmVisit(const CheckIn::Outcome& outcome, bool coupon, QWidget* parent)
    : QDialog(parent), m_outcome(outcome)
{
    setObjectName(coupon ? u"TFrmVisit2"_s : u"TFrmVisit"_s);
    setWindowTitle(coupon ? u"쿠폰 회원 방문체크"_s : u"방문 체크"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(Width, Height);

    const QPixmap picture =
        VisitPicture::background(coupon ? VisitPicture::Kind::Coupon : VisitPicture::Kind::Period, size());
    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setPixmap(picture);
    Image1->setGeometry(rect());
    setMask(VisitPicture::shapeOf(picture));

    lblName = lblLine(u"lblName"_s, 40, 50, 20);
    // The coupon layout lifts both message lines (96 and 132 instead of 110 and 148) to leave room
    // for lblCount at 172.
    lblMsg1 = lblLine(u"lblMsg1"_s, coupon ? 96 : 110, 34, 14);
    lblMsg2 = lblLine(u"lblMsg2"_s, coupon ? 132 : 148, 34, 14);
    // lblCount exists only on the coupon popup; elsewhere it stays null, which the check before
    // setting its text relies on.
    if (coupon)
        lblCount = lblLine(u"lblCount"_s, 172, 46, 18);
    lblCloth = new QLabel(this);
    lblCloth->setObjectName(u"lblCloth"_s);
    // The label sits at the top right: it starts at 470 − 120 = 350, is 96 wide and ends 24 from
    // the right edge.
    lblCloth->setGeometry(Width - 120, 14, 96, 26);
    lblCloth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCloth->setStyleSheet(u"color: #ffe680; font-weight: bold; background: transparent;"_s);
    lblCloth->setAttribute(Qt::WA_TransparentForMouseEvents);

    chkSound = new QCheckBox(u"음성 알림"_s, this);
    chkSound->setObjectName(u"chkSound"_s);
    // White text by the palette: a style sheet would leave the box itself dark on the dark picture.
    QPalette soundPalette = chkSound->palette();
    soundPalette.setColor(QPalette::WindowText, Qt::white);
    chkSound->setPalette(soundPalette);
    // Clicking the box never takes the focus from Edit1, which the Enter handling depends on.
    chkSound->setFocusPolicy(Qt::NoFocus);
    chkSound->setGeometry(36, Height - 36, 110, 24);
    // A missing key reads as false, so sound starts off.
    chkSound->setChecked(TIniFile(iniFile()).readBool(u"SOUND"_s, u"0"_s, false));

    // Holds the keyboard focus outside the picture, so Enter closes the popup.
    Edit1 = new QLineEdit(u"포커스 때문"_s, this);
    Edit1->setObjectName(u"Edit1"_s);
    // At −200, −200 the edit lies outside the window's visible area, but as a child it can still
    // hold the focus.
    Edit1->setGeometry(-200, -200, 100, 20);
    Edit1->installEventFilter(this);
    KeyRepeat::watch();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(1000);
    // The timer is only connected here; it starts on the first show.
    connect(Timer1, &QTimer::timeout, this, &TFrmVisit::Timer1Timer);

    // The red style is applied for an on flag; an off flag explicitly sets the white style.
    auto red = [](QLabel* l, bool on) {
        l->setStyleSheet(on ? u"color: #ff3b3b; background: transparent;"_s
                            : u"color: white; background: transparent;"_s);
    };
    lblName->setText(outcome.line1);
    lblMsg1->setText(outcome.line2);
    red(lblMsg1, outcome.line2Red);
    lblMsg2->setText(outcome.line3);
    red(lblMsg2, outcome.line3Red);
    if (lblCount)
        lblCount->setText(outcome.remainingLine);
    if (outcome.clothRented)
        lblCloth->setText(coupon ? u"의류대여"_s : u"의류 대여"_s);
}

TFrmVisit::~TFrmVisit()
{
    // The sound choice is saved however the popup closed, each time one is destroyed.
    TIniFile(iniFile()).writeBool(u"SOUND"_s, u"0"_s, chkSound->isChecked());
}

QLabel* TFrmVisit::lblLine(const QString& name, int top, int height, int pointSize)
{
    auto* l = new QLabel(this);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(u"color: white; background: transparent;"_s);
    l->setAlignment(Qt::AlignCenter);
    // Each line spans 20 to 450, that is 430 wide.
    l->setGeometry(20, top, Width - 40, height);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

void TFrmVisit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A later show of the same popup does not reset the start time, replay the prompt or restart
    // the timer.
    if (m_activated)
        return;
    m_activated = true;
    // The two seconds count from the first show, not from construction.
    m_shownAt = Clock::now();
    if (chkSound->isChecked())
        VoicePrompts::play(m_outcome.prompt);
    Edit1->setFocus();
    Timer1->start();
}

void TFrmVisit::Timer1Timer()
{
    // Ticks come a second apart after the show, so a tick that falls just short of two whole
    // seconds waits for the next one.
    if (m_activated && TDTCalc(m_shownAt, Clock::now()).seconds() >= 2)
        accept();
}

void TFrmVisit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QDialog::mouseDoubleClickEvent(event);
    // A double click anywhere on the masked picture closes the popup after the base class has
    // handled it.
    accept();
}

bool TFrmVisit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // The Enter that started the check-in may still be held down: its repeats are not a person
            // closing the popup, which would hide the outcome at once.
            if (!KeyRepeat::isRepeat(e))
                accept();
            // Every Enter is consumed, repeats included, so the hidden edit never receives one.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmVisit::RunCheckIn(QWidget* owner, const std::function<void()>& sellGoods)
{
    CheckIn::Screens screens;
    // Each screen runs modally over owner; which screens appear, and in what order, is decided by
    // CheckIn::run.
    screens.greeting = [owner](const CheckIn::Greeting& g) {
        TFrmMessage frm(g.line1, g.line2, owner);
        frm.exec();
    };
    screens.showPeriod = [owner](const CheckIn::Outcome& out) {
        TFrmVisit frm(out, owner);
        frm.exec();
    };
    screens.showCoupon = [owner](const CheckIn::Outcome& out) {
        TFrmVisit2 frm(out, owner);
        frm.exec();
    };
    // sellGoods is passed on as given, even when it is empty.
    screens.sellGoods = sellGoods;
    CheckIn::run(*Dm, screens);
}

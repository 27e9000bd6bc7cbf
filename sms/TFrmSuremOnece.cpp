/*
 * Runs a dialog that sends one text message to one phone number through an SmsService, and shows
 * the account balance and the result. The constructor builds the form, connects the buttons and
 * fills the sender fields from the program's ini file; done writes them back, so the two must use
 * the same keys. OpenForMember is the usual entry point: it fills the recipient from the data
 * module's current member and runs the dialog modally. m_balance and m_price are shared by
 * btnCashClick and btnSendClick; a successful send lowers the balance locally instead of asking
 * the service again.
 */
#include "TFrmSuremOnece.h"

#include "Advertising.h"
#include "Clock.h"
#include "Cp949.h"
#include "Dialogs.h"
#include "DisplayFormat.h"
#include "Dm.h"
#include "Helpers.h"
#include "IniFile.h"
#include "KeyNavigator.h"
#include "ProgramFolder.h"
#include "SmsServices.h"
#include "SmsText.h"
#include "SuremPages.h"
#include "SuremResult.h"
#include "TFrmSurem.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString Section = u"SUREM"_s;
const QString AdSection = u"SMSAD"_s;

// Each phone number is typed in three of these boxes. Each box takes at most four characters, and
// the validator accepts only digits and hyphens, so a box can be empty but never holds letters.
QLineEdit* numberPart(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(4);
    e->setMaximumWidth(50);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9-]*"_s), e));
    return e;
}

// A number counts as entered only when none of its three boxes is blank after trimming, so spaces
// alone do not count.
bool filled(QLineEdit* const (&parts)[3])
{
    for (QLineEdit* e : parts)
        if (e->text().trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

TFrmSuremOnece::TFrmSuremOnece(QWidget* parent, std::unique_ptr<SmsService> service) : QDialog(parent)
{
    setWindowTitle(u"문자 발송"_s);
    m_service = TFrmSurem::serviceFor(std::move(service), this);
    m_edUserId = new QLineEdit(this);
    m_edUserId->setObjectName(u"edUserId"_s);
    m_edSangho = new QLineEdit(this);
    m_edSangho->setObjectName(u"edSangho"_s);
    for (int i = 0; i < 3; ++i) {
        m_edSend[i] = numberPart(this, u"edSend%1"_s.arg(i + 1));
        m_edRecv[i] = numberPart(this, u"edRecv%1"_s.arg(i + 1));
    }
    m_edName = new QLineEdit(this);
    m_edName->setObjectName(u"edName"_s);
    // TFrmSurem::buildMessageParts creates the message box, byte counter, advertisement check box
    // and opt-out box, sized to the service's byte limit. This dialog keeps only pointers to them
    // for layout and sending.
    const TFrmSurem::MessageParts message = TFrmSurem::buildMessageParts(this, m_service->maxBytes());
    m_memMessage = message.message;
    m_lbCounter = message.counter;
    m_chkAd = message.ad;
    m_edOptOut = message.optOut;
    m_edBalance = new QLineEdit(this);
    m_edBalance->setObjectName(u"edBalance"_s);
    m_edBalance->setReadOnly(true);
    m_edBalance->setFocusPolicy(Qt::NoFocus);
    m_edBalance->setAlignment(Qt::AlignRight);
    auto* btnSend = new QPushButton(u"전송 요청"_s, this);
    btnSend->setObjectName(u"btnSend"_s);
    auto* btnCharge = new QPushButton(u"요금충전"_s, this);
    btnCharge->setObjectName(u"btnCharge"_s);
    auto* btnResult = new QPushButton(u"전송결과"_s, this);
    btnResult->setObjectName(u"btnResult"_s);
    auto* btnCash = new QPushButton(u"잔액 조회"_s, this);
    btnCash->setObjectName(u"btnCash"_s);
    // Auto-default is off for every button so that Return in a field does not start a send or a
    // charge.
    for (QPushButton* b : {btnSend, btnCharge, btnResult, btnCash})
        b->setAutoDefault(false);

    auto* g = new QGridLayout;
    int row = 0;
    const auto parts = [this](QLineEdit* const(&p)[3]) {
        auto* h = new QHBoxLayout;
        for (QLineEdit* e : p)
            h->addWidget(e);
        h->addStretch();
        return h;
    };
    g->addWidget(new QLabel(u"I D"_s, this), row, 0);
    g->addWidget(m_edUserId, row++, 1);
    g->addWidget(new QLabel(u"상호"_s, this), row, 0);
    g->addWidget(m_edSangho, row++, 1);
    g->addWidget(new QLabel(u"발신"_s, this), row, 0);
    g->addLayout(parts(m_edSend), row++, 1);
    g->addWidget(new QLabel(u"수신"_s, this), row, 0);
    g->addLayout(parts(m_edRecv), row++, 1);
    g->addWidget(new QLabel(u"성명"_s, this), row, 0);
    g->addWidget(m_edName, row++, 1);
    g->addWidget(m_memMessage, row++, 0, 1, 2);
    auto* under = new QHBoxLayout;
    under->addWidget(m_chkAd);
    under->addWidget(new QLabel(u"수신거부"_s, this));
    under->addWidget(m_edOptOut);
    under->addStretch();
    under->addWidget(m_lbCounter);
    g->addLayout(under, row++, 0, 1, 2);
    g->addWidget(new QLabel(u"잔액"_s, this), row, 0);
    g->addWidget(m_edBalance, row++, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnSend, btnCharge, btnResult, btnCash})
        buttons->addWidget(b);

    auto* status = new QStatusBar(this);
    m_lbDll = new QLabel(SmsServices::statusText(*m_service), status);
    m_lbDll->setObjectName(u"lbDll"_s);
    m_lbResult = new QLabel(status);
    m_lbResult->setObjectName(u"lbResult"_s);
    status->addWidget(m_lbDll);
    status->addWidget(new QLabel(u"결과"_s, status));
    status->addWidget(m_lbResult, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addLayout(buttons);
    layout->addWidget(status);

    // Each edit re-checks the message against the service's byte limit and refreshes the counter
    // through the shared helper.
    connect(m_memMessage, &QPlainTextEdit::textChanged, this,
            [this] { TFrmSurem::limitMessage(m_memMessage, m_lbCounter, m_service->maxBytes()); });
    connect(btnSend, &QPushButton::clicked, this, &TFrmSuremOnece::btnSendClick);
    connect(btnCash, &QPushButton::clicked, this, &TFrmSuremOnece::btnCashClick);
    connect(btnCharge, &QPushButton::clicked, this,
            [this] { TFrmSurem::openServicePage(SuremPages::Page::Charge, m_edUserId); });
    connect(btnResult, &QPushButton::clicked, this,
            [this] { TFrmSurem::openServicePage(SuremPages::Page::Result, m_edUserId); });

    const TIniFile ini(ProgramFolder::drivanaIni());
    m_edUserId->setText(ini.readString(Section, u"USERID"_s));
    m_edSangho->setText(ini.readString(Section, u"SANGHO"_s));
    for (int i = 0; i < 3; ++i)
        m_edSend[i]->setText(ini.readString(Section, u"PHONE%1"_s.arg(i + 1)));
    m_edOptOut->setText(ini.readString(AdSection, u"REJECTTEL"_s));
    // With no stored position the dialog opens at 100, 150.
    move(ini.readInteger(Section, u"LEFT"_s, 100), ini.readInteger(Section, u"TOP"_s, 150));
    KeyNavigator::install(this, KeyNavigator::InputScreen);
}

TFrmSuremOnece::~TFrmSuremOnece() = default;

void TFrmSuremOnece::OpenForMember(TDm& dm, QWidget* parent)
{
    // The dialog lives on the stack, so exec below is modal and everything it saved is written in
    // done before it is destroyed.
    TFrmSuremOnece frm(parent);
    TTable& members = *dm.DbGomast;
    // The recipient is filled only when the member table is open and positioned on a record;
    // otherwise the dialog opens with empty recipient fields.
    if (members.active() && members.recNo() >= 0) {
        const PhoneParts p = SplitPhoneNumber(members.field(u"HandPhone"_s).asString());
        // When the stored mobile number cannot be split, the recipient boxes get empty parts
        // rather than a partial number.
        const SmsService::Parts number =
            p.ok ? SmsService::Parts{p.area, p.exchange, p.line} : SmsService::Parts{};
        frm.setRecipient(number, members.field(u"Name"_s).asString().trimmed(),
                         members.field(u"Dmyn"_s).asString().trimmed() == Advertising::Refused);
    }
    frm.exec();
}

void TFrmSuremOnece::setRecipient(const SmsService::Parts& number, const QString& name,
                                  bool refusesAdvertising)
{
    for (int i = 0; i < 3; ++i)
        m_edRecv[i]->setText(number[i]);
    m_edName->setText(name);
    m_refusesAdvertising = refusesAdvertising;
}

void TFrmSuremOnece::showBalance()
{
    // The balance is shown with thousands separators and no decimals, so 12345 shows as 12,345.
    m_edBalance->setText(FormatFloat(u"#,##0"_s, m_balance));
}

void TFrmSuremOnece::setResult(const QString& text)
{
    m_lbResult->setText(text);
}

void TFrmSuremOnece::btnCashClick()
{
    if (!TFrmSurem::userIdGiven(m_edUserId))
        return;
    int balance = 0;
    int price = 0;
    // A failure shows nothing here: the balance stays as it was.
    if (!SuremResult::succeeded(m_service->cashCheck(m_edUserId->text().trimmed(), balance, price)))
        return;
    m_balance = balance;
    m_price = price;
    showBalance();
}

void TFrmSuremOnece::btnSendClick()
{
    // The scope guard restores the cursor on every return below, including the early returns that
    // only show a message.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QString text = m_memMessage->toPlainText();
    const QString name = SmsText::clean(m_edName->text());
    // The checks run in this order, and the first one that fails is the only one reported.
    if (text.trimmed().isEmpty())
        return Dialogs::message(u"메세지 내용을 입력하세요"_s);
    if (name.isEmpty())
        return Dialogs::message(u"성명을 입력하세요"_s);
    if (!filled(m_edRecv))
        return Dialogs::message(u"수신전화 번호를 올바르게 입력하세요"_s);
    if (m_edUserId->text().trimmed().isEmpty())
        return Dialogs::message(u"아이디를 입력하세요"_s);
    if (m_edSangho->text().trimmed().isEmpty())
        return Dialogs::message(u"상호를 입력하세요"_s);
    if (!filled(m_edSend))
        return Dialogs::message(u"발신전화 번호를 올바르게 입력하세요"_s);

    SmsService::Message m;
    m.text = text;
    m.date = u"00000000"_s;
    m.time = u"000000"_s;
    // Only an advertisement gets framing and the night check. A member who refused advertising
    // stops the send before any other advertisement check.
    if (Advertising::isAdvertisement(m_chkAd->isChecked(), -1, text)) {
        if (m_refusesAdvertising)
            return Dialogs::message(Advertising::MemberRefusedText);
        if (const QString refusal = Advertising::refusal(m_edSangho->text(), m_edOptOut->text());
            !refusal.isEmpty())
            return Dialogs::message(refusal);
        const SendList::Frame f = Advertising::frameFor(text, m_edSangho->text(), m_edOptOut->text());
        // The frame is added after the checks above, so the byte length is measured on the framed
        // text. A message that fit in the editor can still be refused here.
        m.text = f.prefix + text + f.suffix;
        if (Cp949::byteLength(m.text) > SmsText::limitFor(m.text, m_service->maxBytes()))
            return Dialogs::message(SendList::overlongText(1).trimmed());
        const QDateTime now = Clock::now();
        // At night the user must agree to schedule the message. Declining sends nothing; agreeing
        // moves date and time to the next morning in yyyyMMdd and hhmmss form.
        if (Advertising::atNight(now)) {
            if (!Dialogs::confirm(Dialogs::Kind::Question, Advertising::NightText))
                return;
            const QDateTime morning = Advertising::nextMorning(now);
            m.date = morning.toString(u"yyyyMMdd"_s);
            m.time = morning.toString(u"hhmmss"_s);
        }
    }

    // A balance of zero means it was never fetched or has been spent down, so the service is asked
    // once before sending. Unlike btnCashClick, a failure here is reported with the service's
    // text.
    if (m_balance == 0) {
        const int code = m_service->cashCheck(m_edUserId->text().trimmed(), m_balance, m_price);
        if (!SuremResult::succeeded(code))
            return Dialogs::message(SuremResult::text(code));
        showBalance();
    }
    // Example: with a balance of 30 and a price of 50 the send is refused; with a balance of 100
    // and a price of 20 it goes ahead, and the shown balance becomes 80 on success.
    if (m_balance < m_price)
        return Dialogs::message(u"잔액이 부족합니다.\r\r요금을 충전하고 발송하세요"_s);

    m.userId = m_edUserId->text().trimmed();
    m.businessName = m_edSangho->text().trimmed();
    m.callback = {m_edSend[0]->text(), m_edSend[1]->text(), m_edSend[2]->text()};
    // The name is cut to 10 by the Cp949 byte measure, while the result line below still shows the
    // full cleaned name.
    m.name = Cp949::cut(name, 10);
    m.to = {m_edRecv[0]->text(), m_edRecv[1]->text(), m_edRecv[2]->text()};
    const int code = m_service->unitSend(m);
    if (SuremResult::succeeded(code)) {
        m_balance -= m_price;
        showBalance();
        setResult(u"["_s + name + u"] 성공"_s);
    } else {
        Dialogs::message(SuremResult::text(code));
        setResult(u"["_s + name + u"] 실패"_s);
    }
}

void TFrmSuremOnece::done(int result)
{
    // done is the common exit for accept and reject, so user id, business name, sender number,
    // opt-out number and window position are saved however the dialog closes.
    TIniFile ini(ProgramFolder::drivanaIni());
    ini.writeString(Section, u"USERID"_s, m_edUserId->text());
    ini.writeString(Section, u"SANGHO"_s, m_edSangho->text());
    for (int i = 0; i < 3; ++i)
        ini.writeString(Section, u"PHONE%1"_s.arg(i + 1), m_edSend[i]->text());
    ini.writeString(AdSection, u"REJECTTEL"_s, m_edOptOut->text());
    ini.writeInteger(Section, u"LEFT"_s, x());
    ini.writeInteger(Section, u"TOP"_s, y());
    QDialog::done(result);
}

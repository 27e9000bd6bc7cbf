#include "TFrmTicketInput.h"

#include "AmountEdit.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "InputMode.h"
#include "KeyNavigator.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TFrmTicketInput::TFrmTicketInput(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"입장권 [추가/수정]"_s);
    setMinimumWidth(360); // the caption whole, beside the window buttons
    TTable& t = *Dm->DbTicket;
    auto* form = new QFormLayout(this);
    auto* code = new QLineEdit(t.field(u"ProgramCode"_s).asString());
    code->setObjectName(u"ProgramCode"_s);
    code->setReadOnly(true);
    code->setFocusPolicy(Qt::NoFocus);
    m_name = new QLineEdit(t.field(u"ProgramName"_s).asString());
    m_name->setObjectName(u"ProgramName"_s);
    setKoreanInput(m_name, true);
    m_pay = new TAmountEdit;
    m_pay->setObjectName(u"Pay"_s);
    m_pay->setValue(t.field(u"Pay"_s).asFloat());
    form->addRow(u"코드"_s, code);
    form->addRow(u"프로그램명"_s, m_name);
    form->addRow(u"금액"_s, m_pay);
    auto* buttons = new QHBoxLayout;
    auto* btnOk = new QPushButton(u"적용"_s);
    btnOk->setObjectName(u"btnOk"_s);
    auto* btnCancel = new QPushButton(u"취소"_s);
    btnCancel->setObjectName(u"btnCancel"_s);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);
    connect(btnOk, &QPushButton::clicked, this, &TFrmTicketInput::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this, KeyNavigator::InputScreen);
    m_name->setFocus();
}

void TFrmTicketInput::btnOkClick()
{
    TTable& t = *Dm->DbTicket;
    try {
        t.field(u"ProgramName"_s).setAsString(m_name->text());
        t.field(u"Pay"_s).setAsFloat(m_pay->value());
        t.post();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    accept();
}

void TFrmTicketInput::done(int result)
{
    Dm->DbTicket->cancel(); // nothing to do once posted
    QDialog::done(result);
}

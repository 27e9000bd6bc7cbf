#include "TFrmSangpumInput.h"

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

TFrmSangpumInput::TFrmSangpumInput(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"상품 [등록/수정]"_s);
    setMinimumWidth(360); // the caption whole, beside the window buttons
    TTable& t = *Dm->DbSangMast;
    auto* form = new QFormLayout(this);
    auto* code = new QLineEdit(t.field(u"SangCode"_s).asString());
    code->setObjectName(u"SangCode"_s);
    code->setReadOnly(true);
    code->setFocusPolicy(Qt::NoFocus);
    m_name = new QLineEdit(t.field(u"SangPumName"_s).asString());
    m_name->setObjectName(u"SangPumName"_s);
    setKoreanInput(m_name, true);
    m_pay = new TAmountEdit;
    m_pay->setObjectName(u"Pay"_s);
    m_pay->setValue(t.field(u"Pay"_s).asFloat());
    form->addRow(u"상품코드"_s, code);
    form->addRow(u"상품명"_s, m_name);
    form->addRow(u"판매가"_s, m_pay);
    auto* buttons = new QHBoxLayout;
    auto* btnOk = new QPushButton(u"적용"_s);
    btnOk->setObjectName(u"btnOk"_s);
    auto* btnCancel = new QPushButton(u"취소"_s);
    btnCancel->setObjectName(u"btnCancel"_s);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);
    connect(btnOk, &QPushButton::clicked, this, &TFrmSangpumInput::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this, KeyNavigator::InputScreen);
    m_name->setFocus();
}

void TFrmSangpumInput::btnOkClick()
{
    TTable& t = *Dm->DbSangMast;
    try {
        t.field(u"SangPumName"_s).setAsString(m_name->text());
        t.field(u"Pay"_s).setAsFloat(m_pay->value());
        t.post();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    accept();
}

void TFrmSangpumInput::done(int result)
{
    Dm->DbSangMast->cancel(); // nothing to do once posted
    QDialog::done(result);
}

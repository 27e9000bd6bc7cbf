/*
 * Runs the payment screen for the current member. take() first asks Payment::begin to prepare the
 * payment row in the data module, and builds the dialog only when that succeeds. The dialog shows
 * the member's number, name and owed amount as read-only fields. The date, content, amount and pay
 * kind can be edited. OK hands those four texts to Payment::apply through ApplyInput. Every way
 * the dialog closes passes through done(), which calls Payment::cancel.
 */
#include "TFrmInpay.h"

#include "AmountEdit.h"
#include "DateEdit.h"
#include "Dm.h"
#include "Helpers.h"
#include "InputButtons.h"
#include "InputMode.h"
#include "KeyNavigator.h"
#include "Payment.h"
#include "ReadOnlyField.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

void TFrmInpay::take(QWidget* parent)
{
    // When begin refuses, no dialog is built, so neither apply nor the cancel in done() runs.
    if (!Payment::begin(*Dm))
        return;
    TFrmInpay frm(parent);
    frm.exec();
}

TFrmInpay::TFrmInpay(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"입금"_s);
    setMinimumWidth(360); // the caption whole, beside the window buttons
    TTable& row = *Dm->DbInout;
    auto* form = new QFormLayout(this);
    // Whose payment it is and what he owes, as they were when the screen opened for him.
    form->addRow(u"회원번호"_s, ReadOnlyField(row.field(u"Gono"_s).asString(), u"Gono"_s));
    form->addRow(u"회원성명"_s, ReadOnlyField(row.field(u"Name"_s).asString(), u"Name"_s));
    auto* owed = new TAmountEdit;
    // The owed amount is read from DbGomast's MiPay, not from the payment row in DbInout.
    owed->setValue(Dm->DbGomast->field(u"MiPay"_s).asFloat());
    form->addRow(u"미수금액"_s, MakeReadOnly(owed, u"MemberMiPay"_s));
    m_date = new TDateEdit;
    m_date->setObjectName(u"GDate"_s);
    // The date always starts at today, while the content and amount start from what the row
    // already holds.
    m_date->setText(TodayText());
    m_content = new QLineEdit(row.field(u"SangPumName"_s).asString());
    m_content->setObjectName(u"SangPumName"_s);
    setKoreanInput(m_content, true);
    m_amount = new TAmountEdit;
    m_amount->setObjectName(u"InPay"_s);
    m_amount->setValue(row.field(u"InPay"_s).asFloat());
    m_payKind = new QComboBox;
    m_payKind->setObjectName(u"PayGubun"_s);
    m_payKind->addItems({u"현금"_s, u"신용카드"_s});
    // Any PayGubun other than exactly "신용카드", an empty one included, shows as "현금" at index 0.
    m_payKind->setCurrentIndex(row.field(u"PayGubun"_s).asString() == u"신용카드"_s ? 1 : 0);
    form->addRow(u"입금일"_s, m_date);
    form->addRow(u"내용"_s, m_content);
    form->addRow(u"금액"_s, m_amount);
    form->addRow(u"입금구분"_s, m_payKind);
    const TInputButtons buttons(TInputButtons::Keys::NoAutoDefault);
    form->addRow(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, &TFrmInpay::btnOkClick);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this, KeyNavigator::InputScreen);
    m_date->setFocus();
}

void TFrmInpay::btnOkClick()
{
    // The amount goes as the typed text, not as a number; converting it is left to Payment::apply.
    const Payment::Entry entry{m_date->text(), m_content->text(), m_amount->text(), m_payKind->currentText()};
    ApplyInput(
        *this, [&] { return Payment::apply(*Dm, entry); }, OnEngineError::Cancel);
}

void TFrmInpay::done(int result)
{
    // QDialog's accept and reject both end here, so cancel runs after a successful apply as well
    // as on "취소" or Esc.
    Payment::cancel(*Dm); // nothing to do once posted
    QDialog::done(result);
}

/*
 * Builds the coupon-sale dialog over the current row of Dm->DbInout3, filling its fields from that
 * row except the sale date, which starts at today. Apply collects the field texts into
 * CouponSale::Input and hands them to CouponSale::confirm through ApplyInput; the dialog writes
 * nothing to the row itself. Every close goes through done, which cancels the row.
 */
#include "TFrmRegistry2.h"

#include "AmountEdit.h"
#include "CouponSale.h"
#include "DateEdit.h"
#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"
#include "InputButtons.h"
#include "InputMode.h"
#include "KeyNavigator.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmRegistry2::TFrmRegistry2(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"쿠폰 판매"_s);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edGono = new QLineEdit;
    edGono->setObjectName(u"Gono"_s);
    edName = new QLineEdit;
    edName->setObjectName(u"Name"_s);
    for (QLineEdit* e : {edGono, edName}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    form->addRow(u"고객번호"_s, edGono);
    form->addRow(u"고객성명"_s, edName);
    dtGDate = new TDateEdit;
    dtGDate->setObjectName(u"GDate"_s);
    form->addRow(u"판 매 일"_s, dtGDate);
    edSangPumName = new QLineEdit;
    edSangPumName->setObjectName(u"SangPumName"_s);
    edSangPumName->setMaxLength(20);
    setKoreanInput(edSangPumName, true);
    form->addRow(u"상 품 명"_s, edSangPumName);
    edOutPay = new TAmountEdit;
    edOutPay->setObjectName(u"OutPay"_s);
    form->addRow(u"판매금액"_s, edOutPay);
    edCnt = new TAmountEdit;
    edCnt->setObjectName(u"Cnt"_s);
    form->addRow(u"이용횟수"_s, edCnt);
    cbPayGubun = new QComboBox;
    cbPayGubun->setObjectName(u"PayGubun"_s);
    cbPayGubun->addItems({u"현금"_s, u"신용카드"_s});
    form->addRow(u"입금구분"_s, cbPayGubun);
    layout->addLayout(form);

    const TInputButtons buttons(TInputButtons::Keys::FieldsOnly);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    layout->addLayout(buttons.row);
    connect(btnOk, &QPushButton::clicked, this, &TFrmRegistry2::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmRegistry2::btnCancelClick);
    KeyNavigator::install(
        this, KeyNavigator::InputScreen, [this] { btnOkClick(); }, [this] { btnCancelClick(); });

    TTable* sale = Dm->DbInout3;
    edGono->setText(sale->field(u"Gono"_s).asString());
    edName->setText(sale->field(u"Name"_s).asString());
    // The sale date always starts at today, whatever date the row holds.
    dtGDate->setText(TodayText());
    edSangPumName->setText(sale->field(u"SangPumName"_s).asString());
    edOutPay->setValue(sale->field(u"OutPay"_s).asFloat());
    // The use count is entered in an amount field and sent as text like the other amounts.
    edCnt->setValue(sale->field(u"Cnt"_s).asFloat());
    // A payment kind that matches neither entry, including an empty one, shows the first entry.
    const int kind = cbPayGubun->findText(sale->field(u"PayGubun"_s).asString());
    cbPayGubun->setCurrentIndex(kind >= 0 ? kind : 0);
    // Fixed width; the height follows the form's own size hint.
    resize(380, sizeHint().height());
    dtGDate->setFocus();
}

void TFrmRegistry2::btnOkClick()
{
    // Raw texts are passed, so confirm does all checking and conversion.
    const CouponSale::Input input{
        .gDate = dtGDate->text(),
        .sangPumName = edSangPumName->text(),
        .outPay = edOutPay->text(),
        .cnt = edCnt->text(),
        .payGubun = cbPayGubun->currentText(),
    };
    ApplyInput(
        *this, [&] { return CouponSale::confirm(*Dm, input); }, OnEngineError::Stay);
}

void TFrmRegistry2::btnCancelClick()
{
    reject();
}

void TFrmRegistry2::done(int result)
{
    Dm->DbInout3->cancel(); // the sale is not added unless it was stored
    QDialog::done(result);
}

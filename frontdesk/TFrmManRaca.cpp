/*
 * Shows and edits one locker's rental. openLocker asks LockerBank::open what the locker offers. A
 * refusal shows its message and a missing locker shows nothing. Any other outcome opens the dialog
 * of the locker's bank: this class for the personal bank, TFrmWomanRaca for any other, through the
 * protected constructor. The form starts from the opening's deal. deal() merges the edited dates
 * and amounts back into that deal for each command. The two buttons change meaning with whether
 * the opening was Free, and each command runs through ApplyInput.
 */
#include "TFrmManRaca.h"

#include "AmountEdit.h"
#include "DateEdit.h"
#include "Dialogs.h"
#include "Dm.h"
#include "InputButtons.h"
#include "KeyNavigator.h"
#include "ReadOnlyField.h"
#include "TFrmWomanRaca.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

void TFrmManRaca::openLocker(int bank, int racaNo, QWidget* parent)
{
    const LockerBank::Bank b = LockerBank::bankOf(bank);
    const LockerBank::Opening opening = LockerBank::open(*Dm, b, racaNo);
    using Kind = LockerBank::Opening::Kind;
    if (opening.kind == Kind::Refused) {
        Dialogs::message(opening.message);
        return;
    }
    // Unlike Refused, a missing locker returns without any message.
    if (opening.kind == Kind::Missing)
        return;
    // Only Personal gets this class; every other bank falls to the else branch.
    if (b == LockerBank::Bank::Personal) {
        TFrmManRaca frm(opening, parent);
        frm.exec();
    } else {
        TFrmWomanRaca frm(opening, parent);
        frm.exec();
    }
}

// The public constructor fixes the bank to Personal; TFrmWomanRaca reaches the other constructor
// with Club.
TFrmManRaca::TFrmManRaca(const LockerBank::Opening& opening, QWidget* parent)
    : TFrmManRaca(LockerBank::Bank::Personal, opening, parent)
{
}

TFrmManRaca::TFrmManRaca(LockerBank::Bank bank, const LockerBank::Opening& opening, QWidget* parent)
    : QDialog(parent), m_bank(bank), m_opening(opening)
{
    setWindowTitle(LockerBank::caption(bank));
    setMinimumWidth(360); // the caption whole, beside the window buttons
    const LockerBank::Deal& d = opening.deal;
    auto* form = new QFormLayout(this);
    form->addRow(u"라카번호"_s, ReadOnlyField(QString::number(d.racaNo), u"RacaNo"_s));
    form->addRow(u"회원번호"_s, ReadOnlyField(d.gono, u"Gono"_s));
    form->addRow(u"회원성명"_s, ReadOnlyField(d.name, u"Name"_s));
    m_start = new TDateEdit;
    m_start->setObjectName(u"sDate"_s);
    m_start->setText(d.sDate);
    m_end = new TDateEdit;
    m_end->setObjectName(u"eDate"_s);
    m_end->setText(d.eDate);
    m_pay = new TAmountEdit;
    m_pay->setObjectName(u"Pay"_s);
    m_pay->setValue(d.pay);
    m_prePay = new TAmountEdit;
    m_prePay->setObjectName(u"prePay"_s);
    m_prePay->setValue(d.prePay);
    form->addRow(u"대여시작"_s, m_start);
    form->addRow(u"대여만료"_s, m_end);
    form->addRow(u"대여료"_s, m_pay);
    form->addRow(u"보증금"_s, m_prePay);

    // Any kind other than Free is treated as rented: the buttons read "회수" and "변경" and run
    // giveBack or change.
    const bool free = opening.kind == LockerBank::Opening::Kind::Free;
    auto* buttons = new QHBoxLayout;
    auto* left = new QPushButton(free ? u"부여"_s : u"회수"_s);
    left->setObjectName(u"btnLeft"_s);
    auto* right = new QPushButton(free ? u"취소"_s : u"변경"_s);
    right->setObjectName(u"btnRight"_s);
    for (QPushButton* b : {left, right}) {
        // Neither button becomes the dialog's default on taking focus, so Enter in a field does
        // not press one by itself.
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
    }
    buttons->addStretch();
    buttons->addWidget(left);
    buttons->addWidget(right);
    form->addRow(buttons);
    // Enter after the last field goes to "변경" on a rented locker: the one that keeps what was typed, where
    // "회수" would end the rental.
    if (!free) {
        setTabOrder(m_prePay, right);
        // On a free locker the layout order stays: after the last field, focus goes to "부여", then
        // "취소".
        setTabOrder(right, left);
    }
    connect(left, &QPushButton::clicked, this, &TFrmManRaca::btnLeftClick);
    connect(right, &QPushButton::clicked, this, &TFrmManRaca::btnRightClick);
    KeyNavigator::install(this, KeyNavigator::InputScreen);
    m_start->setFocus();
}

LockerBank::Deal TFrmManRaca::deal() const
{
    // The copy keeps the opening's locker number, member number and name. Only the two dates and
    // two amounts are overwritten from the form.
    LockerBank::Deal d = m_opening.deal;
    d.sDate = m_start->text();
    d.eDate = m_end->text();
    d.pay = m_pay->value();
    d.prePay = m_prePay->value();
    return d;
}

void TFrmManRaca::run(const std::function<QString()>& command)
{
    // Errors use OnEngineError::Stay here, where the payment screen passes Cancel.
    ApplyInput(*this, command, OnEngineError::Stay);
}

void TFrmManRaca::btnLeftClick()
{
    // assign and change return nothing to pass on, so their lambdas return an empty QString.
    // giveBack's own result is handed to ApplyInput.
    if (m_opening.kind == LockerBank::Opening::Kind::Free)
        run([this] {
            LockerBank::assign(*Dm, m_bank, deal());
            return QString();
        });
    else if (Dialogs::confirm(LockerBank::giveBackQuestion(m_opening.deal)))
        run([this] { return LockerBank::giveBack(*Dm, m_bank, deal()); });
}

void TFrmManRaca::btnRightClick()
{
    // On a free locker the right button is "취소": it rejects without writing anything.
    if (m_opening.kind == LockerBank::Opening::Kind::Free) {
        reject();
        return;
    }
    run([this] {
        LockerBank::change(*Dm, m_bank, deal());
        return QString();
    });
}

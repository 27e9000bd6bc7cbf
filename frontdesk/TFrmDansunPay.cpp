/*
 * Shows a goods sale to the current member over the sale row that GoodsSale::begin appended before
 * the screen opened. Choosing goods in the grid fills the row through GoodsSale::chooseGoods, and
 * showRow copies it into the form. Leaving the quantity or paid field recomputes the total, paid
 * and owing amounts through GoodsSale. 적용 hands all the fields to GoodsSale::apply, and done
 * cancels the row on every close. m_telling keeps a message box's taking of the focus from running
 * the check that raised it a second time.
 */
#include "TFrmDansunPay.h"

#include "AmountEdit.h"
#include "Clock.h"
#include "DateEdit.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "GoodsSale.h"
#include "Helpers.h"
#include "InputButtons.h"
#include "InputMode.h"
#include "KeyNavigator.h"
#include "ReadOnlyField.h"
#include "TDataGridModel.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

void TFrmDansunPay::sell(QWidget* parent)
{
    // When begin refuses, the screen never opens, so done never runs to cancel a row.
    if (!GoodsSale::begin(*Dm))
        return;
    TFrmDansunPay frm(parent);
    frm.exec();
}

TFrmDansunPay::TFrmDansunPay(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"고객 매출"_s);
    resize(760, 400);
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    auto* hint = new QLabel(u"상품을 선택한 후 엔터하세요"_s);
    left->addWidget(hint);
    m_grid = new QTableView;
    m_grid->setObjectName(u"grid"_s);
    // The grid shows the rows of Dm->DsSangMast; choosing one fills the sale row.
    auto* model = new TDataGridModel(Dm->DsSangMast, this);
    model->bindView(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    left->addWidget(m_grid, 1);
    layout->addLayout(left, 3);

    auto* form = new QFormLayout;
    m_date = new TDateEdit;
    m_date->setObjectName(u"GDate"_s);
    m_name = new QLineEdit;
    m_name->setObjectName(u"SangPumName"_s);
    setKoreanInput(m_name, true);
    // Each amount field is named after the sale column it shows, the same columns showRow reads.
    auto amount = [](const QString& name) {
        auto* e = new TAmountEdit;
        e->setObjectName(name);
        return e;
    };
    m_price = amount(u"Danga"_s);
    m_quantity = amount(u"su"_s);
    m_total = amount(u"OutPay"_s);
    m_paid = amount(u"InPay"_s);
    m_owing = amount(u"MiPay"_s);
    m_payKind = new QComboBox;
    m_payKind->setObjectName(u"PayGubun"_s);
    m_payKind->addItems({u"현금"_s, u"신용카드"_s});
    // Whose sale it is, as when the screen opened for him.
    TTable& sale = *Dm->DbInout;
    form->addRow(u"회원번호"_s, ReadOnlyField(sale.field(u"Gono"_s).asString(), u"Gono"_s));
    form->addRow(u"회원성명"_s, ReadOnlyField(sale.field(u"Name"_s).asString(), u"Name"_s));
    form->addRow(u"매출일"_s, m_date);
    form->addRow(u"상품명"_s, m_name);
    form->addRow(u"단  가"_s, m_price);
    form->addRow(u"수  량"_s, m_quantity);
    form->addRow(u"금  액"_s, m_total);
    form->addRow(u"입금액"_s, m_paid);
    form->addRow(u"미수금액"_s, m_owing);
    form->addRow(u"입금구분"_s, m_payKind);
    const TInputButtons buttons(TInputButtons::Keys::NoAutoDefault);
    for (QPushButton* b : {buttons.ok, buttons.cancel})
        b->setMinimumHeight(32);
    form->addRow(buttons.row);
    layout->addLayout(form, 2);

    connect(buttons.ok, &QPushButton::clicked, this, &TFrmDansunPay::btnOkClick);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableView::doubleClicked, this, &TFrmDansunPay::goodsChosen);
    KeyNavigator::install(this, KeyNavigator::InputScreen);
    // In the grid the edit key chooses the goods and the close key leaves the screen; no add or
    // remove action is given.
    KeyNavigator::installList(
        m_grid, {.add = {}, .edit = [this] { goodsChosen(); }, .remove = {}, .close = [this] { reject(); }});
    // The total follows from the quantity; what is typed next is what the member pays.
    KeyNavigator::setEnterNext(m_quantity, m_paid);
    // Focus-out on these two fields recomputes the amounts, through eventFilter.
    m_quantity->installEventFilter(this);
    m_paid->installEventFilter(this);

    // showRow does not touch the date, so the date field keeps today until the operator changes
    // it.
    m_date->setText(TodayText());
    showRow();
    m_grid->setFocus();
}

// Copies the sale row into the form, at opening and after each goods choice, since chooseGoods
// changes the row beneath the form. A PayGubun of 신용카드 selects the second choice; any other value
// selects 현금.
void TFrmDansunPay::showRow()
{
    TTable& sale = *Dm->DbInout;
    m_name->setText(sale.field(u"SangPumName"_s).asString());
    m_price->setValue(sale.field(u"Danga"_s).asFloat());
    m_quantity->setValue(sale.field(u"su"_s).asFloat());
    m_total->setValue(sale.field(u"OutPay"_s).asFloat());
    m_paid->setValue(sale.field(u"InPay"_s).asFloat());
    m_owing->setValue(sale.field(u"MiPay"_s).asFloat());
    const QString kind = sale.field(u"PayGubun"_s).asString();
    m_payKind->setCurrentIndex(kind == u"신용카드"_s ? 1 : 0);
}

bool TFrmDansunPay::eventFilter(QObject* watched, QEvent* event)
{
    // While a message box is up, it takes the focus; without the m_telling check that focus-out
    // would check the field again and raise a second box.
    if (event->type() == QEvent::FocusOut && !m_telling) {
        if (watched == m_quantity)
            edQuantityExit();
        else if (watched == m_paid)
            edPaidExit();
    }
    // The event is never swallowed, so the field loses focus as usual.
    return QDialog::eventFilter(watched, event);
}

void TFrmDansunPay::goodsChosen()
{
    try {
        // A false from chooseGoods leaves the form as it was; an EngineError is shown and the
        // screen stays open.
        if (!GoodsSale::chooseGoods(*Dm))
            return;
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    showRow();
    // The quantity comes next after a choice, selected so that typing replaces it.
    m_quantity->setFocus();
    m_quantity->selectAll();
}

void TFrmDansunPay::edQuantityExit()
{
    // The total and the paid amount both come from the price and quantity as typed; on an error
    // the operator is kept in the quantity field and neither changes.
    const GoodsSale::Amounts a = GoodsSale::leaveQuantity(m_price->text(), m_quantity->text());
    if (!a.error.isEmpty()) {
        m_telling = true;
        Dialogs::message(a.error);
        m_quantity->setFocus();
        m_telling = false;
        return;
    }
    m_total->setValue(a.total);
    m_paid->setValue(a.paid);
}

void TFrmDansunPay::edPaidExit()
{
    // Leaving the paid field only recomputes what is still owing, from the total and the paid
    // amount.
    const GoodsSale::Amounts a = GoodsSale::leavePaid(m_total->text(), m_paid->text());
    if (!a.error.isEmpty()) {
        m_telling = true;
        Dialogs::message(a.error);
        m_paid->setFocus();
        m_telling = false;
        return;
    }
    m_owing->setValue(a.owing);
}

void TFrmDansunPay::btnOkClick()
{
    // The fields go over as the texts shown, leaving their checks to GoodsSale::apply.
    const GoodsSale::Entry entry{m_date->text(),  m_name->text(), m_price->text(), m_quantity->text(),
                                 m_total->text(), m_paid->text(), m_owing->text(), m_payKind->currentText()};
    ApplyInput(
        *this, [&] { return GoodsSale::apply(*Dm, entry); }, OnEngineError::Cancel);
}

void TFrmDansunPay::done(int result)
{
    GoodsSale::cancel(*Dm); // nothing to do once posted
    QDialog::done(result);
}

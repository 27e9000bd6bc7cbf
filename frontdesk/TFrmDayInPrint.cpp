/*
 * Confirms the open ticket sale row in Dm->DbInout2. The form shows the program name, unit price,
 * persons and total from the row, and leaving the persons field recomputes the total through
 * TicketSale::leavePersons. 적용 hands the fields to TicketSale::post; once it succeeds, the posted
 * row and the Sangho of DbUser's first row fill the receipt data that the caller reads after exec.
 * m_telling stops message boxes and closing from counting as leaving the persons field.
 */
#include "TFrmDayInPrint.h"

#include "AmountEdit.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "InputButtons.h"
#include "KeyNavigator.h"
#include "TicketSale.h"

#include <QEvent>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TFrmDayInPrint::TFrmDayInPrint(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"입장권 출력"_s);
    setMinimumWidth(360); // the caption whole, beside the window buttons
    TTable& sale = *Dm->DbInout2;
    auto* form = new QFormLayout(this);
    m_name = new QLineEdit(sale.field(u"SangPumName"_s).asString());
    m_name->setObjectName(u"SangPumName"_s);
    m_price = new TAmountEdit;
    m_price->setObjectName(u"Danga"_s);
    m_price->setValue(sale.field(u"Danga"_s).asFloat());
    // The count is shown as a whole number in a plain text field; it is checked when the field is
    // left.
    m_persons = new QLineEdit(QString::number(sale.field(u"su"_s).asInteger()));
    m_persons->setObjectName(u"su"_s);
    m_persons->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total = new TAmountEdit;
    m_total->setObjectName(u"OutPay"_s);
    m_total->setValue(sale.field(u"OutPay"_s).asFloat());
    form->addRow(u"프로그램명"_s, m_name);
    form->addRow(u"금    액"_s, m_price);
    form->addRow(u"인 원 수"_s, m_persons);
    form->addRow(u"합계금액"_s, m_total);
    const TInputButtons buttons;
    form->addRow(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, &TFrmDayInPrint::btnOkClick);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(
        this, KeyNavigator::InputScreen, [this] { btnOkClick(); }, [this] { reject(); });
    m_persons->installEventFilter(this);
    // The persons field opens with its text selected, ready for a new count.
    m_persons->setFocus();
    m_persons->selectAll();
}

bool TFrmDayInPrint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_persons && event->type() == QEvent::FocusOut && !m_telling)
        edPersonsExit();
    return QDialog::eventFilter(watched, event);
}

void TFrmDayInPrint::edPersonsExit()
{
    const TicketSale::Persons p = TicketSale::leavePersons(m_persons->text(), m_price->value());
    if (!p.error.isEmpty()) {
        m_telling = true; // the message box takes the focus too
        Dialogs::message(p.error);
        m_persons->setFocus();
        m_persons->selectAll();
        m_telling = false;
        return;
    }
    // The field is rewritten with the parsed count, so the text shown is the text post will read.
    m_persons->setText(QString::number(p.persons));
    m_total->setValue(p.total);
}

void TFrmDayInPrint::btnOkClick()
{
    if (m_persons->hasFocus()) { // F9 without leaving the field
        // No focus-out has run yet, so the total still reflects the count before the last typing;
        // a bad count leaves the total unchanged here.
        const TicketSale::Persons p = TicketSale::leavePersons(m_persons->text(), m_price->value());
        if (p.error.isEmpty())
            m_total->setValue(p.total);
    }
    const TicketSale::Entry entry{m_name->text(), m_price->value(), m_persons->text(), m_total->value()};
    try {
        // An empty message means the row was posted; a message keeps the dialog open on the
        // persons field.
        const QString error = TicketSale::post(*Dm, entry);
        if (!error.isEmpty()) {
            m_telling = true; // the box takes the focus from the persons field: one message, not two
            Dialogs::message(error);
            m_telling = false;
            m_persons->setFocus();
            m_persons->selectAll();
            return;
        }
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    // The receipt takes the values as the row holds them after posting, not as typed.
    TTable& sale = *Dm->DbInout2;
    m_receipt.name = sale.field(u"SangPumName"_s).asString();
    m_receipt.price = sale.field(u"Danga"_s).asFloat();
    m_receipt.persons = sale.field(u"su"_s).asFloat();
    m_receipt.total = sale.field(u"OutPay"_s).asFloat();
    TTable& user = *Dm->DbUser;
    // With no DbUser row, sangho is left untouched.
    if (!user.isEmpty()) {
        user.first();
        m_receipt.sangho = user.field(u"Sangho"_s).asString();
    }
    accept();
}

// accept also ends here, so the flag is set for every way the dialog closes, while its fields lose
// focus.
void TFrmDayInPrint::done(int result)
{
    // "취소" or Esc over a refused persons field closes without telling the operator about the field.
    m_telling = true;
    QDialog::done(result);
}

/*
 * Edits one catalogue row that the caller has already appended or put in edit. The constructor
 * reads the code, name and Pay fields into the form; btnOkClick writes the name and price back and
 * posts; done cancels whatever is still pending on every close. The code is shown only and cannot
 * be typed.
 */
#include "TFrmCatalogueInput.h"

#include "AmountEdit.h"
#include "InputButtons.h"
#include "InputMode.h"
#include "KeyNavigator.h"
#include "Table.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TFrmCatalogueInput::TFrmCatalogueInput(TTable& table, const Fields& fields, QWidget* parent)
    : QDialog(parent), m_table(table), m_nameField(fields.nameField)
{
    setWindowTitle(fields.title);
    setMinimumWidth(360); // the caption whole, beside the window buttons
    auto* form = new QFormLayout(this);
    auto* code = new QLineEdit(table.field(fields.codeField).asString());
    code->setObjectName(fields.codeField);
    code->setReadOnly(true);
    // NoFocus keeps Tab and Enter from stopping on the code, which the catalogue assigns.
    code->setFocusPolicy(Qt::NoFocus);
    m_name = new QLineEdit(table.field(fields.nameField).asString());
    m_name->setObjectName(fields.nameField);
    setKoreanInput(m_name, true);
    m_pay = new TAmountEdit;
    m_pay->setObjectName(u"Pay"_s);
    m_pay->setValue(table.field(u"Pay"_s).asFloat());
    form->addRow(fields.codeCaption, code);
    form->addRow(fields.nameCaption, m_name);
    form->addRow(fields.payCaption, m_pay);
    const TInputButtons buttons;
    form->addRow(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, &TFrmCatalogueInput::btnOkClick);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this, KeyNavigator::InputScreen);
    // Focus starts on the name, the first field the operator can change.
    m_name->setFocus();
}

void TFrmCatalogueInput::btnOkClick()
{
    ApplyStep(*this, [&] {
        m_table.field(m_nameField).setAsString(m_name->text());
        m_table.field(u"Pay"_s).setAsFloat(m_pay->value());
        m_table.post();
    });
}

void TFrmCatalogueInput::done(int result)
{
    m_table.cancel(); // nothing to do once posted
    QDialog::done(result);
}

/*
 * Edits the current DbProgram row: its name, one code per basic item with a label showing that
 * item's value, and the amount. The code widgets are built by looping over ProgramCatalog::Items
 * and stored by int(item) in m_codes and m_values, the same index kCaptions uses, so each array
 * needs one slot per item in enum order. Enter in a code field opens that item's list,
 * ProgramCatalog::chooseItem copies the pick into the row, and the code and value are read back.
 * Apply writes the name, codes and amount and posts; done cancels on every close.
 */
#include "TFrmProgramInPut.h"

#include "AmountEdit.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "InputButtons.h"
#include "InputMode.h"
#include "KeyNavigator.h"
#include "TFrmChoiceList.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ProgramCatalog::Item;

namespace {

// Indexed by int(item), in the same order as the item enum; four entries for the four code rows.
const QString kCaptions[] = {u"프로그램 분류"_s, u"프로그램 대상"_s, u"프로그램 기간"_s, u"프로그램 요일"_s};

} // namespace

TFrmProgramInPut::TFrmProgramInPut(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"프로그램 [등록/수정]"_s);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Column 2 holds the value labels and the wide name and amount fields, so it takes the spare
    // width.
    grid->setColumnStretch(2, 1);
    int row = 0;
    const auto caption = [&](const QString& text) { grid->addWidget(new QLabel(text), row, 0); };

    edProgramCode = new QLineEdit;
    edProgramCode->setObjectName(u"ProgramCode"_s);
    edProgramCode->setReadOnly(true);
    edProgramCode->setMaximumWidth(80);
    caption(u"프로그램 코드"_s);
    grid->addWidget(edProgramCode, row++, 1);

    edProgramName = new QLineEdit;
    edProgramName->setObjectName(u"ProgramName"_s);
    edProgramName->setMaxLength(20);
    setKoreanInput(edProgramName, true);
    caption(u"프로그램 이름"_s);
    grid->addWidget(edProgramName, row++, 1, 1, 2);

    // The hint beside the code rows starts on this row.
    const int firstCodeRow = row;
    for (const Item item : ProgramCatalog::Items) {
        const ProgramCatalog::ItemText& tx = ProgramCatalog::text(item);
        auto* code = new QLineEdit;
        code->setObjectName(tx.codeField);
        code->setMaxLength(4);
        code->setMaximumWidth(80);
        auto* value = new QLabel;
        value->setObjectName(u"lbl"_s + tx.valueField);
        value->setFrameShape(QFrame::StyledPanel);
        value->setMinimumWidth(140);
        caption(kCaptions[int(item)]);
        grid->addWidget(code, row, 1);
        grid->addWidget(value, row++, 2);
        m_codes[int(item)] = code;
        m_values[int(item)] = value;
        // item is captured by value, so each code field keeps its own item after the loop has
        // moved on.
        KeyNavigator::setChoiceList(code, [this, item] { return codeEnter(item); });
    }
    auto* hint = new QLabel(u"<- 왼쪽 입력란에서\r\n     엔터하면 선택할 \r\n     수 있습니다."_s);
    // The hint spans four rows, one per code row, in the column to the right of the value labels.
    grid->addWidget(hint, firstCodeRow, 3, 4, 1, Qt::AlignTop);

    edPay = new TAmountEdit;
    edPay->setObjectName(u"Pay"_s);
    caption(u"프로그램 금액"_s);
    grid->addWidget(edPay, row++, 1, 1, 2);
    layout->addLayout(grid);

    const TInputButtons buttons(TInputButtons::Keys::FieldsOnly);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    layout->addLayout(buttons.row);
    connect(btnOk, &QPushButton::clicked, this, &TFrmProgramInPut::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmProgramInPut::btnCancelClick);
    KeyNavigator::install(
        this, KeyNavigator::InputScreen, [this] { btnOkClick(); }, [this] { btnCancelClick(); });

    // Runs after all widgets exist, because it writes into m_codes and m_values.
    loadFields();
    edProgramName->setFocus();
}

// Copies the row into the widgets; the value labels only show the row's value fields and are never
// written back.
void TFrmProgramInPut::loadFields()
{
    TTable* p = Dm->DbProgram;
    edProgramCode->setText(p->field(u"ProgramCode"_s).asString());
    edProgramName->setText(p->field(u"ProgramName"_s).asString());
    for (const Item item : ProgramCatalog::Items) {
        const ProgramCatalog::ItemText& tx = ProgramCatalog::text(item);
        m_codes[int(item)]->setText(p->field(tx.codeField).asString());
        m_values[int(item)]->setText(p->field(tx.valueField).asString());
    }
    edPay->setValue(p->field(u"Pay"_s).asFloat());
}

// Returns false when nothing is picked. Otherwise chooseItem applies the pick to the row; an
// EngineError is shown and also gives false. Code and value are then read back from the row, so
// both show what the row now holds.
bool TFrmProgramInPut::codeEnter(Item item)
{
    if (!TFrmChoiceList::choose(ProgramCatalog::source(*Dm, item), m_codes[int(item)]))
        return false;
    const ProgramCatalog::ItemText& tx = ProgramCatalog::text(item);
    try {
        ProgramCatalog::chooseItem(*Dm, item);
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return false;
    }
    m_codes[int(item)]->setText(Dm->DbProgram->field(tx.codeField).asString());
    m_values[int(item)]->setText(Dm->DbProgram->field(tx.valueField).asString());
    return true;
}

void TFrmProgramInPut::btnOkClick()
{
    TTable* p = Dm->DbProgram;
    // The name, codes and amount are all set before post, so one post stores them together.
    ApplyStep(*this, [&] {
        p->field(u"ProgramName"_s).setAsString(edProgramName->text());
        // A typed code is kept as typed; its value changes only by a choice from the list.
        for (const Item item : ProgramCatalog::Items)
            p->field(ProgramCatalog::text(item).codeField).setAsString(m_codes[int(item)]->text());
        p->field(u"Pay"_s).setAsFloat(edPay->value());
        p->post();
    });
}

void TFrmProgramInPut::btnCancelClick()
{
    reject();
}

void TFrmProgramInPut::done(int result)
{
    Dm->DbProgram->cancel(); // nothing to do once posted
    QDialog::done(result);
}

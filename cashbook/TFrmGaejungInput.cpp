/*
 * Edits one account row of a table the caller has already put in append or edit: the code is shown
 * read-only, while the name and the 수입/지출 kind can be changed. Nothing is written to the table
 * until 확인, when btnOkClick copies both fields and posts inside ApplyStep. 취소 only rejects the
 * dialog, leaving the pending row to the caller.
 */
#include "TFrmGaejungInput.h"

#include "InputButtons.h"
#include "InputMode.h"
#include "KeyNavigator.h"
#include "Table.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TFrmGaejungInput::TFrmGaejungInput(TTable& codes, QWidget* parent) : QDialog(parent), m_codes(codes)
{
    setWindowTitle(u"계정 [등록/수정]"_s);
    auto* form = new QFormLayout(this);
    auto* code = new QLineEdit(codes.field(u"GaejungCode"_s).asString());
    code->setObjectName(u"edCode"_s);
    // The code comes from the caller (nextCode on add), so it is read-only and takes no focus, and
    // Tab goes past it.
    code->setReadOnly(true);
    code->setFocusPolicy(Qt::NoFocus);
    m_name = new QLineEdit(codes.field(u"GaejungName"_s).asString());
    m_name->setObjectName(u"edName"_s);
    // Names are limited to 30 characters in the editor.
    m_name->setMaxLength(30);
    m_name->setMinimumWidth(240);
    setKoreanInput(m_name, true);
    m_kind = new QComboBox;
    m_kind->setObjectName(u"cbKind"_s);
    m_kind->addItems({u"수입"_s, u"지출"_s});
    // On a non-editable combo box a text that matches no item changes nothing, so a row whose
    // InorOut is neither value shows the first item, 수입.
    m_kind->setCurrentText(codes.field(u"InorOut"_s).asString());
    form->addRow(u"계정코드"_s, code);
    form->addRow(u"계정내용"_s, m_name);
    form->addRow(u"계정구분"_s, m_kind);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(u"확인"_s);
    ok->setObjectName(u"btnOk"_s);
    auto* cancel = new QPushButton(u"취소"_s);
    for (QPushButton* b : {ok, cancel}) {
        // With autoDefault off neither button becomes the dialog's default, so Enter is left to
        // the key handler installed below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // The stretch goes in front of both buttons, pushing them to the right edge of the row.
    buttons->insertStretch(0);
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, &TFrmGaejungInput::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(
        this, KeyNavigator::InputScreen, [this] { btnOkClick(); }, [this] { reject(); });
    m_name->setFocus();
}

void TFrmGaejungInput::btnOkClick()
{
    // The combo box's text is stored as it stands, so after 확인 InorOut holds exactly 수입 or 지출.
    ApplyStep(*this, [&] {
        m_codes.field(u"GaejungName"_s).setAsString(m_name->text());
        m_codes.field(u"InorOut"_s).setAsString(m_kind->currentText());
        m_codes.post();
    });
}

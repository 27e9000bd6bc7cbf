/*
 * Asks for a new number for the member on the shared table's current row and passes it to
 * GonoChange::apply(). The dialog closes only when the change is made; any other result keeps it
 * open for another try.
 */
#include "TFrmGonoEdit.h"

#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "GonoChange.h"
#include "KeyNavigator.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TFrmGonoEdit::TFrmGonoEdit(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"고객번호변경"_s);
    auto* form = new QFormLayout(this);
    // The old number is read once, when the dialog is built.
    m_edOld = new QLineEdit(Dm->DbGomast->field(u"Gono"_s).asString());
    m_edOld->setObjectName(u"edOld"_s);
    m_edOld->setReadOnly(true);
    m_edOld->setFocusPolicy(Qt::NoFocus);
    m_edNew = new QLineEdit;
    m_edNew->setObjectName(u"edNew"_s);
    m_edNew->setMaxLength(20);
    form->addRow(u"기존번호"_s, m_edOld);
    form->addRow(u"새번호"_s, m_edNew);
    auto* buttons = new QHBoxLayout;
    auto* btnChange = new QPushButton(u"변경"_s);
    btnChange->setObjectName(u"btnChange"_s);
    auto* btnCancel = new QPushButton(u"취소"_s);
    buttons->addStretch();
    buttons->addWidget(btnChange);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);

    connect(btnChange, &QPushButton::clicked, this, &TFrmGonoEdit::btnChangeClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this, KeyNavigator::EnterMovesNext);
    m_edNew->setFocus();
}

void TFrmGonoEdit::btnChangeClick()
{
    GonoChange::Result r;
    try {
        r = GonoChange::apply(*Dm, m_edNew->text());
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    // Only Changed accepts; each refusal shows its message, and the new number is then selected so
    // the next typing replaces it.
    switch (r) {
    case GonoChange::Result::Changed:
        accept();
        return;
    case GonoChange::Result::InUse:
        Dialogs::message(GonoChange::InUseMessage);
        break;
    case GonoChange::Result::Empty:
        Dialogs::message(u"새번호를 입력하세요."_s);
        break;
    case GonoChange::Result::Unusable:
        Dialogs::message(u"고객번호로 쓸 수 없는 문자가 있습니다."_s);
        break;
    }
    m_edNew->setFocus();
    m_edNew->selectAll();
}

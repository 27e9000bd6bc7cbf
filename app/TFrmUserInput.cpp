/*
 * Edits the current row of Dm->DbUserList. The constructor fills the name and level from that row
 * and enables them as the EditAccess allows. btnOkClick hands the four fields to Operators::save
 * and accepts only when save neither reports a mismatch nor throws. done cancels the row on any
 * result other than Accepted. The caller must have put the row into insert or edit state first;
 * TFrmUserList does this through Operators::beginAdd and beginEdit.
 */
#include "TFrmUserInput.h"

#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "InputMode.h"
#include "KeyNavigator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TFrmUserInput::TFrmUserInput(const Operators::EditAccess& access, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FrmUserInput"_s);
    setWindowTitle(u"사용자 [등록/수정]"_s);

    edName = new QLineEdit(this);
    edName->setObjectName(u"edName"_s);
    setKoreanInput(edName, true);
    cbLevel = new QComboBox(this);
    cbLevel->setObjectName(u"cbLevel"_s);
    cbLevel->addItems(Operators::Levels);
    edPasswd = new QLineEdit(this);
    edPasswd->setObjectName(u"edPasswd"_s);
    edConfirm = new QLineEdit(this);
    edConfirm->setObjectName(u"edConfirm"_s);
    // Both password fields hide what is typed and take at most 10 characters, matching the hint
    // row under them.
    for (QLineEdit* e : {edPasswd, edConfirm}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(10);
        setKoreanInput(e, false);
    }
    btnOk = new QPushButton(u"확인"_s, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnCancel = new QPushButton(u"취소"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnCancel->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, &TFrmUserInput::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmUserInput::btnCancelClick);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"성명"_s, this), 0, 0);
    grid->addWidget(edName, 0, 1);
    grid->addWidget(new QLabel(u"사용권한"_s, this), 1, 0);
    grid->addWidget(cbLevel, 1, 1);
    grid->addWidget(new QLabel(u"비밀번호"_s, this), 2, 0);
    grid->addWidget(edPasswd, 2, 1);
    grid->addWidget(new QLabel(u"확인"_s, this), 3, 0);
    grid->addWidget(edConfirm, 3, 1);
    grid->addWidget(new QLabel(u"영문,숫자 10자 이내"_s, this), 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 5, 0, 1, 2);

    setTabOrder(edName, cbLevel);
    setTabOrder(cbLevel, edPasswd);
    setTabOrder(edPasswd, edConfirm);
    setTabOrder(edConfirm, btnOk);
    setTabOrder(btnOk, btnCancel);
    KeyNavigator::install(this, KeyNavigator::InputScreen);

    TTable& users = *Dm->DbUserList;
    edName->setText(users.field(u"dName"_s).asString());
    // findText gives -1 when the stored level is not one of Operators::Levels, and that leaves the
    // combo with no selection.
    cbLevel->setCurrentIndex(cbLevel->findText(users.field(u"Level"_s).asString()));
    edName->setEnabled(access.nameEditable);
    cbLevel->setEnabled(access.levelEditable);
    m_newPasswordRequired = access.newPasswordRequired;
}

void TFrmUserInput::btnOkClick()
{
    // The new-master-password rule is checked only when the two entries match; entries that differ
    // go on to save, which reports the mismatch. Example: with a new password required, "abc" and
    // "abd" skip this check, save answers Mismatch, and MismatchText is shown.
    if (m_newPasswordRequired && edPasswd->text() == edConfirm->text() &&
        !Operators::acceptableNewMasterPassword(edPasswd->text())) {
        Dialogs::message(Operators::NewPasswordText);
        return;
    }
    try {
        if (Operators::save(*Dm, edName->text(), cbLevel->currentText(), edPasswd->text(),
                            edConfirm->text()) == Operators::SaveResult::Mismatch) {
            Dialogs::message(Operators::MismatchText);
            return;
        }
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    // The dialog is accepted only after a save that did not fail.
    accept();
}

void TFrmUserInput::btnCancelClick()
{
    reject();
}

void TFrmUserInput::done(int result)
{
    // Every way of closing passes through here (the cancel button, Escape, the window's close), so
    // any result other than Accepted drops the row's unsaved changes. A successful "확인" does not.
    if (result != QDialog::Accepted)
        Dm->DbUserList->cancel();
    QDialog::done(result);
}

/*
 * Edits the current trainer row of DbDamdang. The constructor loads the row's fields into line
 * edits, a resident number edit, a date edit and the 양/음 combo, and OK writes them back and posts.
 * Leaving the resident number fills in the birth date, and a choice in the combo recomputes this
 * year's birthday; m_loading keeps that recomputation off while the fields are loaded. However the
 * dialog closes, done cancels any edit still pending on the table.
 */
#include "TFrmDamdangInput.h"

#include "Birthday.h"
#include "DateEdit.h"
#include "Dialogs.h"
#include "Dm.h"
#include "Helpers.h"
#include "InputButtons.h"
#include "InputMode.h"
#include "KeyNavigator.h"
#include "ResidentNoEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmDamdangInput::TFrmDamdangInput(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"트레이너 [추가/수정]"_s);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto line = [](const QString& name, int maxLength) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        e->setMaxLength(maxLength);
        return e;
    };
    edDamdangName = line(u"DamdangName"_s, 20);
    setKoreanInput(edDamdangName, true);
    form->addRow(u"담당성명"_s, edDamdangName);
    edJuno = new TResidentNoEdit;
    edJuno->setObjectName(u"Juno"_s);
    form->addRow(u"주민번호"_s, edJuno);
    dtBirthDay = new TDateEdit;
    dtBirthDay->setObjectName(u"BirthDay"_s);
    form->addRow(u"생년월일"_s, dtBirthDay);
    cbEm = new QComboBox;
    cbEm->setObjectName(u"Em"_s);
    cbEm->addItems({u"양"_s, u"음"_s});
    form->addRow(u"양음"_s, cbEm);
    edYBirthDay = line(u"yBirthDay"_s, 10);
    form->addRow(u"금년생일"_s, edYBirthDay);
    edTel1 = line(u"Tel1"_s, 15);
    form->addRow(u"전화번호"_s, edTel1);
    edTel2 = line(u"Tel2"_s, 15);
    form->addRow(u"전화번호"_s, edTel2);
    edTel3 = line(u"Tel3"_s, 15);
    form->addRow(u"이동전화"_s, edTel3);
    layout->addLayout(form);

    const TInputButtons buttons(TInputButtons::Keys::FieldsOnly);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    layout->addLayout(buttons.row);

    connect(btnOk, &QPushButton::clicked, this, &TFrmDamdangInput::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmDamdangInput::btnCancelClick);
    // Leaving the resident number edit fills the birth date from the number when it passes the
    // check.
    connect(edJuno, &TResidentNoEdit::left, this, &TFrmDamdangInput::edJunoExit);
    // Picking the same mark again recomputes too (the birth date may have changed since).
    connect(cbEm, &QComboBox::activated, this, &TFrmDamdangInput::cbEmChange);
    // currentIndexChanged also fires during loading; the m_loading check in cbEmChange ignores it
    // then.
    connect(cbEm, &QComboBox::currentIndexChanged, this, &TFrmDamdangInput::cbEmChange);
    KeyNavigator::install(
        this, KeyNavigator::InputScreen, [this] { btnOkClick(); }, [this] { btnCancelClick(); });

    // Set while loading, so that setting cbEm's index does not overwrite the stored yBirthDay with
    // a recomputed one.
    m_loading = true;
    TTable* t = Dm->DbDamdang;
    edDamdangName->setText(t->field(u"DamdangName"_s).asString());
    edJuno->loadFrom(*t, u"Juno"_s);
    dtBirthDay->setText(t->field(u"BirthDay"_s).asString());
    // findText gives -1 for a value not in the list, which leaves the combo with no selection;
    // btnOkClick then keeps the stored Em.
    cbEm->setCurrentIndex(cbEm->findText(t->field(u"Em"_s).asString()));
    edYBirthDay->setText(t->field(u"yBirthDay"_s).asString());
    edTel1->setText(t->field(u"Tel1"_s).asString());
    edTel2->setText(t->field(u"Tel2"_s).asString());
    edTel3->setText(t->field(u"Tel3"_s).asString());
    m_loading = false;
    resize(420, sizeHint().height());
    edDamdangName->setFocus();
}

void TFrmDamdangInput::edJunoExit()
{
    const ResidentCheck r = edJuno->checkLeft();
    // A number that fails the check leaves the birth date as it was.
    if (!r.ok)
        return;
    dtBirthDay->setText(r.birthDate);
    // Focus moves on to the combo, so the 양/음 mark is picked next.
    cbEm->setFocus(Qt::OtherFocusReason);
}

void TFrmDamdangInput::cbEmChange()
{
    if (m_loading)
        return;
    // Trainers get no age: only this year's birthday, by the members' one rule.
    const auto birthday = Birthday::thisYear(dtBirthDay->text(), cbEm->currentText());
    // Only a computed birthday is written; otherwise the field keeps what was typed or loaded.
    if (birthday && birthday->yBirthDay)
        edYBirthDay->setText(*birthday->yBirthDay);
}

void TFrmDamdangInput::btnOkClick()
{
    TTable* t = Dm->DbDamdang;
    ApplyStep(*this, [&] {
        t->field(u"DamdangName"_s).setAsString(edDamdangName->text());
        // When the resident number is unavailable, the stored value is kept rather than
        // overwritten with the edit's text.
        if (!edJuno->unavailable())
            t->field(u"Juno"_s).setAsString(edJuno->text());
        t->field(u"BirthDay"_s).setAsString(dtBirthDay->text());
        if (cbEm->currentIndex() >= 0)
            t->field(u"Em"_s).setAsString(cbEm->currentText());
        t->field(u"yBirthDay"_s).setAsString(edYBirthDay->text());
        t->field(u"Tel1"_s).setAsString(edTel1->text());
        t->field(u"Tel2"_s).setAsString(edTel2->text());
        t->field(u"Tel3"_s).setAsString(edTel3->text());
        // Posting comes last, after every field has been set from its control.
        t->post();
    });
}

void TFrmDamdangInput::btnCancelClick()
{
    reject();
}

void TFrmDamdangInput::done(int result)
{
    // Runs for accept, reject and Esc alike, so a dialog closed without posting leaves the table
    // out of edit state.
    Dm->DbDamdang->cancel(); // nothing to do once posted
    QDialog::done(result);
}

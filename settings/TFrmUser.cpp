/*
 * Edits the single User record through a dialog of labelled line edits, each tied to a field by
 * the name in its "field" property. The constructor builds the grid, sets the tab order, then
 * fills every edit from Dm->DbUser. Apply writes every edit back and posts; closing the dialog any
 * other way than accepted cancels the record's pending changes. m_edits is the one list that
 * loading, saving and tab order all walk, so a field only has to go through addEdit to take part
 * in all three.
 */
#include "TFrmUser.h"

#include "CentreWindow.h"
#include "Dm.h"
#include "InputButtons.h"
#include "InputMode.h"
#include "KeyNavigator.h"
#include "SettingsRows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TFrmUser::TFrmUser(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FrmUser"_s);
    setWindowTitle(u"사용자 정보"_s);

    auto* grid = new QGridLayout(this);
    // Each call puts a label in column 0 and its edit across columns 1 and 2, on the row after
    // those used so far.
    const auto row = [this, grid](const QString& label, const QString& field, bool korean) {
        const int r = grid->rowCount();
        grid->addWidget(new QLabel(label, this), r, 0);
        grid->addWidget(addEdit(field, korean), r, 1, 1, 2);
    };
    row(u"상  호"_s, u"Sangho"_s, true);
    row(u"등록번호"_s, u"SaNo"_s, false);
    row(u"업  태"_s, u"Uptae"_s, true);
    row(u"종  목"_s, u"Jongmok"_s, true);
    row(u"대  표"_s, u"Name"_s, true);
    row(u"전  화"_s, u"Tel"_s, false);
    row(u"팩  스"_s, u"Fax"_s, false);
    // Postal code and first address line share one row; the second line sits under the first.
    const int r = grid->rowCount();
    grid->addWidget(new QLabel(u"주  소"_s, this), r, 0);
    QLineEdit* post = addEdit(u"Post"_s, false);
    post->setMaximumWidth(80);
    grid->addWidget(post, r, 1);
    QLineEdit* juso1 = addEdit(u"Juso1"_s, false);
    QLineEdit* juso2 = addEdit(u"Juso2"_s, false);
    // A Korean address line runs to its forty bytes: twenty syllables and a little room.
    for (QLineEdit* juso : {juso1, juso2})
        juso->setMinimumWidth(juso->fontMetrics().horizontalAdvance(QString(22, u'가')));
    grid->addWidget(juso1, r, 2);
    grid->addWidget(juso2, r + 1, 2);

    btnApply = new QPushButton(u"적용"_s, this);
    btnApply->setObjectName(u"btnApply"_s);
    btnApply->setAutoDefault(false);
    connect(btnApply, &QPushButton::clicked, this, &TFrmUser::btnApplyClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnApply);
    // The buttons sit two rows below the address row, under the second address line, across all
    // three columns.
    grid->addLayout(buttons, r + 2, 0, 1, 3);

    // The edits chain in the order they were created, Sangho through Juso2, and then Apply.
    // m_edits.last() always has an edit, because ten are added above.
    for (qsizetype i = 1; i < m_edits.size(); ++i)
        setTabOrder(m_edits[i - 1], m_edits[i]);
    setTabOrder(m_edits.last(), btnApply);
    KeyNavigator::install(
        this, KeyNavigator::InputScreen, [this] { btnApplyClick(); }, [this] { reject(); });

    // Called on the dataset before the edits are filled from it, so they read whatever row it
    // leaves current.
    SettingsRows::editOrAppend(*Dm->DbUser);
    for (QLineEdit* edit : std::as_const(m_edits))
        edit->setText(Dm->DbUser->field(edit->property("field").toString()).asString());
}

QLineEdit* TFrmUser::addEdit(const QString& field, bool korean)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(u"ed"_s + field);
    // The property holds the field name that both loading and btnApplyClick look up; the object
    // name plays no part in either.
    edit->setProperty("field", field);
    setKoreanInput(edit, korean);
    m_edits << edit;
    return edit;
}

void TFrmUser::execute(QWidget* parent)
{
    // Modal and on the stack: exec blocks until the dialog closes, and the dialog is destroyed on
    // return.
    TFrmUser frm(parent);
    frm.exec();
}

void TFrmUser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred after the base handler has run.
    centreWindow(this);
}

void TFrmUser::btnApplyClick()
{
    ApplyStep(*this, [&] {
        for (QLineEdit* edit : std::as_const(m_edits))
            Dm->DbUser->field(edit->property("field").toString()).setAsString(edit->text());
        Dm->DbUser->post();
    });
}

void TFrmUser::done(int result)
{
    // Any close other than accept, including the Escape route to reject set up in the constructor,
    // cancels unposted changes on Dm->DbUser.
    if (result != QDialog::Accepted)
        Dm->DbUser->cancel();
    QDialog::done(result);
}

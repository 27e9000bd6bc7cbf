/*
 * Base dialog for choosing a period with two date boxes. Subclasses pass the title and the two
 * captions, then fill or clear the boxes in their own constructors. Callers read startText() and
 * endText() after an accepted exec(). OK accepts only when TDateEdit::checkFields approves the
 * dialog's date fields, while Cancel rejects without any check.
 */
#include "TFrmPeriod.h"

#include "DateEdit.h"
#include "InputButtons.h"
#include "KeyNavigator.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmPeriod::TFrmPeriod(const QString& title, const QString& startCaption, const QString& endCaption,
                       QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    m_edStart = new TDateEdit(this);
    m_edStart->setObjectName(u"edStart"_s);
    m_edEnd = new TDateEdit(this);
    m_edEnd->setObjectName(u"edEnd"_s);

    auto* group = new QGroupBox(u"기간 선택"_s, this);
    auto* form = new QFormLayout(group);
    form->addRow(startCaption, m_edStart);
    form->addRow(endCaption, m_edEnd);
    const TInputButtons buttons;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons.row);
    // Wide enough for the caption to show whole in the title bar.
    setMinimumWidth(300);

    // When checkFields returns false the dialog stays open with the entries as typed.
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        if (TDateEdit::checkFields(this))
            accept();
    });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this, KeyNavigator::EnterMovesNext);
    m_edStart->setFocus();
}

QString TFrmPeriod::startText() const
{
    return m_edStart->text();
}

QString TFrmPeriod::endText() const
{
    return m_edEnd->text();
}

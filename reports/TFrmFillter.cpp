/*
 * Dialog that asks for a low and a high text bound for a filter on one report column. The
 * constructor fills the low box from the caller's current value and leaves the high box empty.
 * After exec() returns Accepted, the caller reads low() and high().
 */
#include "TFrmFillter.h"

#include "InputButtons.h"
#include "KeyNavigator.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmFillter::TFrmFillter(const QString& columnCaption, const QString& low, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"조건지정 [ "_s + columnCaption + u" ]"_s);
    m_edLow = new QLineEdit(low, this);
    m_edLow->setObjectName(u"edLow"_s);
    m_edHigh = new QLineEdit(this);
    m_edHigh->setObjectName(u"edHigh"_s);
    // The shared OK and Cancel pair. Only its two buttons are kept as members; its row is handed
    // to the dialog's layout below, which then owns it.
    const TInputButtons buttons;
    m_btnOk = buttons.ok;
    m_btnCancel = buttons.cancel;

    auto* form = new QFormLayout;
    form->addRow(u"시작 조건"_s, m_edLow);
    form->addRow(u"종료 조건"_s, m_edHigh);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    setMinimumWidth(340);

    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this, KeyNavigator::InputScreen);
    // Selecting the preset low value means the first keystroke replaces it.
    m_edLow->selectAll();
    m_edLow->setFocus();
}

QString TFrmFillter::low() const
{
    return m_edLow->text();
}

QString TFrmFillter::high() const
{
    return m_edHigh->text();
}

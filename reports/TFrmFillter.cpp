#include "TFrmFillter.h"

#include "KeyNavigator.h"

#include <QFormLayout>
#include <QHBoxLayout>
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
    m_btnOk = new QPushButton(u"적용"_s, this);
    m_btnOk->setObjectName(u"btnOk"_s);
    m_btnCancel = new QPushButton(u"취소"_s, this);
    m_btnCancel->setObjectName(u"btnCancel"_s);

    auto* form = new QFormLayout;
    form->addRow(u"시작 조건"_s, m_edLow);
    form->addRow(u"종료 조건"_s, m_edHigh);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(340);

    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this, KeyNavigator::InputScreen);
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

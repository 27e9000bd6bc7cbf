#include "TFrmAccountEdit.h"

#include "AmountEdit.h"
#include "CashBook.h"
#include "DateEdit.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"
#include "InputMode.h"
#include "KeyNavigator.h"
#include "TDataGridModel.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

TFrmAccountEdit::TFrmAccountEdit(QWidget* parent)
    : QDialog(parent), m_account(Dm->DbAccount), m_codes(Dm->DbGaejung)
{
    setWindowTitle(u"출납 수정"_s);
    resize(640, 400);
    if (!m_codes->active())
        m_codes->open();
    m_codes->setIndexName(u"iGaejungCode"_s);

    auto* layout = new QHBoxLayout(this);
    auto* form = new QFormLayout;
    m_date = new TDateEdit;
    m_date->setObjectName(u"edDate"_s);
    m_code = new QLineEdit;
    m_code->setObjectName(u"edCode"_s);
    m_code->setMaxLength(4);
    setKoreanInput(m_code, false);
    m_name = new QLineEdit;
    m_name->setObjectName(u"edName"_s);
    m_name->setReadOnly(true);
    m_name->setFocusPolicy(Qt::NoFocus);
    m_text = new QLineEdit;
    m_text->setObjectName(u"edText"_s);
    m_text->setMaxLength(50); // stored up to the field's size
    setKoreanInput(m_text, true);
    m_in = new TAmountEdit;
    m_in->setObjectName(u"edIn"_s);
    m_out = new TAmountEdit;
    m_out->setObjectName(u"edOut"_s);
    form->addRow(u"월  일"_s, m_date);
    form->addRow(u"계정코드"_s, m_code);
    form->addRow(u"계정명"_s, m_name);
    form->addRow(u"입출금내용"_s, m_text);
    form->addRow(u"수입금액"_s, m_in);
    form->addRow(u"지출금액"_s, m_out);
    m_progress = new QProgressBar;
    m_progress->setObjectName(u"progress"_s);
    m_progress->setValue(0);
    form->addRow(m_progress);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(u"저장"_s);
    save->setObjectName(u"btnSave"_s);
    auto* cancel = new QPushButton(u"취 소"_s);
    cancel->setObjectName(u"btnCancel"_s);
    for (QPushButton* b : {save, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    form->addRow(buttons);
    layout->addLayout(form, 1);

    m_grid = new QTableView;
    m_grid->setObjectName(u"gridCodes"_s);
    auto* model = new TDataGridModel(Dm->DsGaejung, this);
    model->bindView(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid, 1);

    m_num = m_account->field(u"Num"_s).asInteger();
    m_date->setText(m_account->field(u"GDate"_s).asString());
    m_code->setText(m_account->field(u"GaejungCode"_s).asString());
    m_name->setText(m_account->field(u"GaejungName"_s).asString());
    m_text->setText(m_account->field(u"InOutText"_s).asString());
    m_in->setValue(m_account->field(u"Inpay"_s).asFloat());
    m_out->setValue(m_account->field(u"Outpay"_s).asFloat());
    try {
        if (!m_codes->findKey({m_code->text()}))
            m_codes->first();
    } catch (const EngineError&) {
    }

    connect(save, &QPushButton::clicked, this, &TFrmAccountEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_code, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!CashBook::codeOf(text).isEmpty())
            CashBook::findNearestCode(*m_codes, text);
    });
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        takeAccount();
        m_text->setFocus();
    });
    setTabOrder(m_date, m_code);
    setTabOrder(m_code, m_grid);
    setTabOrder(m_grid, m_text);
    setTabOrder(m_text, m_in);
    setTabOrder(m_in, m_out);
    setTabOrder(m_out, save);
    KeyNavigator::install(this, KeyNavigator::InputScreen, {}, [this] { reject(); });
    qApp->installEventFilter(this);
    m_code->setFocus();
}

void TFrmAccountEdit::takeAccount()
{
    if (m_codes->isEmpty())
        return;
    m_code->setText(m_codes->field(u"GaejungCode"_s).asString());
    m_name->setText(m_codes->field(u"GaejungName"_s).asString());
}

bool TFrmAccountEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !isActiveWindow())
        return false;
    auto* e = static_cast<QKeyEvent*>(event);
    if (e->modifiers() & ~Qt::KeypadModifier)
        return false;
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (watched == m_code && enter) {
        m_grid->setFocus();
        return true;
    }
    if (watched == m_grid && enter) {
        takeAccount();
        m_text->setFocus();
        return true;
    }
    if (watched == m_text && enter) {
        const QString kind = m_codes->isEmpty() ? QString() : m_codes->field(u"InorOut"_s).asString();
        if (kind == u"지출"_s)
            m_out->setFocus();
        else if (kind == u"수입"_s)
            m_in->setFocus();
        return true;
    }
    return false;
}

void TFrmAccountEdit::btnSaveClick()
{
    if (!IsValidDateText(m_date->text())) {
        Dialogs::message(u"날짜를 정확히 입력하세요."_s);
        m_date->setFocus();
        return;
    }
    try {
        // A save that failed was undone: the entry is put in edit again, the fields being still here.
        if (m_account->state() != TDataSet::State::Edit) {
            if (!m_account->locate(u"Num"_s, m_num))
                return;
            m_account->edit();
        }
        m_account->field(u"GaejungCode"_s).setAsString(m_code->text());
        m_account->field(u"GDate"_s).setAsString(m_date->text());
        m_account->field(u"GaejungName"_s).setAsString(m_name->text());
        m_account->field(u"InOutText"_s).setAsString(m_text->text());
        m_account->field(u"Inpay"_s).setAsFloat(m_in->value());
        m_account->field(u"Outpay"_s).setAsFloat(m_out->value());
        m_account->field(u"Janpay"_s).setAsFloat(0);
        CashBook::postEntry(*Dm, [this](int done, int total) {
            m_progress->setMaximum(qMax(total, 1));
            m_progress->setValue(done);
        });
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    accept();
}

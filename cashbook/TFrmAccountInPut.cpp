#include "TFrmAccountInPut.h"

#include "AmountEdit.h"
#include "CashBook.h"
#include "Clock.h"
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
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

TFrmAccountInPut::TFrmAccountInPut(QWidget* parent)
    : QDialog(parent), m_account(Dm->DbAccount), m_codes(Dm->DbGaejung)
{
    setWindowTitle(u"출납"_s);
    resize(640, 380);
    if (!m_codes->active())
        m_codes->open();
    m_codes->setIndexName(u"iGaejungCode"_s);
    m_codes->first();

    auto* layout = new QHBoxLayout(this);
    auto* form = new QFormLayout;
    m_date = new TDateEdit;
    m_date->setObjectName(u"edDate"_s);
    m_date->setText(TodayText());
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
    m_text->setMaxLength(30);
    setKoreanInput(m_text, true);
    m_in = new TAmountEdit;
    m_in->setObjectName(u"edIn"_s);
    m_out = new TAmountEdit;
    m_out->setObjectName(u"edOut"_s);
    form->addRow(u"월  일"_s, m_date);
    form->addRow(u"계정코드"_s, m_code);
    form->addRow(u"계정명"_s, m_name);
    form->addRow(u"내    용"_s, m_text);
    form->addRow(u"수입금액"_s, m_in);
    form->addRow(u"지출금액"_s, m_out);
    auto* buttons = new QHBoxLayout;
    m_continue = new QPushButton(u"계속F8"_s);
    m_continue->setObjectName(u"btnContinue"_s);
    auto* save = new QPushButton(u"저장F9"_s);
    save->setObjectName(u"btnSave"_s);
    auto* cancel = new QPushButton(u"취 소"_s);
    cancel->setObjectName(u"btnCancel"_s);
    for (QPushButton* b : {m_continue, save, cancel}) {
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
    m_grid->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(m_grid, 1);

    connect(m_continue, &QPushButton::clicked, this, &TFrmAccountInPut::btnContinueClick);
    connect(save, &QPushButton::clicked, this, &TFrmAccountInPut::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &TFrmAccountInPut::btnCancelClick);
    connect(m_code, &QLineEdit::textEdited, this, [this](const QString& text) {
        try {
            CashBook::findNearestCode(*m_codes, text);
        } catch (const EngineError& e) {
            Dialogs::message(e.message());
        }
    });
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        takeAccount();
        m_text->setFocus();
    });
    setTabOrder(m_date, m_code);
    setTabOrder(m_code, m_text);
    setTabOrder(m_text, m_in);
    setTabOrder(m_in, m_out);
    setTabOrder(m_out, m_continue);
    KeyNavigator::install(
        this, KeyNavigator::InputScreen, [this] { btnSaveClick(); }, [this] { btnCancelClick(); });
    // Installed after the navigator, so the keys of this screen's own fields come here first.
    qApp->installEventFilter(this);
    m_code->setFocus();
}

QWidget* TFrmAccountInPut::amountFieldForAccount() const
{
    if (m_takenKind == u"지출"_s)
        return m_out;
    if (m_takenKind == u"수입"_s)
        return m_in;
    return nullptr;
}

void TFrmAccountInPut::takeAccount()
{
    if (m_codes->isEmpty())
        return;
    m_takenCode = m_codes->field(u"GaejungCode"_s).asString();
    m_takenName = m_codes->field(u"GaejungName"_s).asString();
    m_takenKind = m_codes->field(u"InorOut"_s).asString();
    m_code->setText(m_takenCode);
    m_name->setText(m_takenName);
    m_in->setValue(0);
    m_out->setValue(0);
}

bool TFrmAccountInPut::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == m_code) {
        // A popup or another window taking the focus is not leaving the field.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            takeAccount();
        return false;
    }
    if (event->type() != QEvent::KeyPress || !isActiveWindow())
        return false;
    auto* e = static_cast<QKeyEvent*>(event);
    if (e->modifiers() & ~Qt::KeypadModifier)
        return false;
    const int key = e->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_F8) {
        btnContinueClick();
        return true;
    }
    if (watched == m_grid && enter) {
        takeAccount();
        m_text->setFocus();
        return true;
    }
    if (watched == m_text) {
        if (enter || key == Qt::Key_Down) {
            if (QWidget* next = amountFieldForAccount())
                next->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            m_code->setFocus();
            return true;
        }
    }
    if (watched == m_in || watched == m_out) {
        if (enter || key == Qt::Key_Down) {
            m_continue->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            m_text->setFocus();
            return true;
        }
    }
    return false;
}

bool TFrmAccountInPut::postEntry(bool withBalances)
{
    if (!IsValidDateText(m_date->text())) {
        Dialogs::message(u"날짜를 정확히 입력하세요."_s);
        m_date->setFocus();
        return false;
    }
    try {
        // After a save that failed and was undone the entry is appended again, its fields being still here.
        if (m_account->state() != TDataSet::State::Insert)
            m_account->append();
        m_account->field(u"GDate"_s).setAsString(m_date->text());
        m_account->field(u"GaejungCode"_s).setAsString(m_takenCode);
        m_account->field(u"GaejungName"_s).setAsString(m_takenName);
        m_account->field(u"InOutText"_s).setAsString(m_text->text());
        m_account->field(u"Inpay"_s).setAsFloat(m_in->value());
        m_account->field(u"Outpay"_s).setAsFloat(m_out->value());
        m_account->field(u"Janpay"_s).setAsFloat(0);
        if (withBalances) {
            CashBook::postEntry(*Dm);
        } else {
            m_account->post();
            // Its balance waits for the next recomputation, which starts no later than this entry.
            CashBook::leftUnbalanced(
                *Dm, {m_account->field(u"GDate"_s).asString(), m_account->field(u"Num"_s).asInteger()});
        }
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return false;
    }
    return true;
}

void TFrmAccountInPut::clearFields()
{
    m_takenCode.clear();
    m_takenName.clear();
    m_takenKind.clear();
    m_code->clear();
    m_name->clear();
    m_text->clear();
    m_in->setValue(0);
    m_out->setValue(0);
}

void TFrmAccountInPut::btnContinueClick()
{
    if (!postEntry(false))
        return;
    try {
        m_account->append();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        reject();
        return;
    }
    clearFields();
    m_code->setFocus();
}

void TFrmAccountInPut::btnSaveClick()
{
    if (!postEntry(true))
        return;
    accept();
}

void TFrmAccountInPut::btnCancelClick()
{
    m_account->cancel();
    reject();
}

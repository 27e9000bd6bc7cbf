/*
 * Takes new Account entries into a row the ledger has already appended. The code field searches
 * Dm's Gaejung table as it is typed, and leaving it takes the list's current code, name and kind
 * into the m_taken fields; these, not the typed text, are saved. Enter and the arrow keys walk
 * from content to the amount field for the account's kind, then to 계속. 계속F8 posts with balances
 * left for later and appends the next row; 저장F9 posts with balances computed and closes; 취소
 * cancels the pending insert.
 */
#include "TFrmAccountInPut.h"

#include "AmountEdit.h"
#include "CashBook.h"
#include "Clock.h"
#include "DateEdit.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"
#include "KeyNavigator.h"
#include "TFrmAccountFace.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

TFrmAccountInPut::TFrmAccountInPut(QWidget* parent)
    : QDialog(parent), m_account(Dm->DbAccount), m_codes(Dm->DbGaejung), m_face(this, u"내    용"_s, 30)
{
    setWindowTitle(u"출납"_s);
    resize(640, 380);
    if (!m_codes->active())
        m_codes->open();
    m_codes->setIndexName(u"iGaejungCode"_s);
    // Starts the code list on its first row, so leaving the code field untouched takes the first
    // account.
    m_codes->first();

    // The list takes focus only by clicking, so Tab goes from code straight to content.
    m_face.grid->setFocusPolicy(Qt::ClickFocus);
    m_face.date->setText(TodayText());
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
    m_face.form->addRow(buttons);

    connect(m_continue, &QPushButton::clicked, this, &TFrmAccountInPut::btnContinueClick);
    connect(save, &QPushButton::clicked, this, &TFrmAccountInPut::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &TFrmAccountInPut::btnCancelClick);
    connect(m_face.code, &QLineEdit::textEdited, this, [this](const QString& text) {
        try {
            // Each edit moves the list toward the typed code; an error is shown and the text
            // stays.
            CashBook::findNearestCode(*m_codes, text);
        } catch (const EngineError& e) {
            Dialogs::message(e.message());
        }
    });
    connect(m_face.grid, &QTableView::doubleClicked, this, [this] {
        takeAccount();
        m_face.text->setFocus();
    });
    setTabOrder(m_face.date, m_face.code);
    setTabOrder(m_face.code, m_face.text);
    setTabOrder(m_face.text, m_face.in);
    setTabOrder(m_face.in, m_face.out);
    setTabOrder(m_face.out, m_continue);
    KeyNavigator::install(
        this, KeyNavigator::InputScreen, [this] { btnSaveClick(); }, [this] { btnCancelClick(); });
    // Installed after the navigator, so the keys of this screen's own fields come here first.
    qApp->installEventFilter(this);
    m_face.code->setFocus();
}

QWidget* TFrmAccountInPut::amountFieldForAccount() const
{
    // Decided by the kind stored at the last takeAccount, so an account of neither kind sends
    // focus nowhere.
    if (m_takenKind == u"지출"_s)
        return m_face.out;
    if (m_takenKind == u"수입"_s)
        return m_face.in;
    return nullptr;
}

void TFrmAccountInPut::takeAccount()
{
    if (m_codes->isEmpty())
        return;
    m_takenCode = m_codes->field(u"GaejungCode"_s).asString();
    m_takenName = m_codes->field(u"GaejungName"_s).asString();
    m_takenKind = m_codes->field(u"InorOut"_s).asString();
    m_face.code->setText(m_takenCode);
    m_face.name->setText(m_takenName);
    // Amounts return to 0 each time an account is taken, which includes each time the code field
    // loses focus.
    m_face.in->setValue(0);
    m_face.out->setValue(0);
}

bool TFrmAccountInPut::eventFilter(QObject* watched, QEvent* event)
{
    // Losing focus from the code field takes the account; returning false lets the field still
    // lose focus normally.
    if (event->type() == QEvent::FocusOut && watched == m_face.code) {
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
    // F8 works from any field while this window is active.
    if (key == Qt::Key_F8) {
        btnContinueClick();
        return true;
    }
    if (watched == m_face.grid && enter) {
        takeAccount();
        m_face.text->setFocus();
        return true;
    }
    if (watched == m_face.text) {
        // Enter or Down is consumed even when no amount field applies, keeping the focus on
        // content.
        if (enter || key == Qt::Key_Down) {
            if (QWidget* next = amountFieldForAccount())
                next->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            m_face.code->setFocus();
            return true;
        }
    }
    if (watched == m_face.in || watched == m_face.out) {
        if (enter || key == Qt::Key_Down) {
            m_continue->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            m_face.text->setFocus();
            return true;
        }
    }
    return false;
}

bool TFrmAccountInPut::postEntry(bool withBalances)
{
    if (!IsValidDateText(m_face.date->text())) {
        Dialogs::message(u"날짜를 정확히 입력하세요."_s);
        m_face.date->setFocus();
        return false;
    }
    try {
        // After a save that failed and was undone the entry is appended again, its fields being still here.
        if (m_account->state() != TDataSet::State::Insert)
            m_account->append();
        m_account->field(u"GDate"_s).setAsString(m_face.date->text());
        // Code and name come from the last taken account, not from the code field's text; if none
        // was taken they are empty.
        m_account->field(u"GaejungCode"_s).setAsString(m_takenCode);
        m_account->field(u"GaejungName"_s).setAsString(m_takenName);
        m_account->field(u"InOutText"_s).setAsString(m_face.text->text());
        m_account->field(u"Inpay"_s).setAsFloat(m_face.in->value());
        m_account->field(u"Outpay"_s).setAsFloat(m_face.out->value());
        // Janpay is left at 0 for postEntry, which computes the balances now for 저장F9 and later
        // for 계속F8.
        m_account->field(u"Janpay"_s).setAsFloat(0);
        CashBook::postEntry(*Dm, withBalances ? CashBook::Balances::Now : CashBook::Balances::Later);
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
    m_face.code->clear();
    m_face.name->clear();
    m_face.text->clear();
    m_face.in->setValue(0);
    m_face.out->setValue(0);
}

void TFrmAccountInPut::btnContinueClick()
{
    if (!postEntry(false))
        return;
    try {
        // Starts the next row at once so the screen always works on a pending insert; if that
        // fails the screen closes and the ledger cancels what is left.
        m_account->append();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        reject();
        return;
    }
    // The date is kept for the next entry.
    clearFields();
    m_face.code->setFocus();
}

void TFrmAccountInPut::btnSaveClick()
{
    if (!postEntry(true))
        return;
    accept();
}

void TFrmAccountInPut::btnCancelClick()
{
    // Discards the pending row only; entries already posted with 계속F8 stay.
    m_account->cancel();
    reject();
}

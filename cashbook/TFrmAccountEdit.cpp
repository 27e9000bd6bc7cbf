/*
 * Edits the Account entry the ledger has already put in edit mode, beside the account code list
 * from Dm's Gaejung table. The constructor copies the entry's fields into the shared face and
 * remembers its number. Enter moves from code to the list, then to content, then to the amount
 * field that the listed account's kind names. 저장 writes the fields back and posts the entry with
 * balances computed now, reporting progress on the bar.
 */
#include "TFrmAccountEdit.h"

#include "AmountEdit.h"
#include "CashBook.h"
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
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

// m_face builds the form and code list into this dialog; the content field takes 50 characters
// here.
TFrmAccountEdit::TFrmAccountEdit(QWidget* parent)
    : QDialog(parent), m_account(Dm->DbAccount), m_codes(Dm->DbGaejung), m_face(this, u"입출금내용"_s, 50)
{
    setWindowTitle(u"출납 수정"_s);
    resize(640, 400);
    // The code table is opened only if it is not already open, and is ordered by iGaejungCode for
    // findKey and the nearest-code search.
    if (!m_codes->active())
        m_codes->open();
    m_codes->setIndexName(u"iGaejungCode"_s);

    m_progress = new QProgressBar;
    m_progress->setObjectName(u"progress"_s);
    m_progress->setValue(0);
    m_face.form->addRow(m_progress);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(u"저장"_s);
    save->setObjectName(u"btnSave"_s);
    auto* cancel = new QPushButton(u"취 소"_s);
    cancel->setObjectName(u"btnCancel"_s);
    for (QPushButton* b : {save, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    m_face.form->addRow(buttons);

    // Kept so a save that failed and left the table out of edit can find the entry again.
    m_num = m_account->field(u"Num"_s).asInteger();
    m_face.date->setText(m_account->field(u"GDate"_s).asString());
    m_face.code->setText(m_account->field(u"GaejungCode"_s).asString());
    m_face.name->setText(m_account->field(u"GaejungName"_s).asString());
    m_face.text->setText(m_account->field(u"InOutText"_s).asString());
    m_face.in->setValue(m_account->field(u"Inpay"_s).asFloat());
    m_face.out->setValue(m_account->field(u"Outpay"_s).asFloat());
    // Puts the code list on the entry's account, or on the first code; a lookup error leaves the
    // list where it was.
    try {
        if (!m_codes->findKey({m_face.code->text()}))
            m_codes->first();
    } catch (const EngineError&) {
    }

    connect(save, &QPushButton::clicked, this, &TFrmAccountEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only text for which codeOf gives a non-empty result moves the list.
    connect(m_face.code, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!CashBook::codeOf(text).isEmpty())
            CashBook::findNearestCode(*m_codes, text);
    });
    connect(m_face.grid, &QTableView::doubleClicked, this, [this] {
        takeAccount();
        m_face.text->setFocus();
    });
    setTabOrder(m_face.date, m_face.code);
    setTabOrder(m_face.code, m_face.grid);
    setTabOrder(m_face.grid, m_face.text);
    setTabOrder(m_face.text, m_face.in);
    setTabOrder(m_face.in, m_face.out);
    setTabOrder(m_face.out, save);
    KeyNavigator::install(this, KeyNavigator::InputScreen, {}, [this] { reject(); });
    // The filter sees events for the whole application and is removed when the dialog is
    // destroyed; eventFilter therefore ignores keys while another window is active.
    qApp->installEventFilter(this);
    m_face.code->setFocus();
}

void TFrmAccountEdit::takeAccount()
{
    if (m_codes->isEmpty())
        return;
    m_face.code->setText(m_codes->field(u"GaejungCode"_s).asString());
    m_face.name->setText(m_codes->field(u"GaejungName"_s).asString());
}

bool TFrmAccountEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !isActiveWindow())
        return false;
    auto* e = static_cast<QKeyEvent*>(event);
    // Combinations with Ctrl, Alt or Shift pass through; the keypad flag alone does not count, so
    // keypad Enter works.
    if (e->modifiers() & ~Qt::KeypadModifier)
        return false;
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (watched == m_face.code && enter) {
        m_face.grid->setFocus();
        return true;
    }
    if (watched == m_face.grid && enter) {
        takeAccount();
        m_face.text->setFocus();
        return true;
    }
    if (watched == m_face.text && enter) {
        // The kind comes from the code list's current row, not from the entry; any other kind, or
        // an empty list, leaves the focus on content while Enter is still consumed.
        const QString kind = m_codes->isEmpty() ? QString() : m_codes->field(u"InorOut"_s).asString();
        if (kind == u"지출"_s)
            m_face.out->setFocus();
        else if (kind == u"수입"_s)
            m_face.in->setFocus();
        return true;
    }
    return false;
}

void TFrmAccountEdit::btnSaveClick()
{
    if (!IsValidDateText(m_face.date->text())) {
        Dialogs::message(u"날짜를 정확히 입력하세요."_s);
        m_face.date->setFocus();
        return;
    }
    try {
        // A save that failed was undone: the entry is put in edit again, the fields being still here.
        if (m_account->state() != TDataSet::State::Edit) {
            // If the entry is no longer found, the dialog stays open without a message.
            if (!m_account->locate(u"Num"_s, m_num))
                return;
            m_account->edit();
        }
        // The code is taken from the field as typed, not from the list's row.
        m_account->field(u"GaejungCode"_s).setAsString(m_face.code->text());
        m_account->field(u"GDate"_s).setAsString(m_face.date->text());
        m_account->field(u"GaejungName"_s).setAsString(m_face.name->text());
        m_account->field(u"InOutText"_s).setAsString(m_face.text->text());
        m_account->field(u"Inpay"_s).setAsFloat(m_face.in->value());
        m_account->field(u"Outpay"_s).setAsFloat(m_face.out->value());
        // Janpay is zeroed and left to the Balances::Now run of postEntry.
        m_account->field(u"Janpay"_s).setAsFloat(0);
        CashBook::postEntry(*Dm, CashBook::Balances::Now, [this](int done, int total) {
            m_progress->setMaximum(qMax(total, 1));
            m_progress->setValue(done);
        });
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    accept();
}

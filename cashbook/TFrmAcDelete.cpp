/*
 * Asks for a period and deletes the cash book's entries within it through CashBook::deletePeriod.
 * The click handler checks both dates, asks for confirmation, and then runs the deletion. It runs
 * either through m_work, which receives the work and answers whether it succeeded, or directly
 * with any EngineError shown in a message.
 */
#include "TFrmAcDelete.h"

#include "DateEdit.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"
#include "KeyNavigator.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmAcDelete::TFrmAcDelete(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"기간 자료 삭제"_s);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(u"기간선택"_s);
    auto* row = new QHBoxLayout(group);
    m_from = new TDateEdit;
    m_from->setObjectName(u"edFrom"_s);
    // Both dates start empty, so an untouched field fails the date check.
    m_from->setEmpty();
    m_to = new TDateEdit;
    m_to->setObjectName(u"edTo"_s);
    m_to->setEmpty();
    row->addWidget(m_from);
    row->addWidget(new QLabel(u"에서"_s));
    row->addWidget(m_to);
    row->addWidget(new QLabel(u"까지"_s));
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    auto* del = new QPushButton(u"삭  제"_s);
    del->setObjectName(u"btnDelete"_s);
    auto* cancel = new QPushButton(u"취  소"_s);
    for (QPushButton* b : {del, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // The stretch at index 0 pushes the two buttons to the right.
    buttons->insertStretch(0);
    layout->addLayout(buttons);
    connect(del, &QPushButton::clicked, this, &TFrmAcDelete::btnDeleteClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // KeyNavigator's cancel action rejects the dialog, like the cancel button.
    KeyNavigator::install(this, KeyNavigator::InputScreen, {}, [this] { reject(); });
    m_from->setFocus();
}

void TFrmAcDelete::btnDeleteClick()
{
    const QString from = m_from->text();
    const QString to = m_to->text();
    if (!IsValidDateText(from) || !IsValidDateText(to)) {
        Dialogs::message(u"기간을 정확히 선택하세요"_s);
        return;
    }
    // Declining closes the dialog as rejected, with nothing deleted.
    if (!Dialogs::confirmDeletion(u"선택한 기간의 자료를 삭제합니다.\r\r삭제 할까요?."_s, {},
                                  Dialogs::Kind::Warning)) {
        reject();
        return;
    }
    // The dates are captured by value, so the work keeps them however m_work runs it.
    const auto work = [from, to](const CashBook::Progress& p) { CashBook::deletePeriod(*Dm, from, to, p); };
    if (m_work) {
        m_deleted = m_work(work);
    } else {
        try {
            work({});
            // m_deleted is set only when deletePeriod returns without throwing.
            m_deleted = true;
        } catch (const EngineError& e) {
            Dialogs::message(e.message());
        }
    }
    // The dialog is accepted even after an error message, so m_deleted tells the caller whether
    // anything went.
    accept();
}

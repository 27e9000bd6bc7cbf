/*
 * Asks which account report to print and for which period, then builds the chosen report with
 * AccountReports and shows it in a band preview. The radio buttons are kept with their kinds in
 * m_options, which choose sets and chosen reads.
 */
#include "TFrmAccountPrint.h"

#include "BandPreview.h"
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
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmAccountPrint::TFrmAccountPrint(const QString& from, const QString& to, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"인쇄"_s);
    auto* layout = new QVBoxLayout(this);
    auto* options = new QGroupBox(u"[출력물 선택]"_s);
    auto* optionsLayout = new QVBoxLayout(options);
    // One radio button per report kind, in this order; the first is checked and gets the focus.
    for (const auto kind : {AccountReports::Kind::CashBook, AccountReports::Kind::TotalsByAccount,
                            AccountReports::Kind::LedgerByAccount}) {
        auto* r = new QRadioButton(AccountReports::optionText(kind));
        optionsLayout->addWidget(r);
        m_options.append({r, kind});
    }
    m_options.first().first->setChecked(true);
    layout->addWidget(options);
    auto* period = new QGroupBox(u"[기간 설정]"_s);
    auto* row = new QHBoxLayout(period);
    m_from = new TDateEdit;
    m_from->setObjectName(u"edFrom"_s);
    m_from->setText(from);
    m_to = new TDateEdit;
    m_to->setObjectName(u"edTo"_s);
    m_to->setText(to);
    row->addWidget(m_from);
    row->addWidget(new QLabel(u"에서"_s));
    row->addWidget(m_to);
    row->addWidget(new QLabel(u"까지"_s));
    layout->addWidget(period);
    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(u"출력"_s);
    print->setObjectName(u"btnPrint"_s);
    auto* cancel = new QPushButton(u"취소"_s);
    for (QPushButton* b : {print, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->insertStretch(0);
    layout->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, &TFrmAccountPrint::btnPrintClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(
        this, KeyNavigator::InputScreen, [this] { btnPrintClick(); }, [this] { reject(); });
    m_options.first().first->setFocus();
}

// Checks only the button of the given kind; a kind not among the three leaves none checked, which
// chosen reads as CashBook.
void TFrmAccountPrint::choose(AccountReports::Kind kind)
{
    for (const auto& [button, k] : std::as_const(m_options))
        button->setChecked(k == kind);
}

AccountReports::Kind TFrmAccountPrint::chosen() const
{
    for (const auto& [button, k] : m_options) {
        if (button->isChecked())
            return k;
    }
    // Reached only when no button is checked.
    return AccountReports::Kind::CashBook;
}

void TFrmAccountPrint::btnPrintClick()
{
    // Both dates must be valid texts; their order is not checked here.
    if (!IsValidDateText(m_from->text()) || !IsValidDateText(m_to->text())) {
        Dialogs::message(u"기간을 설정하세요..."_s);
        return;
    }
    try {
        // The report is built before the preview, so an engine error while reading shows a message
        // and keeps the dialog open.
        const auto report = AccountReports::build(*Dm, chosen(), m_from->text(), m_to->text());
        BandPreview::show(report->layout, *report->rows, report->caption, this);
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    // The dialog closes once the preview call returns.
    accept();
}

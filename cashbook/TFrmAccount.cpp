/*
 * Shows the cash book entries of a date period, read through Dm's shared Account table filtered to
 * that period, with the period's income, expense and difference in the footer. FormActivate sets
 * the period to the current week and calls reload, which filters, opens or refreshes the table,
 * keeps the cursor on an entry and reads the totals. Every sub-screen handler ends with
 * FormActivate, so the list shows what the sub-screen wrote. Long recomputations and deletions run
 * through underPanel, which shows a progress bar and turns engine errors into messages. The
 * destructor lifts the filter again.
 */
#include "TFrmAccount.h"

#include "Clock.h"
#include "ColumnLayout.h"
#include "DateEdit.h"
#include "Dialogs.h"
#include "DisplayFormat.h"
#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"
#include "KeyNavigator.h"
#include "RowSource.h"
#include "TDataGridModel.h"
#include "TFrmAcDelete.h"
#include "TFrmAccountEdit.h"
#include "TFrmAccountInPut.h"
#include "TFrmAccountPrint.h"
#include "TFrmGaejung.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Grid captions by field name, built once on first use in a function-local static and applied to
// the shared table by each new screen.
const QList<std::pair<QString, QString>>& listColumns()
{
    static const QList<std::pair<QString, QString>> c{
        {u"GDate"_s, u"월일"_s},          {u"GaejungCode"_s, u"코드"_s}, {u"GaejungName"_s, u"계정명"_s},
        {u"InOutText"_s, u"출납 내용"_s}, {u"Inpay"_s, u"수입 금액"_s},  {u"Outpay"_s, u"지출 금액"_s},
        {u"Janpay"_s, u"잔 액"_s}};
    return c;
}
} // namespace

// m_account points at Dm's shared table, so the field visibility, captions, filter and index set
// on it act on that one object for every user of Dm->DbAccount until the destructor clears the
// filter.
TFrmAccount::TFrmAccount(QWidget* parent) : QDialog(parent), m_account(Dm->DbAccount)
{
    setWindowTitle(u"금전출납부"_s);
    resize(900, 600);
    m_account->setFieldVisible(u"Num"_s, false);
    for (const auto& [field, caption] : listColumns())
        m_account->setFieldCaption(field, caption);

    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_from = new TDateEdit;
    m_from->setObjectName(u"edFrom"_s);
    m_to = new TDateEdit;
    m_to->setObjectName(u"edTo"_s);
    top->addWidget(new QLabel(u"기간"_s));
    top->addWidget(m_from);
    top->addWidget(new QLabel(u"~"_s));
    top->addWidget(m_to);
    // Makes a button that never becomes the dialog's default, so Enter in the grid or a date field
    // does not click it; the button is returned so a caller can add a tooltip.
    auto button = [this](QBoxLayout* row, const QString& caption, const QString& name,
                         void (TFrmAccount::*handler)()) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        b->setAutoDefault(false);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    button(top, u"검색"_s, u"btnSearch"_s, &TFrmAccount::btnSearchClick);
    top->addStretch();
    button(top, u"계정"_s, u"btnGaejung"_s, &TFrmAccount::btnGaejungClick);
    button(top, u"고침"_s, u"btnRecompute"_s, &TFrmAccount::btnRecomputeClick);
    button(top, u"출력"_s, u"btnPrint"_s, &TFrmAccount::btnPrintClick);
    button(top, u"삭제"_s, u"btnPeriodDelete"_s, &TFrmAccount::btnPeriodDeleteClick)
        ->setToolTip(u"기간 자료 삭제"_s);
    button(top, u"저장"_s, u"btnExport"_s, &TFrmAccount::btnExportClick)->setToolTip(Exporter::formatsHint());
    layout->addLayout(top);

    m_grid = new QTableView;
    m_grid->setObjectName(u"grid"_s);
    auto* model = new TDataGridModel(Dm->DsAccount, this);
    model->bindView(m_grid);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    layout->addWidget(m_grid, 1);

    // The progress panel of the long runs, over the footer while they last.
    m_panel = new QWidget;
    m_panel->setObjectName(u"panel"_s);
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->addWidget(new QLabel(u"입출금 내역을 정리중입니다.... 잠시만 기다려 주세요......."_s));
    m_panelBar = new QProgressBar;
    panelLayout->addWidget(m_panelBar);
    m_panel->hide();
    layout->addWidget(m_panel);

    auto* bottom = new QHBoxLayout;
    auto* footer = new QGroupBox(u"기간 입출금 합계"_s);
    auto* footerLayout = new QHBoxLayout(footer);
    // Adds a caption and a right-aligned, framed value label to the footer and returns the value
    // label, which reload fills.
    auto amount = [footerLayout](const QString& caption, const QString& name) {
        footerLayout->addWidget(new QLabel(caption));
        auto* value = new QLabel;
        value->setObjectName(name);
        value->setMinimumWidth(110);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFrameShape(QFrame::StyledPanel);
        footerLayout->addWidget(value);
        return value;
    };
    m_income = amount(u"수입"_s, u"lbIncome"_s);
    m_expense = amount(u"지출"_s, u"lbExpense"_s);
    m_difference = amount(u"차액"_s, u"lbDifference"_s);
    bottom->addWidget(footer);
    bottom->addStretch();
    button(bottom, u"추가"_s, u"btnAdd"_s, &TFrmAccount::btnAddClick);
    button(bottom, u"수정"_s, u"btnEdit"_s, &TFrmAccount::btnEditClick);
    button(bottom, u"삭제"_s, u"btnDelete"_s, &TFrmAccount::btnDeleteClick);
    auto* close = new QPushButton(u"닫기"_s);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // Only a change of the end date reloads at once; m_loading is set while FormActivate writes
    // both dates, so those writes cause no reload of their own and the list is read once.
    connect(m_to, &TDateEdit::dateChanged, this, [this] {
        if (!m_loading)
            reload();
    });
    // The list's add, edit, remove and close keys run the same handlers as the buttons.
    KeyNavigator::installList(m_grid, {.add = [this] { btnAddClick(); },
                                       .edit = [this] { btnEditClick(); },
                                       .remove = [this] { btnDeleteClick(); },
                                       .close = [this] { reject(); }});
    // Set before the first FormActivate, so the first open of the table already uses iGDate.
    m_account->setIndexName(u"iGDate"_s);
    FormActivate();
    m_grid->setFocus();
}

TFrmAccount::~TFrmAccount()
{
    // Dm's component is the whole book again for everyone else.
    try {
        // Cancelling first drops any insert or edit a sub-screen left pending before the filter is
        // cleared; errors are swallowed because a destructor must not throw.
        m_account->cancel();
        m_account->setFilter(QString());
        m_account->refresh();
    } catch (const EngineError&) {
    }
}

void TFrmAccount::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Widths are set only on the first show, once the font metrics and screen are known; later
    // shows leave the columns as they are.
    if (!m_activated) {
        m_activated = true;
        // Widths for the texts a week holds: dates, codes, names, descriptions of up to 30 bytes, amounts
        // and the balance in their format; a larger amount widens its column. The window then takes them
        // all, as far as the screen allows: the description gives way before any amount is cut.
        const int unit = m_grid->fontMetrics().horizontalAdvance(u'0');
        // One count of '0'-widths per column in listColumns order, plus 12 pixels: with a 7-pixel
        // '0' the date column gets 12 * 7 + 12 = 96 pixels and the description 32 * 7 + 12 = 236.
        const QList<int> chars{12, 6, 14, 32, 13, 13, 13};
        for (int c = 0; c < chars.size(); ++c)
            m_grid->setColumnWidth(c, chars[c] * unit + 12);
        fitAmountColumns();
        ColumnLayout::fitWindow(m_grid);
    }
}

void TFrmAccount::FormActivate()
{
    // weekOf gives the Monday and Sunday of the week holding today.
    const auto [monday, sunday] = CashBook::weekOf(Clock::today());
    m_loading = true;
    m_from->setText(DateText(monday));
    m_to->setText(DateText(sunday));
    m_loading = false;
    reload();
    // Back from a sub-screen the keys are the list's again (Insert, Enter, Delete), not the button's.
    m_grid->setFocus();
}

int TFrmAccount::currentNum()
{
    if (m_account->isEmpty())
        return 0;
    return m_account->field(u"Num"_s).asInteger();
}

void TFrmAccount::reload(int num)
{
    // 0 means no entry was asked for, so the cursor's entry is kept; its number is read before the
    // filter changes, while the cursor is still on it.
    if (num == 0)
        num = currentNum();
    try {
        // Both ends are inclusive; the dates go in as bound parameters taken from the edits' text.
        m_account->setFilter(u"GDate >= ? AND GDate <= ?"_s, {m_from->text(), m_to->text()});
        // A table already open is refreshed to apply the new filter; the first call opens it.
        if (m_account->active())
            m_account->refresh();
        else
            m_account->open();
        // When no entry was asked for, or the entry is not in the period, the cursor goes to the
        // first row.
        if (num == 0 || !m_account->locate(u"Num"_s, num))
            m_account->first();
        // The totals are computed by CashBook::periodTotals over the same dates, not summed from
        // the grid rows here.
        m_totals = CashBook::periodTotals(*Dm, m_from->text(), m_to->text());
    } catch (const EngineError& e) {
        // After an error the footer below still shows m_totals, which keeps its last values when
        // periodTotals did not complete.
        Dialogs::message(e.message());
    }
    m_income->setText(FormatAmount(m_totals.income));
    m_expense->setText(FormatAmount(m_totals.expense));
    m_difference->setText(FormatAmount(m_totals.difference()));
    // Before the first show, showEvent sets the widths; afterwards new amounts may widen their
    // columns and the whole set is squeezed back into the visible width.
    if (m_activated) {
        fitAmountColumns();
        ColumnLayout::squeezeInto(m_grid->horizontalHeader(), m_grid->viewport()->width());
    }
}

void TFrmAccount::fitAmountColumns()
{
    // The grid's model is the TDataGridModel made in the constructor, which is what the static
    // cast relies on.
    const auto* model = static_cast<const TDataGridModel*>(m_grid->model());
    ColumnLayout::widenToContents(m_grid,
                                  {model->columnOfField(u"Inpay"_s), model->columnOfField(u"Outpay"_s),
                                   model->columnOfField(u"Janpay"_s)});
}

QString TFrmAccount::footerText() const
{
    return u"수입 %1 지출 %2 차액 %3"_s.arg(m_income->text(), m_expense->text(), m_difference->text());
}

bool TFrmAccount::underPanel(const std::function<void(const CashBook::Progress&)>& work)
{
    m_panel->show();
    m_panelBar->setValue(0);
    const auto progress = [this](int done, int total) {
        // A maximum of at least 1 keeps a total of 0 from turning the bar into a busy indicator.
        m_panelBar->setMaximum(qMax(total, 1));
        m_panelBar->setValue(done);
        // Lets the panel repaint during the work without letting clicks or keys start another
        // action in the middle of the run.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    bool ok = true;
    try {
        work(progress);
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        ok = false;
    }
    // Hidden after both success and failure.
    m_panel->hide();
    return ok;
}

void TFrmAccount::btnAddClick()
{
    try {
        // The new row is appended before the input screen opens, and that screen writes into it;
        // if append fails no screen is shown.
        m_account->append();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    TFrmAccountInPut input(this);
    runSubScreen(input);
    // Discards any insert the input screen left open, such as the row started after 계속F8 or one
    // left by 취소.
    m_account->cancel();
    // Back to this week and a fresh read, which also returns the key focus to the list.
    FormActivate();
}

void TFrmAccount::btnEditClick()
{
    if (m_account->isEmpty())
        return;
    // Kept now because FormActivate below moves the period and the cursor.
    const int num = currentNum();
    try {
        m_account->edit();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    {
        // Scoped so the sub-screen, with its application-wide event filter, is destroyed before
        // the list is read again.
        TFrmAccountEdit edit(this);
        runSubScreen(edit);
    }
    // Drops an edit still pending when the screen was left without saving.
    m_account->cancel();
    FormActivate();
    // FormActivate has listed this week; this second read stays on the edited entry when it falls
    // within this week, else on the first row.
    reload(num);
}

void TFrmAccount::btnDeleteClick()
{
    // Asked before the entry number is read, so an empty list does nothing after the question.
    if (!Dialogs::confirmDeletion(u"출납내용을 삭제합니다.\r\r정말로 삭제 할까요?"_s, {},
                                  Dialogs::Kind::Warning))
        return;
    const int num = currentNum();
    if (num == 0)
        return;
    // Errors are shown by underPanel; the list is read again either way.
    underPanel([num](const CashBook::Progress& p) { CashBook::deleteEntry(*Dm, num, p); });
    reload();
}

void TFrmAccount::btnSearchClick()
{
    if (!TDateEdit::checkFields(this))
        return;
    reload();
}

void TFrmAccount::btnGaejungClick()
{
    {
        TFrmGaejung frm(this);
        runSubScreen(frm);
    }
    FormActivate();
}

void TFrmAccount::btnRecomputeClick()
{
    try {
        // An empty table skips the panel and the reload altogether.
        if (Dm->Database.scalar(u"SELECT COUNT(*) FROM Account"_s).toInt() == 0)
            return;
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    underPanel([](const CashBook::Progress& p) { CashBook::recomputeAll(*Dm, p); });
    reload();
}

void TFrmAccount::btnPrintClick()
{
    {
        // The print screen starts from the period shown here; dates changed there do not come back
        // to this screen.
        TFrmAccountPrint frm(m_from->text(), m_to->text(), this);
        runSubScreen(frm);
    }
    FormActivate();
}

void TFrmAccount::btnPeriodDeleteClick()
{
    {
        TFrmAcDelete frm(this);
        // The period-delete screen runs its work through this screen's progress panel, so progress
        // and any error message appear here.
        frm.setWork(
            [this](const std::function<void(const CashBook::Progress&)>& work) { return underPanel(work); });
        runSubScreen(frm);
    }
    FormActivate();
}

void TFrmAccount::btnExportClick()
{
    // Preselects the text format in the save dialog; on return it holds the filter that was
    // picked, which decides the file type.
    QString chosenFilter = Exporter::filter(Exporter::Type::Text);
    const QString name = QFileDialog::getSaveFileName(this, u"저장"_s, QString(),
                                                      Exporter::filters().join(u";;"_s), &chosenFilter);
    // Empty when the dialog was cancelled.
    if (name.isEmpty())
        return;
    exportTo(name, Exporter::typeOfFilter(chosenFilter));
}

bool TFrmAccount::exportTo(const QString& typedName, Exporter::Type type)
{
    // The size check counts the rows of the filtered table, that is of the period listed.
    if (!Exporter::confirmSize(type, m_account->recordCount(), windowTitle()))
        return false;
    // Rows come from the shared table as filtered, so the file holds the listed period only.
    TDataSetRowSource rows(*m_account);
    const Exporter::Result r =
        Exporter::write(rows, Exporter::fileNameFor(typedName, type), type, windowTitle());
    if (!r.ok)
        Dialogs::message(r.error);
    return r.ok;
}

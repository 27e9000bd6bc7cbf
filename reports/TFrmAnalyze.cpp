/*
 * Implements the report viewer. RunReport asks for the period, builds a request and opens a viewer
 * whose first run must succeed before it is shown. The grid shows QrAnalyze through a data-grid
 * model. The context menu edits the request's conditions and ordering, and each change re-runs the
 * report through ReportRunner while the column layout is saved and restored under a section named
 * from the title. Saving and printing read every row over the grid's visible columns in on-screen
 * order, while labels, messages and e-mail work on the recipient list opened in DmQuery.
 */
#include "TFrmAnalyze.h"

#include "BandPreview.h"
#include "BusyGuard.h"
#include "ColumnLayout.h"
#include "Dialogs.h"
#include "DisplayFormat.h"
#include "Dm.h"
#include "EngineError.h"
#include "LabelSheet.h"
#include "ReportCatalogue.h"
#include "ReportPrint.h"
#include "ReportQuery.h"
#include "ReportRunner.h"
#include "RowSource.h"
#include "TDataGridModel.h"
#include "TFrmFillter.h"
#include "TFrmLabelPrint.h"
#include "TFrmSelectDate.h"
#include "TFrmSelectDateProgram.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One set of hooks serves the whole process and is shared by every viewer. setHooks replaces all
// four together, and a hook left empty makes its command do nothing.
TFrmAnalyze::Hooks& hooks()
{
    static TFrmAnalyze::Hooks h;
    return h;
}

// Maps a column type to the kind of condition built from the filter dialog: Float, Integer and
// AutoInc compare as numbers, Boolean as yes/no, and strings, memos and any other type as text.
ReportFilter::Kind kindOf(const FieldDef& f)
{
    switch (f.type) {
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return ReportFilter::Kind::Number;
    case FieldType::Boolean:
        return ReportFilter::Kind::YesNo;
    case FieldType::String:
    case FieldType::Memo:
        break;
    }
    return ReportFilter::Kind::Text;
}

} // namespace

void TFrmAnalyze::setHooks(Hooks h)
{
    hooks() = std::move(h);
}

// Returns without a viewer for an unknown number, a cancelled date dialog, an empty program table
// or no program chosen.
void TFrmAnalyze::RunReport(int number, QWidget* parent)
{
    const ReportCatalogue::Report* report = ReportCatalogue::find(number);
    if (!report)
        return;
    ReportRequest request;
    request.number = number;
    QString title = report->title;
    if (report->period == ReportCatalogue::Period::Dates) {
        TFrmSelectDate dlg(parent);
        if (dlg.exec() != QDialog::Accepted)
            return;
        request.sDate = dlg.startText();
        request.eDate = dlg.endText();
    } else if (report->period == ReportCatalogue::Period::DatesProgram) {
        if (Dm->DbProgram->isEmpty())
            return;
        TFrmSelectDateProgram dlg(parent);
        if (dlg.exec() != QDialog::Accepted || dlg.programCode().isEmpty())
            return;
        request.sDate = dlg.startText();
        request.eDate = dlg.endText();
        request.programCode = dlg.programCode();
        // For a report by program, the title names the chosen program instead of the catalogue
        // title.
        title = ReportCatalogue::programTitle(dlg.programName());
    }
    TFrmAnalyze viewer(request, parent);
    viewer.setReportTitle(title);
    // runReport shows its own error message, so a failed first run ends without opening the
    // dialog.
    if (!viewer.runReport())
        return;
    viewer.exec();
}

TFrmAnalyze::TFrmAnalyze(const ReportRequest& request, QWidget* parent) : QDialog(parent), m_request(request)
{
    setWindowTitle(u"분석"_s);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // Each report starts unfiltered and unordered.
    m_request.sortField.clear();
    m_request.sortDirection.clear();
    m_request.conditions.clear();

    auto* periodCaption = new QLabel(u"기  간 :"_s, this);
    m_lbPeriod = new QLabel(this);
    m_lbPeriod->setObjectName(u"lbPeriod"_s);
    auto* countCaption = new QLabel(u"자료수:"_s, this);
    m_lbCount = new QLabel(this);
    m_lbCount->setObjectName(u"lbCount"_s);
    m_lbCount->setMinimumWidth(90);
    m_btnMessage = new QPushButton(u"메세지"_s, this);
    m_btnMessage->setObjectName(u"btnMessage"_s);
    m_btnSave = new QPushButton(u"저장"_s, this);
    m_btnSave->setObjectName(u"btnSave"_s);
    m_btnSave->setToolTip(Exporter::formatsHint());
    m_btnPrint = new QPushButton(u"출력"_s, this);
    m_btnPrint->setObjectName(u"btnPrint"_s);
    m_btnClose = new QPushButton(u"닫기"_s, this);
    m_btnClose->setObjectName(u"btnClose"_s);
    // No button becomes the default, so Enter in the grid never presses one of them.
    for (QPushButton* b : {m_btnMessage, m_btnSave, m_btnPrint, m_btnClose})
        b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(periodCaption);
    top->addWidget(m_lbPeriod);
    top->addSpacing(24);
    top->addWidget(countCaption);
    top->addWidget(m_lbCount);
    top->addStretch();
    top->addWidget(m_btnMessage);
    top->addWidget(m_btnSave);
    top->addWidget(m_btnPrint);
    top->addWidget(m_btnClose);

    m_grid = new QTableView(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_model = new TDataGridModel(Dm->DsAnalyze, m_grid);
    m_model->bindView(m_grid);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionsMovable(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The dialog filters the grid's keys to catch Ctrl+Enter.
    m_grid->installEventFilter(this);

    m_lstConditions = new QListWidget(this);
    m_lstConditions->setObjectName(u"lstConditions"_s);
    m_lstOrder = new QListWidget(this);
    m_lstOrder->setObjectName(u"lstOrder"_s);
    for (QListWidget* l : {m_lstConditions, m_lstOrder}) {
        l->setFocusPolicy(Qt::NoFocus);
        l->setMaximumHeight(5 * l->fontMetrics().height() + 8);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_lstConditions, 1);
    bottom->addWidget(m_lstOrder, 1);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"ProgressBar"_s);
    m_progress->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    layout->addWidget(m_progress);

    m_menu = new QMenu(this);
    m_menu->setObjectName(u"PopupMenu"_s);
    m_menu->addAction(u"조건지정"_s, this, &TFrmAnalyze::conditionSet);
    m_menu->addAction(u"조건 해제"_s, this, &TFrmAnalyze::conditionClear);
    QMenu* sort = m_menu->addMenu(u"자료정렬"_s);
    sort->addAction(u"오름차순"_s, this, [this] { sortBy(true); });
    sort->addAction(u"내림차순"_s, this, [this] { sortBy(false); });
    m_menu->addAction(u"선택필드 숨기기"_s, this, &TFrmAnalyze::hideColumn);
    m_menu->addAction(u"숨긴필드 보이기"_s, this, &TFrmAnalyze::showColumns);
    QMenu* message = m_menu->addMenu(u"메시지 발송"_s);
    message->addAction(u"슈어엠 문자 보내기"_s, this, &TFrmAnalyze::bulkMessage);
    message->addAction(u"크로샷  메세지 보내기"_s, this, &TFrmAnalyze::xroshotMessage);
    m_actMessage = message->menuAction();
    m_actMail = m_menu->addAction(u"이메일 발송"_s, this, &TFrmAnalyze::mailSend);
    m_actLabel = m_menu->addAction(u"우편라벨 인쇄"_s, this, &TFrmAnalyze::labelPrint);
    // Messages and e-mail go only to the reports that have a recipient list.
    m_actMessage->setEnabled(hasRecipients() && (hooks().bulkMessage || hooks().xroshotMessage));
    // E-mail stays off until the context menu opens; the label and mail actions are then
    // re-evaluated on each popup against the recipient list and the mail hook.
    m_actMail->setEnabled(false);
    m_btnMessage->setEnabled(hasRecipients() && hooks().bulkMessage);
    connect(m_btnMessage, &QPushButton::clicked, this, &TFrmAnalyze::bulkMessage);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        m_actLabel->setEnabled(hasRecipients());
        m_actMail->setEnabled(hasRecipients() && hooks().sendMail);
        m_menu->popup(m_grid->viewport()->mapToGlobal(at));
    });

    connect(m_btnSave, &QPushButton::clicked, this, &TFrmAnalyze::btnSaveClick);
    connect(m_btnPrint, &QPushButton::clicked, this, &TFrmAnalyze::btnPrintClick);
    connect(m_btnClose, &QPushButton::clicked, this, &TFrmAnalyze::btnCloseClick);
    resize(1000, 700);
}

TFrmAnalyze::~TFrmAnalyze()
{
    // QrAnalyze belongs to the shared data module, so the result is closed here and does not stay
    // open once the viewer is gone.
    Dm->QrAnalyze->close();
}

void TFrmAnalyze::setReportTitle(const QString& title)
{
    m_title = title;
    setWindowTitle(title);
}

bool TFrmAnalyze::hasResult() const
{
    // Commands that need rows check this first and do nothing without an active result.
    return Dm->QrAnalyze->active();
}

bool TFrmAnalyze::hasRecipients() const
{
    const ReportCatalogue::Report* r = ReportCatalogue::find(m_request.number);
    return r && !r->recipientSql.isEmpty();
}

bool TFrmAnalyze::runReport()
{
    try {
        ReportRunner::run(*Dm, m_request);
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return false;
    }
    m_lbPeriod->setText(m_request.sDate + u" ~ "_s + m_request.eDate);
    // The layout saved for this title is restored onto the fresh result before the count is shown.
    ColumnLayout::restore(m_grid->horizontalHeader(), layoutSection());
    showCount();
    return true;
}

void TFrmAnalyze::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The viewer opens maximized each time it is shown, with keyboard focus in the grid.
    setWindowState(windowState() | Qt::WindowMaximized);
    m_grid->setFocus();
}

void TFrmAnalyze::showCount()
{
    const int n = hasResult() ? Dm->QrAnalyze->recordCount() : 0;
    m_lbCount->setText(FormatFloat(u"###,##0"_s, n));
}

void TFrmAnalyze::reload(bool keepRow)
{
    // What the user did to the columns (widths, order, hidden ones) outlives the new result.
    if (hasResult())
        ColumnLayout::save(m_grid->horizontalHeader(), layoutSection());
    // Taken before the re-run, while the old result is still open.
    const int row = Dm->QrAnalyze->recNo();
    // A re-run over years of rows (sorted on a column without an index) can take seconds: the wait
    // cursor shows meanwhile, over a window painted without the closed menu.
    TBusyState busy;
    const TBusyGuard guard(busy, {});
    busy.repaint(true);
    try {
        ReportRunner::run(*Dm, m_request);
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
    }
    ColumnLayout::restore(m_grid->horizontalHeader(), layoutSection());
    // Only an edit asks to return to its row, and a row number of zero or less is not restored.
    if (keepRow && hasResult() && row > 0)
        Dm->QrAnalyze->moveTo(row);
    showCount();
}

int TFrmAnalyze::currentField() const
{
    const QModelIndex current = m_grid->currentIndex();
    // Without a current cell, the column at the left edge of the header is used. The model maps
    // the grid column to its dataset field.
    const int column = current.isValid() ? current.column() : m_grid->horizontalHeader()->logicalIndexAt(0);
    return m_model->fieldIndexOfColumn(column);
}

void TFrmAnalyze::fillConditionList()
{
    m_lstConditions->clear();
    for (int i = 0; i < m_request.conditions.count(); ++i) {
        const TMyCollectionItem& item = m_request.conditions.item(i);
        m_lstConditions->addItem(item.Name + u"  :  "_s + item.FilterLabel);
    }
}

void TFrmAnalyze::conditionSet()
{
    if (!hasResult())
        return;
    const int field = currentField();
    if (field < 0)
        return;
    const FieldDef def = Dm->QrAnalyze->fieldDef(field);
    // The displayed caption names the condition in the dialog and in the list, and is the key of
    // the conditions collection.
    const QString caption = def.displayCaption();
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    const QString cell = row >= 0 ? Dm->QrAnalyze->displayText(row, field) : QString();
    TFrmFillter dlg(caption, cell, this);
    if (dlg.exec() == QDialog::Accepted) {
        const ReportFilter filter = ReportQuery::makeFilter(def.name, kindOf(def), dlg.low(), dlg.high());
        // Removing by caption first means a second condition on the same column replaces the first
        // and moves to the end of the list.
        m_request.conditions.remove(caption);
        m_request.conditions.add(caption, filter, ReportQuery::filterLabel(filter));
    }
    // The list is refreshed and the report re-run even when the dialog is cancelled.
    fillConditionList();
    reload();
}

void TFrmAnalyze::conditionClear()
{
    m_request.conditions.clear();
    fillConditionList();
    reload();
}

void TFrmAnalyze::sortBy(bool ascending)
{
    if (!hasResult())
        return;
    const int field = currentField();
    if (field < 0)
        return;
    const FieldDef def = Dm->QrAnalyze->fieldDef(field);
    // Only one ordering is kept: the list shows just the latest, and the request holds the
    // column's field name, not its caption, with ASC or DESC.
    m_lstOrder->clear();
    m_lstOrder->addItem((ascending ? u"오름차순 정렬 : "_s : u"내림차순 정렬 : "_s) + def.displayCaption());
    m_request.sortField = def.name;
    m_request.sortDirection = ascending ? u"ASC"_s : u"DESC"_s;
    reload();
}

void TFrmAnalyze::hideColumn()
{
    if (!hasResult())
        return;
    const QModelIndex current = m_grid->currentIndex();
    // Hiding affects only the view: the query keeps the column, but visibleFields skips it, so
    // saving and printing leave it out.
    if (current.isValid())
        m_grid->setColumnHidden(current.column(), true);
}

void TFrmAnalyze::showColumns()
{
    if (!hasResult())
        return;
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_grid->setColumnHidden(c, false);
}

void TFrmAnalyze::labelPrint()
{
    try {
        // Ends silently for a report without a recipient list or with an empty one; a build error
        // is shown instead.
        if (!ReportRunner::buildRecipients(*Dm, m_request) || !Dm->DmQuery->active() ||
            Dm->DmQuery->isEmpty())
            return;
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    // Labels need addresses in the list; without them a fixed notice is shown instead of the label
    // screen.
    if (!LabelSheet::hasAddresses(*Dm->DmQuery)) {
        Dialogs::message(QString::fromUtf16(LabelSheet::NoAddressText));
        return;
    }
    TFrmLabelPrint frm(this);
    frm.exec();
}

bool TFrmAnalyze::openRecipients()
{
    try {
        return ReportRunner::buildRecipients(*Dm, m_request) && Dm->DmQuery->active() &&
               !Dm->DmQuery->isEmpty();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return false;
    }
}

void TFrmAnalyze::mailSend()
{
    if (!hooks().sendMail || !openRecipients())
        return;
    // The mail screen needs an Email column in the recipient list; a list without it gets a
    // message and no mail screen.
    if (Dm->DmQuery->fieldIndex(u"Email"_s) < 0) {
        Dialogs::message(u"이 명단에는 이메일 주소가 없어 메일을 보낼 수 없습니다."_s);
        return;
    }
    hooks().sendMail(this);
}

void TFrmAnalyze::bulkMessage()
{
    if (!hooks().bulkMessage || !openRecipients())
        return;
    // The progress bar is visible only while the bulk message hook runs.
    m_progress->show();
    hooks().bulkMessage(this, m_progress);
    m_progress->hide();
}

void TFrmAnalyze::xroshotMessage()
{
    if (!hooks().xroshotMessage || !openRecipients())
        return;
    hooks().xroshotMessage(this);
}

QList<int> TFrmAnalyze::visibleFields() const
{
    QList<int> fields;
    const QHeaderView* header = m_grid->horizontalHeader();
    // Walks the header in visual order and maps back to logical columns, so moved columns keep
    // their on-screen order. For example, with the last of three columns dragged to the front and
    // the middle one hidden, the fields are those of columns 2 then 0.
    for (int v = 0; v < header->count(); ++v) {
        const int column = header->logicalIndex(v);
        if (!header->isSectionHidden(column))
            fields << m_model->fieldIndexOfColumn(column);
    }
    return fields;
}

bool TFrmAnalyze::saveTo(const QString& typedName, Exporter::Type type)
{
    // confirmSize may decline the export for this type and row count, which ends the save with
    // false.
    if (!hasResult() || !Exporter::confirmSize(type, Dm->QrAnalyze->recordCount(), m_title))
        return false;
    TDataSetRowSource rows(*Dm->QrAnalyze, visibleFields());
    // An empty cancel text leaves the dialog without a cancel button. It appears only after 500 ms
    // and blocks this window alone.
    QProgressDialog progress(u"저장 중입니다..."_s, QString(), 0, 100, this);
    progress.setWindowTitle(windowTitle());
    progress.setMinimumDuration(500);
    progress.setWindowModality(Qt::WindowModal);
    const Exporter::Result r = Exporter::write(
        rows, Exporter::fileNameFor(typedName, type), type, m_title, [&progress](int done, int total) {
            // Until the writer reports a positive total, the range stays 0 to 100. Events are
            // processed without user input so the dialog repaints during the write.
            if (total > 0) {
                progress.setMaximum(total);
                progress.setValue(done);
            }
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    if (!r.ok)
        Dialogs::message(r.error);
    return r.ok;
}

void TFrmAnalyze::btnSaveClick()
{
    if (!hasResult())
        return;
    // The text format is preselected, and the filter the user finally picks decides the type.
    QString chosen = Exporter::filter(Exporter::Type::Text);
    const QString name =
        QFileDialog::getSaveFileName(this, u"저장"_s, QString(), Exporter::filters().join(u";;"_s), &chosen);
    if (name.isEmpty())
        return;
    saveTo(name, Exporter::typeOfFilter(chosen));
}

void TFrmAnalyze::btnPrintClick()
{
    if (!hasResult())
        return;
    // A result of years of visits would be thousands of pages: asked first, with No as the default.
    constexpr int LargePrintout = 10000;
    // Only more than 10000 rows ask first: 10000 prints directly, 10001 asks.
    if (const int n = Dm->QrAnalyze->recordCount(); n > LargePrintout) {
        const Dialogs::Question q{Dialogs::Kind::Warning, m_title,
                                  u"출력할 자료가 "_s + FormatFloat(u"###,##0"_s, n) +
                                      u"건입니다. 모두 출력하면 시간이 오래 걸리고 종이도 많이 듭니다.\n"
                                      u"조건을 주어 줄일 수 있습니다. 그래도 출력하시겠습니까?"_s,
                                  true};
        if (!Dialogs::confirm(q))
            return;
    }
    const QList<int> fields = visibleFields();
    TDataSetRowSource rows(*Dm->QrAnalyze, fields);
    QList<int> widths;
    const QHeaderView* header = m_grid->horizontalHeader();
    // Widths are taken in the same visual order as visibleFields, so each printed column gets its
    // grid width.
    for (int v = 0; v < header->count(); ++v) {
        const int column = header->logicalIndex(v);
        if (!header->isSectionHidden(column))
            widths << header->sectionSize(column);
    }
    const QString title = ReportPrint::title(m_title, m_request.sDate, m_request.eDate);
    BandPreview::show(ReportPrint::layout(title, rows, widths), rows, title, this);
}

void TFrmAnalyze::btnCloseClick()
{
    close();
}

void TFrmAnalyze::done(int result)
{
    // The column layout is saved while QrAnalyze is still open; the destructor closes it later.
    if (hasResult())
        ColumnLayout::save(m_grid->horizontalHeader(), layoutSection());
    QDialog::done(result);
}

void TFrmAnalyze::gridCtrlEnter()
{
    TQuery& q = *Dm->QrAnalyze;
    // Ctrl+Enter edits a member only in report 101, on a current row and with the member hook set.
    if (m_request.number != 101 || !hasResult() || q.recNo() < 0 || !hooks().editMember)
        return;
    const QString gono = q.field(u"Gono"_s).asString();
    // The member master is positioned on the current row's Gono before the hook runs; a Gono it
    // cannot find ends here.
    if (!Dm->DbGomast->locate(u"Gono"_s, gono))
        return;
    hooks().editMember(this);
    // The re-run shows the edit and returns to the row that was current.
    reload(true);
}

bool TFrmAnalyze::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is masked off, so Ctrl with either Return or the keypad Enter
        // counts, while other modifiers together with Ctrl do not.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::ControlModifier) {
            gridCtrlEnter();
            // Returning true consumes the key, so the grid does not act on it too.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

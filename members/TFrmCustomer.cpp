/*
 * Builds the member desk: a member tab with a command bar, the member grid and a member panel over
 * a splitter, below which the visit grid sits beside tabs of the current member's histories, plus
 * two locker tabs. Every grid is a TDataGridModel over one of the data module's sources, and the
 * member grid's model colours each row from its kind, period and remaining uses. Buttons are
 * enabled by which CustomerHooks the caller supplied and by the operator's limits, and act on the
 * grid that last had the focus. Column layouts go through ColumnLayout, the counts switch and
 * splitter sizes through Drivana.ini; they are restored on construction and saved once, on done or
 * destruction.
 */
#include "TFrmCustomer.h"

#include "ColumnLayout.h"
#include "Dm.h"
#include "Helpers.h"
#include "IniFile.h"
#include "KeyNavigator.h"
#include "MemberRowColour.h"
#include "ProgramFolder.h"
#include "TDataGridModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The histories below the member list: a third of the page at first, never less than a few rows.
constexpr int MinHistoryHeight = 120;
// Starting width of the visit grid when no width is saved or the saved one is not positive.
constexpr int DefaultVisitWidth = 300;
constexpr int PageMargin = 2;

QString iniFile()
{
    return ProgramFolder::drivanaIni();
}

// Hints are written with Windows line breaks; a tooltip wants plain ones.
QString tooltipOf(const QString& hint)
{
    // Only the pair "\r\n" is replaced; a lone "\r" or "\n" stays as it is.
    return QString(hint).replace(u"\r\n"_s, u"\n"_s);
}

} // namespace

TFrmCustomer::TFrmCustomer(CustomerHooks hooks, QWidget* parent)
    : QDialog(parent), m_hooks(std::move(hooks)), m_limits(OperatorLimits::current())
{
    setObjectName(u"TFrmCustomer"_s);
    setWindowTitle(u"회원관리"_s);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // The row colouring below compares periods against this text.
    m_today = TodayText();

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_s);
    PageControl->addTab(buildMemberTab(), u"회원정보"_s);
    // Both locker tabs are built by one function, each on its own state member.
    PageControl->addTab(buildLockerTab(m_personal), u"개인 라카 관리 "_s);
    PageControl->addTab(buildLockerTab(m_club), u"클럽 라카 관리"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl);

    // Members another desk adds, checks in or registers count here at once.
    connect(&Dm->Database, &TDatabase::changedElsewhere, this, [this](const QString& table) {
        // Only changes to gomast, and only while the desk is shown, recount.
        if (table == u"gomast"_s && isVisible())
            refreshCounts();
    });

    TTable* members = Dm->DbGomast;
    // Field indexes are looked up once, so the colour callback, asked for each painted row, uses
    // indexes instead of names.
    m_fGubun = members->fieldIndex(u"Gubun"_s);
    m_fStart = members->fieldIndex(u"StartDate"_s);
    m_fEnd = members->fieldIndex(u"EndDate"_s);
    m_fJancount = members->fieldIndex(u"Jancount"_s);
    m_fGono = members->fieldIndex(u"Gono"_s);
    m_fMemo = members->fieldIndex(u"Memo"_s);
    // The grid's model keeps a row's colour while the grid paints the row's cells.
    m_custModel->setRowForeground([this](int row) -> QVariant {
        TTable* t = Dm->DbGomast;
        const auto text = [&](int field) {
            const QVariant* v = t->gridValueAt(row, field);
            // A value missing from the row reads as empty text, and a missing Jancount as 0.
            return v ? v->toString() : QString();
        };
        const QVariant* jancount = t->gridValueAt(row, m_fJancount);
        switch (memberRowColour(text(m_fGubun), text(m_fStart), text(m_fEnd),
                                jancount ? jancount->toDouble() : 0.0, m_today)) {
        case MemberRowColour::Blue:
            return QColor(Qt::blue);
        case MemberRowColour::Red:
            return QColor(Qt::red);
        case MemberRowColour::Normal:
            break;
        }
        // Normal rows return an empty QVariant, keeping the view's default text colour.
        return {};
    });
    for (auto signal : {&TDataSet::afterScroll, &TDataSet::afterPost, &TDataSet::afterCancel,
                        &TDataSet::afterDelete, &TDataSet::rowsReset}) {
        // Each of these dataset events refreshes the member panel.
        connect(members, signal, this, &TFrmCustomer::updatePanel);
    }

    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Only focus landing on one of the desk's grids changes the active grid, so focus moving
        // to any other widget keeps the last grid as the target of the commands.
        if (auto* view = qobject_cast<QTableView*>(now); view && m_grids.contains(view))
            m_activeGridView = view;
    });
    // Until any grid takes the focus, commands act on the member grid.
    m_activeGridView = DBGridCust;

    restoreSettings();
    applyLimits();
    updatePanel();
    resize(1024, 740);
    setWindowState(Qt::WindowMaximized);
}

TFrmCustomer::~TFrmCustomer()
{
    // Leaving the desk by any way keeps the operator's layouts.
    saveSettings();
    // The children go after this body, moving the focus as they do; nothing here may hear of it then.
    disconnect(m_focusConnection);
    // With the data module still there, the member table's signals to this desk are cut.
    if (Dm)
        Dm->DbGomast->disconnect(this);
}

QWidget* TFrmCustomer::buildMemberTab()
{
    auto* page = new QWidget;
    m_memberPage = page;
    page->installEventFilter(this);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(PageMargin, PageMargin, PageMargin, PageMargin);
    v->setSpacing(PageMargin);
    // The top area: the command bar over the member list, and the member panel beside both, so the
    // panel has the area's full height.
    m_top = new QWidget;
    m_top->setObjectName(u"TopPanel"_s);
    auto* top = new QHBoxLayout(m_top);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(2);
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(buildCommandBar());
    DBGridCust = addGrid(u"DBGridCust"_s, Dm->DsGomast, &m_custModel);
    DBGridCust->setContextMenuPolicy(Qt::CustomContextMenu);
    m_popup = new QMenu(this);
    QAction* sms = m_popup->addAction(u"문자 보내기"_s, this, &TFrmCustomer::mnuSmsClick);
    sms->setObjectName(u"mnuSms"_s);
    // The SMS item is greyed out when no sendMessage hook was given.
    sms->setEnabled(bool(m_hooks.sendMessage));
    m_popup->addAction(u"성명으로 정렬"_s, this, &TFrmCustomer::mnuSortNameClick)
        ->setObjectName(u"mnuSortName"_s);
    connect(DBGridCust, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_popup->popup(DBGridCust->viewport()->mapToGlobal(pos)); });
    left->addWidget(DBGridCust, 1);
    top->addLayout(left, 1);
    top->addWidget(buildMemberPanel());
    // The member list takes most of the height; the operator moves the divider to the histories below.
    m_deskSplitter = new QSplitter(Qt::Vertical, page);
    m_deskSplitter->setObjectName(u"DeskSplitter"_s);
    // Neither part can be dragged shut.
    m_deskSplitter->setChildrenCollapsible(false);
    m_deskSplitter->addWidget(m_top);

    m_bottom = new QWidget;
    m_bottom->setObjectName(u"BottomPanel"_s);
    auto* bottomLayout = new QHBoxLayout(m_bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    m_bottomSplitter = new QSplitter(Qt::Horizontal, m_bottom);
    m_bottomSplitter->setObjectName(u"VisitSplitter"_s);
    DBGridVisit = addGrid(u"DBGridVisit"_s, Dm->DsVisit, nullptr);
    m_bottomSplitter->addWidget(DBGridVisit);

    m_historyTabs = new QTabWidget;
    m_historyTabs->setObjectName(u"HistoryTabs"_s);
    DBGridProReg = addGrid(u"DBGridProReg"_s, Dm->DsRegistry, nullptr);
    DBGridSales = addGrid(u"DBGridSales"_s, Dm->DsInout, nullptr);
    DBGridCoupon = addGrid(u"DBGridCoupon"_s, Dm->DsInout3, nullptr);
    DBGridTicket = addGrid(u"DBGridTicket"_s, Dm->DsInout2, nullptr);
    DBGridLocker = addGrid(u"DBGridLocker"_s, Dm->DsRacaUsed, nullptr);
    m_historyTabs->addTab(DBGridProReg, u"프로그램 등록 현황"_s);
    m_historyTabs->addTab(DBGridSales, u"상품 판매 내역"_s);
    m_historyTabs->addTab(DBGridCoupon, u"쿠폰 판매 내역"_s);
    m_historyTabs->addTab(DBGridTicket, u"입장권 판매 내역"_s);
    m_historyTabs->addTab(DBGridLocker, u"라카 판매 내역"_s);
    m_bottomSplitter->addWidget(m_historyTabs);
    m_bottomSplitter->setStretchFactor(1, 1);
    m_bottomSplitter->setChildrenCollapsible(false);
    bottomLayout->addWidget(m_bottomSplitter);
    m_deskSplitter->addWidget(m_bottom);
    // Extra height on a resize goes to the member area; the history part keeps its size.
    m_deskSplitter->setStretchFactor(0, 1);
    m_deskSplitter->setStretchFactor(1, 0);
    v->addWidget(m_deskSplitter, 1);

    // The order here is the Grid enum's order: activeGrid turns a position in this list into a
    // Grid value.
    m_grids = {DBGridCust, DBGridVisit, DBGridProReg, DBGridSales, DBGridCoupon, DBGridTicket, DBGridLocker};
    // The histories are the current member's: their number and name would only repeat the panel.
    for (QTableView* grid : {DBGridVisit, DBGridProReg, DBGridSales, DBGridCoupon, DBGridLocker}) {
        const auto* model = static_cast<TDataGridModel*>(grid->model());
        for (const QString& name : {u"Gono"_s, u"Name"_s, u"GMonth"_s, u"InMonth"_s}) {
            // A field a grid lacks gives -1 and is passed over.
            if (const int column = model->columnOfField(name); column >= 0)
                grid->horizontalHeader()->setSectionHidden(column, true);
        }
    }
    // A visit reads as date, time and week day; its count comes last.
    if (const int column = static_cast<TDataGridModel*>(DBGridVisit->model())->columnOfField(u"Incount"_s);
        column >= 0)
        DBGridVisit->horizontalHeader()->moveSection(column, DBGridVisit->horizontalHeader()->count() - 1);
    for (QTableView* grid : std::as_const(m_grids)) {
        // The four actions are the same for every grid; New and Delete check their buttons first,
        // so a missing hook or an operator limit also holds for the list keys.
        KeyNavigator::installList(grid, {
                                            [this] {
                                                if (btnNew->isEnabled())
                                                    btnNewClick();
                                            },
                                            [this] { btnVisitClick(); },
                                            [this] {
                                                if (btnDelete->isEnabled())
                                                    btnDeleteClick();
                                            },
                                            [this] { btnCloseClick(); },
                                        });
        grid->installEventFilter(this);
    }
    return page;
}

QWidget* TFrmCustomer::buildCommandBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(u"CommandBar"_s);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(2, 2, 2, 2);

    auto* counts = new QGridLayout;
    lblTotal = new QLabel(u"총 고객수 : "_s);
    lblTotal->setObjectName(u"lblTotal"_s);
    lblPeriod = new QLabel(u"기간 인원 : "_s);
    lblPeriod->setObjectName(u"lblPeriod"_s);
    lblCoupon = new QLabel(u"쿠폰 인원 : "_s);
    lblCoupon->setObjectName(u"lblCoupon"_s);
    chkCnt = new QCheckBox;
    chkCnt->setObjectName(u"chkCnt"_s);
    chkCnt->setFocusPolicy(Qt::NoFocus);
    connect(chkCnt, &QCheckBox::clicked, this, &TFrmCustomer::chkCntClick);
    for (QLabel* l : {lblTotal, lblPeriod, lblCoupon})
        l->setMinimumWidth(110);
    counts->addWidget(lblTotal, 0, 0);
    counts->addWidget(chkCnt, 0, 1);
    counts->addWidget(lblPeriod, 1, 0);
    counts->addWidget(lblCoupon, 2, 0);
    counts->setVerticalSpacing(0);
    h->addLayout(counts);
    h->addSpacing(12);

    btnNew = addButton(bar, u"btnNew"_s, u"신규"_s, u"회원을 신규로 등록합니다.\r\n단축키 : INSERT"_s,
                       &TFrmCustomer::btnNewClick);
    btnEdit = addButton(bar, u"btnEdit"_s, u"수정"_s,
                        u"선택한 회원 또는 프로그램 등록 내용 정보를 수정합니다.\r\n단축키 : F7"_s,
                        &TFrmCustomer::btnEditClick);
    btnDelete =
        addButton(bar, u"btnDelete"_s, u"삭제"_s,
                  u"선택된 회원, 방문내역,  프로그램 등록 내역, 상품 판매 내역, 쿠폰 판매 내역, 입장권 판매 "
                  u"내역을  삭제합니다.\r\n단축키 : DELETE "_s,
                  &TFrmCustomer::btnDeleteClick);
    btnFind = addButton(bar, u"btnFind"_s, u"찾기"_s, u"회원을 찾습니다.\r\n단축키 : SPACE BAR"_s,
                        &TFrmCustomer::btnFindClick);
    btnInPay =
        addButton(bar, u"btnInPay"_s, u"입금5"_s, u"선택한 회원의 미수금을 입금 처리합니다.\r\n단축키 : F5"_s,
                  &TFrmCustomer::btnInPayClick);
    btnRegistry = addButton(bar, u"btnRegistry"_s, u"등록3"_s,
                            u"선택한 회원에게 프로그램을  등록합니다.\r\n단축키 : F3"_s,
                            &TFrmCustomer::btnRegistryClick);
    btnVisit = addButton(bar, u"btnVisit"_s, u"방문"_s, u"선택한 회원을 방문처리합니다.\r\n단축키 : ENTER"_s,
                         &TFrmCustomer::btnVisitClick);
    btnSale = addButton(bar, u"btnSale"_s, u"판매4"_s, u"선택된 회원에게 상품을 판매합니다.\r\n단축키 : F4"_s,
                        &TFrmCustomer::btnSaleClick);
    btnTicket = addButton(bar, u"btnTicket"_s, u"티켓2"_s, u"일일 입장권을 판매합니다.\r\n단축키 : F2"_s,
                          &TFrmCustomer::btnTicketClick);
    btnPhone = addButton(bar, u"btnPhone"_s, u"뒷번호6"_s,
                         u"카드를 두고 온 회원을 휴대폰 끝 4자리로 찾아 방문처리합니다.\r\n단축키 : F6"_s,
                         &TFrmCustomer::btnPhoneClick);
    h->addStretch(1);
    btnClose = addButton(bar, u"btnClose"_s, u"닫기"_s, u"화면을 닫습니다.\r\n단축키:ESC"_s,
                         &TFrmCustomer::btnCloseClick);

    // Each command is enabled only when its hook is set, and Edit and Registry need either of two;
    // Delete's state comes from applyLimits instead.
    btnNew->setEnabled(bool(m_hooks.newMember));
    btnEdit->setEnabled(m_hooks.editMember || m_hooks.editRegistration);
    btnFind->setEnabled(bool(m_hooks.findMember));
    btnInPay->setEnabled(bool(m_hooks.takePayment));
    btnRegistry->setEnabled(m_hooks.registerProgram || m_hooks.sellCoupon);
    btnVisit->setEnabled(bool(m_hooks.checkIn));
    btnSale->setEnabled(bool(m_hooks.sellGoods));
    btnTicket->setEnabled(bool(m_hooks.sellTickets));
    btnPhone->setEnabled(bool(m_hooks.findByPhone));
    return bar;
}

QPushButton* TFrmCustomer::addButton(QWidget* parent, const QString& name, const QString& caption,
                                     const QString& hint, void (TFrmCustomer::*handler)())
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tooltipOf(hint));
    // The commands act on the grid that has the focus, so the buttons never take it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumHeight(32);
    b->setMinimumWidth(44);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(b, &QPushButton::clicked, this, handler);
    // Buttons go into the parent's layout when it has one, so the bar's order is the order of
    // these calls, and the stretch added before Close pushes it to the right.
    if (parent && parent->layout())
        parent->layout()->addWidget(b);
    return b;
}

QTableView* TFrmCustomer::addGrid(const QString& name, TDataSource* source, TDataGridModel** model)
{
    auto* view = new QTableView;
    view->setObjectName(name);
    // Row heights are set before the rows come: afterwards the header would resize every one of a
    // hundred thousand rows one by one.
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed height of one line of text plus 6 pixels: a 15-pixel font gives 21-pixel rows.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    // The model's parent is the view, so it goes with the view.
    auto* m = new TDataGridModel(source, view);
    m->bindView(view);
    view->horizontalHeader()->setHighlightSections(false);
    view->setAlternatingRowColors(false);
    view->setWordWrap(false);
    view->setTabKeyNavigation(false);
    // Callers that need the model pass a pointer to receive it; the history grids pass null.
    if (model)
        *model = m;
    return view;
}

// Settings

void TFrmCustomer::restoreSettings()
{
    // Captions and the masked resident number show whole until the operator arranges the columns.
    QHash<int, QString> samples;
    if (const int juno = m_custModel->columnOfField(u"Juno"_s); juno >= 0)
        samples.insert(juno, u"000000-0******"_s);
    ColumnLayout::fitCaptions(DBGridCust->horizontalHeader(), samples);
    for (QTableView* grid :
         {DBGridVisit, DBGridProReg, DBGridSales, DBGridCoupon, DBGridTicket, DBGridLocker})
        ColumnLayout::fitCaptions(grid->horizontalHeader());
    // The visit grid is fitted but has no saved layout key.
    ColumnLayout::restore(DBGridCust->horizontalHeader(), u"CUST"_s);
    ColumnLayout::restore(DBGridProReg->horizontalHeader(), u"PROREG"_s);
    ColumnLayout::restore(DBGridSales->horizontalHeader(), u"SALES"_s);
    ColumnLayout::restore(DBGridCoupon->horizontalHeader(), u"COUPONE"_s);
    ColumnLayout::restore(DBGridTicket->horizontalHeader(), u"TICKET"_s);
    ColumnLayout::restore(DBGridLocker->horizontalHeader(), u"LOCKER"_s);
    const TIniFile ini(iniFile());
    // The counts switch is on when the key is missing.
    chkCnt->setChecked(ini.readBool(u"Cnt"_s, u"0"_s, true));
    int width = ini.readInteger(u"VWidth"_s, u"0"_s, DefaultVisitWidth);
    if (width <= 0)
        width = DefaultVisitWidth;
    m_bottomSplitter->setSizes({width, 10000});
    // A missing or zero height leaves the history height to the one-third default of
    // applyHistoryHeight.
    m_historyHeight = ini.readInteger(u"HHeight"_s, u"0"_s, 0);
}

void TFrmCustomer::saveSettings()
{
    // Both done and the destructor call this; the flag writes the settings only once.
    if (m_saved)
        return;
    m_saved = true;
    ColumnLayout::save(DBGridCust->horizontalHeader(), u"CUST"_s);
    ColumnLayout::save(DBGridProReg->horizontalHeader(), u"PROREG"_s);
    ColumnLayout::save(DBGridSales->horizontalHeader(), u"SALES"_s);
    ColumnLayout::save(DBGridCoupon->horizontalHeader(), u"COUPONE"_s);
    ColumnLayout::save(DBGridTicket->horizontalHeader(), u"TICKET"_s);
    ColumnLayout::save(DBGridLocker->horizontalHeader(), u"LOCKER"_s);
    TIniFile ini(iniFile());
    ini.writeBool(u"Cnt"_s, u"0"_s, chkCnt->isChecked());
    const int width = m_bottomSplitter->sizes().value(0);
    // A visit width that is not positive is stored as the default, 300.
    ini.writeInteger(u"VWidth"_s, u"0"_s, width > 0 ? width : DefaultVisitWidth);
    // The history height is stored only after it has been applied, so a desk closed before it was
    // laid out keeps the saved value.
    if (m_historyHeightSet && m_deskSplitter->sizes().value(1) > 0)
        ini.writeInteger(u"HHeight"_s, u"0"_s, m_deskSplitter->sizes().value(1));
}

void TFrmCustomer::done(int result)
{
    // The reader hook hears of the closing first, before the settings are saved and the dialog
    // closes.
    if (m_hooks.readerClosed)
        m_hooks.readerClosed();
    saveSettings();
    QDialog::done(result);
}

// Activation and layout

void TFrmCustomer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show runs activate; later shows do not.
    if (!m_activated) {
        m_activated = true;
        activate();
    }
}

// Each activation prepares the card reader.
void TFrmCustomer::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activateReader();
}

// Qt blocks the desk while a modal screen or message is open over it and unblocks it when the last one has
// closed, whether or not a window manager makes the desk active again then.
bool TFrmCustomer::event(QEvent* event)
{
    if (event->type() == QEvent::WindowBlocked) {
        // m_covered reaches the reader through the third callback of activateReader.
        m_covered = true;
    } else if (event->type() == QEvent::WindowUnblocked) {
        m_covered = false;
        if (isVisible()) {
            // What the screen changed (a member from a card, a coupon used up, a registration) shows in the
            // counts at once.
            refreshCounts();
            activateReader();
        }
    }
    return QDialog::event(event);
}

void TFrmCustomer::activateReader()
{
    if (m_hooks.readerActivated)
        m_hooks.readerActivated(
            {[this] { bringToFront(); }, [this] { btnVisitClick(); }, [this] { return m_covered; }});
}

void TFrmCustomer::bringToFront()
{
    // The owner's top window is raised first and the desk after it, so the desk ends on top and
    // active.
    for (QWidget* w : {parentWidget() ? parentWidget()->window() : nullptr, static_cast<QWidget*>(this)}) {
        if (!w)
            continue;
        if (w->isMinimized())
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->raise();
        w->activateWindow();
    }
}

void TFrmCustomer::activate()
{
    PageControl->setCurrentIndex(0);
    // Limits are read again on each activation, as OperatorLimits::current reads the operator
    // level at that moment.
    applyLimits();
    refreshCounts();
    drawLockers();
    updatePanel();
    applyHistoryHeight();
    focusMemberGrid();
}

void TFrmCustomer::applyLimits()
{
    m_limits = OperatorLimits::current();
    btnDelete->setEnabled(m_limits.canDelete());
    chkCnt->setEnabled(m_limits.canSwitchCounts());
}

void TFrmCustomer::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Until the history height has been applied, the first resize after activation with a laid-out
    // page applies it.
    if (!m_historyHeightSet && m_activated && m_memberPage->height() > 0)
        applyHistoryHeight();
}

void TFrmCustomer::applyHistoryHeight()
{
    const int total = m_deskSplitter->height();
    // A splitter not yet laid out has no height to share; m_historyHeightSet stays false, so a
    // later resize tries again.
    if (total <= 0)
        return;
    m_historyHeightSet = true;
    int height = m_historyHeight;
    if (height <= 0)
        height = std::max(MinHistoryHeight, total / 3);
    // With 600 pixels and nothing saved, 600 / 3 = 200 lies within 120 and 480, so the list gets
    // 400; a saved 550 clamps to 480, leaving 120; at 200 pixels the upper bound max(120, 80) is
    // 120, so the histories get 120 and the list 80.
    height = std::clamp(height, MinHistoryHeight, std::max(MinHistoryHeight, total - MinHistoryHeight));
    m_deskSplitter->setSizes({total - height, height});
}

void TFrmCustomer::focusMemberGrid()
{
    PageControl->setCurrentIndex(0);
    DBGridCust->setFocus(Qt::OtherFocusReason);
    m_activeGridView = DBGridCust;
}

TFrmCustomer::Grid TFrmCustomer::activeGrid() const
{
    const int i = int(m_grids.indexOf(m_activeGridView));
    // A grid not in m_grids, at index -1, counts as the member grid; any other position is the
    // Grid value.
    return i < 0 ? Grid::Member : Grid(i);
}

bool TFrmCustomer::hasMember() const
{
    // A closed member table counts as having no member, as does an open but empty one.
    return Dm->DbGomast->active() && !Dm->DbGomast->isEmpty();
}

// The member desk's two locker tabs, personal and club: a page of the bank's lockers at a time, its
// commands, and a double click that opens a locker.
#include "TFrmCustomer.h"

#include "Dm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Builds one bank's tab, a command bar over a fixed LockerPage::Rows by LockerPage::Columns grid,
// and wires every button to the given LockerTab. The lambdas keep the tab's address, so the tab
// must live as long as the dialog; m_personal and m_club are members, which keeps this.
QWidget* TFrmCustomer::buildLockerTab(LockerTab& tab)
{
    auto* page = new QWidget;
    const bool personal = tab.bank == LockerPage::Bank::Personal;
    page->setObjectName(personal ? u"TabPersonalLocker"_s : u"TabClubLocker"_s);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QWidget;
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    // The prefix keeps object names apart between the two banks, e.g. "Raca1Grid" for the personal
    // grid and "Raca2Grid" for the club grid.
    const QString prefix = personal ? u"Raca1"_s : u"Raca2"_s;
    auto button = [&](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, bar);
        b->setObjectName(prefix + name);
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
        h->addWidget(b);
        return b;
    };
    tab.create = button(u"Create"_s, u"라카 생성"_s);
    tab.reset = button(u"Reset"_s, u"초기화"_s);
    h->addSpacing(16);
    QPushButton* first = button(u"First"_s, u"보기"_s);
    QPushButton* prior = button(u"Prior"_s, u"<<-- 보기"_s);
    QPushButton* next = button(u"Next"_s, u"보기-->>"_s);
    tab.views = {first, prior, next};
    h->addStretch(1);
    QPushButton* close = button(u"Close"_s, u"닫기"_s);

    tab.grid = new QTableWidget(LockerPage::Rows, LockerPage::Columns, page);
    tab.grid->setObjectName(prefix + u"Grid"_s);
    tab.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One face for numbers and names alike, so free and rented cells look the same.
    QFont font = tab.grid->font();
    font.setFamilies({u"NanumGothic"_s, u"Malgun Gothic"_s, font.family()});
    tab.grid->setFont(font);
    tab.grid->horizontalHeader()->setVisible(false);
    tab.grid->verticalHeader()->setVisible(false);
    tab.grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tab.grid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tab.grid->verticalHeader()->setMinimumSectionSize(16);
    // Every cell gets its item here because drawLockerTab writes through item(r, c) with no null
    // check.
    for (int r = 0; r < LockerPage::Rows; ++r)
        for (int c = 0; c < LockerPage::Columns; ++c)
            tab.grid->setItem(r, c, new QTableWidgetItem);
    v->addWidget(tab.grid, 1);
    // The bar joins the page after the grid: opening the tab puts the keyboard in the grid, not on
    // "초기화"; Tab goes on to the buttons.
    v->insertWidget(0, bar);

    // The lambdas share a pointer to the tab, not a copy, so a page change made by one button is
    // seen by drawLockerTab and by a later double click.
    LockerTab* t = &tab;
    connect(first, &QPushButton::clicked, this, [this, t] {
        t->page = 0;
        drawLockerTab(*t);
    });
    // Paging stops at page 0 going back and at LockerPage::LastPage going forward; at a bound the
    // click still redraws, so it just refreshes the same page.
    connect(prior, &QPushButton::clicked, this, [this, t] {
        if (t->page > 0)
            --t->page;
        drawLockerTab(*t);
    });
    connect(next, &QPushButton::clicked, this, [this, t] {
        if (t->page < LockerPage::LastPage)
            ++t->page;
        drawLockerTab(*t);
    });
    // Closing returns the page control to its first tab and gives the keyboard back to the member
    // grid.
    connect(close, &QPushButton::clicked, this, [this] {
        PageControl->setCurrentIndex(0);
        focusMemberGrid();
    });
    // The hooks take the bank as a number, 1 for personal and 2 for club, the same mapping
    // lockerCellDoubleClicked uses.
    const int bank = personal ? 1 : 2;
    // After creating or resetting, drawLockers redraws both tabs, not only this one.
    connect(tab.create, &QPushButton::clicked, this, [this, bank] {
        guarded([&] { m_hooks.createLockers(bank); });
        drawLockers();
    });
    connect(tab.reset, &QPushButton::clicked, this, [this, bank] {
        guarded([&] { m_hooks.resetLockers(bank); });
        drawLockers();
    });
    connect(tab.grid, &QTableWidget::cellDoubleClicked, this,
            [this, t](int r, int c) { lockerCellDoubleClicked(*t, r, c); });
    return page;
}

void TFrmCustomer::drawLockers()
{
    drawLockerTab(m_personal);
    drawLockerTab(m_club);
}

void TFrmCustomer::drawLockerTab(LockerTab& tab)
{
    // The bank check and the page read run inside guarded: an engine error shows its message and
    // leaves exists false, so the tab draws as an empty bank.
    bool exists = false;
    // Starts as LockerPage::PerPage empty strings, so a missing bank or a failed read clears every
    // cell.
    QStringList texts(LockerPage::PerPage);
    guarded([&] {
        exists = LockerPage::bankExists(*Dm, tab.bank);
        if (exists)
            texts = LockerPage::cells(*Dm, tab.bank, tab.page);
    });
    // A missing bank goes back to its first page, so a bank created later opens at page 0.
    if (!exists)
        tab.page = 0;
    // Create is offered only for a missing bank and Reset only for an existing one, each also
    // needing its hook; the three view buttons follow whether the bank exists.
    tab.create->setEnabled(!exists && bool(m_hooks.createLockers));
    tab.reset->setEnabled(exists && bool(m_hooks.resetLockers));
    for (QPushButton* b : std::as_const(tab.views))
        b->setEnabled(exists);
    // Texts are laid out row by row: were Columns 10, row 1 column 2 would take text 12.
    for (int r = 0; r < LockerPage::Rows; ++r)
        for (int c = 0; c < LockerPage::Columns; ++c)
            tab.grid->item(r, c)->setText(texts[r * LockerPage::Columns + c]);
}

void TFrmCustomer::lockerCellDoubleClicked(LockerTab& tab, int row, int column)
{
    if (!m_hooks.openLocker)
        return;
    const int bank = tab.bank == LockerPage::Bank::Personal ? 1 : 2;
    // The locker number comes from the tab's current page and the clicked cell; only this tab is
    // redrawn afterwards.
    guarded([&] { m_hooks.openLocker(bank, LockerPage::lockerNumber(tab.page, row, column)); });
    drawLockerTab(tab);
}

/*
 * Shows one panel per ProgramCatalog item side by side, each a grid over that item's source with
 * its own add, edit and delete buttons. Buttons and list keys pass the panel's item to the same
 * three handlers. Each handler delegates to ProgramCatalog through ListCommands::run and then
 * returns focus to that panel's grid, which m_grids holds by int(item).
 */
#include "TFrmProgramInit.h"

#include "Dm.h"
#include "KeyNavigator.h"
#include "ListCommands.h"
#include "TDataGridModel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ProgramCatalog::Item;

TFrmProgramInit::TFrmProgramInit(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"프로그램 기초 항목"_s);
    auto* layout = new QHBoxLayout(this);
    for (const Item item : ProgramCatalog::Items) {
        const ProgramCatalog::ItemText& tx = ProgramCatalog::text(item);
        auto* box = new QGroupBox(tx.title);
        auto* column = new QVBoxLayout(box);
        auto* grid = new QTableView;
        grid->setObjectName(tx.table);
        // Each model is owned by the dialog and reads the item's own source table.
        auto* model = new TDataGridModel(ProgramCatalog::source(*Dm, item), this);
        model->bindView(grid);
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->setTabKeyNavigation(false); // Tab goes on to the next panel
        column->addWidget(grid);
        auto* buttons = new QHBoxLayout;
        // Binds a member handler to this panel's item. The object name joins the command with the
        // table name, so buttons are unique across panels.
        const auto button = [&](const QString& caption, const QString& name,
                                void (TFrmProgramInit::*handler)(Item)) {
            auto* b = new QPushButton(caption);
            b->setObjectName(name + tx.table);
            b->setAutoDefault(false);
            // Buttons take no focus and are not auto-default, so Enter and Tab keep acting on the
            // grids.
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QPushButton::clicked, this, [this, handler, item] { (this->*handler)(item); });
            buttons->addWidget(b);
        };
        button(u"추가"_s, u"btnAdd"_s, &TFrmProgramInit::btnAddClick);
        button(u"수정"_s, u"btnEdit"_s, &TFrmProgramInit::btnEditClick);
        button(u"삭제"_s, u"btnDelete"_s, &TFrmProgramInit::btnDeleteClick);
        column->addLayout(buttons);
        layout->addWidget(box);
        KeyNavigator::installList(grid, {.add = [this, item] { btnAddClick(item); },
                                         .edit = [this, item] { btnEditClick(item); },
                                         .remove = [this, item] { btnDeleteClick(item); },
                                         .close = {}});
        m_grids[int(item)] = grid;
    }
    resize(900, 420);
    // Focus starts on the first panel.
    m_grids[0]->setFocus();
}

void TFrmProgramInit::btnAddClick(Item item)
{
    ListCommands::run([&] { ProgramCatalog::addItem(*Dm, item); });
    m_grids[int(item)]->setFocus();
}

void TFrmProgramInit::btnEditClick(Item item)
{
    ListCommands::run([&] { ProgramCatalog::editItem(*Dm, item); });
    m_grids[int(item)]->setFocus();
}

void TFrmProgramInit::btnDeleteClick(Item item)
{
    ListCommands::run([&] { ProgramCatalog::deleteItem(*Dm, item); });
    m_grids[int(item)]->setFocus();
}

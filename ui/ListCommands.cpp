/*
 * Builds the button row and grid of a catalogue list screen and runs its add and edit commands so
 * that an EngineError from the data module ends the command with a message. catalogueFace uses
 * addButtons for the top row, binds a TDataGridModel to the grid and installs the list keys on it.
 * add and edit both go through run, and they open the input screen only when their step succeeded.
 */
#include "ListCommands.h"

#include "Dialogs.h"
#include "EngineError.h"
#include "Table.h"

#include "TDataGridModel.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace ListCommands {

void addButtons(QBoxLayout* row, QWidget* owner, const QList<Button>& buttons)
{
    for (const Button& button : buttons) {
        auto* b = new QPushButton(button.caption);
        if (!button.name.isEmpty())
            b->setObjectName(button.name);
        if (!button.hint.isEmpty())
            b->setToolTip(button.hint);
        // With no auto-default and no focus, a click on a button leaves the keyboard focus in the
        // grid, where the list keys are installed.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        // The connection has owner as its context, so it is dropped when owner is destroyed.
        QObject::connect(b, &QPushButton::clicked, owner, button.action);
        row->addWidget(b);
    }
}

QTableView* catalogueFace(QWidget* screen, TDataSource* source, const QList<Button>& buttons,
                          const KeyNavigator::ListKeys& keys)
{
    auto* layout = new QVBoxLayout(screen);
    auto* row = new QHBoxLayout;
    addButtons(row, screen, buttons);
    row->addStretch();
    layout->addLayout(row);
    auto* grid = new QTableView;
    grid->setObjectName(QStringLiteral("grid"));
    layout->addWidget(grid, 1);
    auto* model = new TDataGridModel(source, screen);
    model->bindView(grid);
    grid->horizontalHeader()->setStretchLastSection(true);
    KeyNavigator::installList(grid, keys);
    grid->setFocus();
    return grid;
}

bool run(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return false;
    }
}

void add(const std::function<bool()>& prepare, const std::function<void()>& openInput)
{
    bool ready = false;
    // If prepare throws, ready stays false and run answers false, so the input screen opens only
    // when prepare both ran and answered true.
    if (run([&] { ready = prepare(); }) && ready)
        openInput();
}

void edit(TTable& table, const std::function<void()>& openInput)
{
    // An empty table has no current row to put in edit, so nothing happens and no message is
    // shown.
    if (table.isEmpty())
        return;
    if (run([&] { table.edit(); }))
        openInput();
}

} // namespace ListCommands

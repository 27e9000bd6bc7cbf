#pragma once

#include "KeyNavigator.h"

#include <QList>
#include <QString>

#include <functional>

class QBoxLayout;
class QTableView;
class QWidget;
class TDataSource;
class TTable;

// The commands of a small catalogue's list screen (trainers, programs, goods, ticket kinds): a row of
// buttons that leave the keyboard in the grid, and add and edit around the data module, whose errors are
// shown as a message and end the command.
namespace ListCommands {

struct Button
{
    QString name; // object name; empty: none
    QString caption;
    QString hint; // tool tip; empty: none
    std::function<void()> action;
};
// The buttons in order at the end of `row`; `owner` keeps their connections.
void addButtons(QBoxLayout* row, QWidget* owner, const QList<Button>& buttons);

// The face of a sale catalogue's screen: the buttons in a row on top, the grid of `source` below with the
// list keys (Insert, Enter, Delete, Esc); answers the grid, which has the focus.
QTableView* catalogueFace(QWidget* screen, TDataSource* source, const QList<Button>& buttons,
                          const KeyNavigator::ListKeys& keys);

// Runs `step`; an engine error is shown and answers false.
bool run(const std::function<void()>& step);
// "추가": `prepare` readies a new row (false: nothing to add, the operator was told why), then the input
// screen.
void add(const std::function<bool()>& prepare, const std::function<void()>& openInput);
// "수정": the current row in edit, then the input screen; nothing on an empty list.
void edit(TTable& table, const std::function<void()>& openInput);

} // namespace ListCommands

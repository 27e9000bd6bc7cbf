#pragma once

#include <QList>
#include <QString>

#include <functional>

class QBoxLayout;
class QWidget;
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

// Runs `step`; an engine error is shown and answers false.
bool run(const std::function<void()>& step);
// "추가": `prepare` readies a new row (false: nothing to add, the operator was told why), then the input
// screen.
void add(const std::function<bool()>& prepare, const std::function<void()>& openInput);
// "수정": the current row in edit, then the input screen; nothing on an empty list.
void edit(TTable& table, const std::function<void()>& openInput);

} // namespace ListCommands

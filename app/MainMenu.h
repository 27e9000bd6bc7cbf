#pragma once

#include <QList>
#include <QString>

// The main window's command menu as data: captions in menu order, the name of each command (the object
// name of its action, and the key of the command that opens its screen), the commands closed to
// restricted operators, and the report each report entry runs.
struct MenuItem
{
    QString name;            // object name; empty for a separator
    QString caption;         // empty for a separator
    bool restricted = false; // closed to restricted operators
    int report = 0;          // the catalogue number a report entry runs
    QList<MenuItem> items;   // the entries of a (sub)menu

    bool isSeparator() const { return name.isEmpty(); }
    bool isMenu() const { return !items.isEmpty(); }
};

namespace MainMenu {

// The menus of the menu bar, in order.
const QList<MenuItem>& menus();

// Whether an operator of this level may use an entry: restricted entries are closed to "기능제한" only;
// any other level, an empty one included, keeps them open.
bool allows(const QString& operatorLevel, bool restricted);

} // namespace MainMenu

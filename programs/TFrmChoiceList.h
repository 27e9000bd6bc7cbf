#pragma once

#include <QDialog>

class QTableView;
class TDataSource;

// A small list that a code or name field opens on Enter, placed beside the field: a grid of a shared table
// component. Enter or a double click chooses the current row (the component stays on it) and accepts; Esc
// closes without choosing.
class TFrmChoiceList : public QDialog
{
    Q_OBJECT
public:
    TFrmChoiceList(TDataSource* source, QWidget* field, QWidget* parent = nullptr);
    QTableView* grid() const { return m_grid; }

    // Shows the list beside `field`; true when a row was chosen.
    static bool choose(TDataSource* source, QWidget* field);

private:
    QTableView* m_grid;
};

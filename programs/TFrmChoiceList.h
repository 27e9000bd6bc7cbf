#pragma once

#include <QDialog>
#include <QStringList>

class QTableView;
class TDataSource;

// A small list that a code or name field opens on Enter, placed beside the field: a grid of a shared table
// component. Enter or a double click chooses the current row (the component stays on it) and accepts; Esc
// closes without choosing.
class TFrmChoiceList : public QDialog
{
    Q_OBJECT
public:
    // `columns`, when given, are the fields shown, in their order; otherwise the component's own columns.
    TFrmChoiceList(TDataSource* source, QWidget* field, QWidget* parent = nullptr,
                   const QStringList& columns = {});
    QTableView* grid() const { return m_grid; }

    // Shows the list beside `field`; true when a row was chosen.
    static bool choose(TDataSource* source, QWidget* field, const QStringList& columns = {});

    // Where a list as wide and high as `size` goes beside the screen framed by `frame`, at the height `top`,
    // within the screen's `area`: right of the screen, else left of it; where neither side has the room,
    // on the roomier side narrowed to it, as long as that leaves `MinWidth`; else over the screen's left
    // edge.
    static constexpr int MinWidth = 240;
    static constexpr int MaxWidth = 560;
    static QRect placeBeside(const QRect& frame, const QRect& area, QSize size, int top);

private:
    QTableView* m_grid;
};

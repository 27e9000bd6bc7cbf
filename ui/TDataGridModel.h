#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class QAbstractItemView;
class TDataSet;
class TDataSource;

// Shows any table component or query in a grid: the visible fields in order with their captions and
// display formats, read-only, one row per dataset row read on demand. Bound to a view, the grid's current
// row and the dataset's current row move together both ways. A disabled data source freezes the grid.
class TDataGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TDataGridModel(TDataSource* source, QObject* parent = nullptr);

    TDataSet* dataSet() const;
    int fieldIndexOfColumn(int column) const;          // the dataset field a column shows
    int columnOfField(const QString& fieldName) const; // -1 when hidden or absent

    // Keeps the view's current row and the dataset's current row in step. Whole-row selection.
    void bindView(QAbstractItemView* view);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Screens colour rows (member status, for instance): a function from dataset row to background.
    void setRowBrush(std::function<QVariant(int row)> brush)
    {
        m_rowBrush = std::move(brush);
        m_colourRow = -1;
    }
    // Or the text colour of a row, where the background stays the grid's own.
    void setRowForeground(std::function<QVariant(int row)> colour)
    {
        m_rowForeground = std::move(colour);
        m_colourRow = -1;
    }
    // A screen whose colour rule changed outside the rows (a new day) has the rows coloured again.
    void recolour();

private:
    // Whole: the view starts again (a dataset opened, closed or released). RowsOnly: other rows under the
    // same columns.
    enum class Reset { Whole, RowsOnly };
    void reset(Reset how = Reset::Whole);
    void syncViewToDataSet();

    TDataSource* m_source;
    QList<int> m_columns;
    int m_rows = 0;
    QPointer<QAbstractItemView> m_view;
    bool m_syncing = false;
    bool m_announcing = false; // rows coming or going after the dataset changed them
    std::function<QVariant(int)> m_rowBrush;
    std::function<QVariant(int)> m_rowForeground;
    // The colours of the row last asked for: a grid asks for them cell by cell.
    mutable int m_colourRow = -1;
    mutable QVariant m_background;
    mutable QVariant m_foreground;
};

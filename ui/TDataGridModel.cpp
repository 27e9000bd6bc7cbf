/*
 * A table model over a TDataSet reached through a TDataSource. It keeps its own list of visible
 * field indexes (m_columns) and its own row count (m_rows), and changes them only in reset and
 * fetchMore, between the matching begin and end notifications, so the view never sees a size the
 * model has not announced. Dataset signals drive reset and dataChanged. afterScroll and the view's
 * currentRowChanged carry the current row in the two directions, and m_syncing stops each
 * direction from echoing the other. Row colours come from functions the screen supplies and are
 * cached one row at a time.
 */
#include "TDataGridModel.h"

#include "DataSet.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

TDataGridModel::TDataGridModel(TDataSource* source, QObject* parent)
    : QAbstractTableModel(parent), m_source(source)
{
    TDataSet* ds = source->dataSet();
    // rowsReset keeps the columns and announces only the difference in rows; opening and closing
    // start the view over.
    connect(ds, &TDataSet::rowsReset, this, [this] { reset(Reset::RowsOnly); });
    connect(ds, &TDataSet::afterOpen, this, [this] { reset(); });
    connect(ds, &TDataSet::afterClose, this, [this] { reset(); });
    connect(ds, &TDataSet::rowChanged, this, [this](int pos) {
        // Any row change may change that row's colour, so the one-row colour cache is dropped
        // first.
        m_colourRow = -1;
        // The check against m_rows ignores changes to rows not yet fetched into the model.
        if (m_source->enabled() && pos >= 0 && pos < m_rows && !m_columns.isEmpty())
            Q_EMIT dataChanged(index(pos, 0), index(pos, int(m_columns.size()) - 1));
    });
    connect(ds, &TDataSet::stateChanged, this, [this] {
        m_colourRow = -1;
        TDataSet* d = dataSet();
        // The dataset's current row is repainted, since its state has just changed.
        if (m_source->enabled() && d->recNo() >= 0 && d->recNo() < m_rows && !m_columns.isEmpty())
            Q_EMIT dataChanged(index(d->recNo(), 0), index(d->recNo(), int(m_columns.size()) - 1));
    });
    connect(ds, &TDataSet::afterScroll, this, &TDataGridModel::syncViewToDataSet);
    connect(source, &TDataSource::enabledChanged, this, [this](bool on) {
        // Nothing is tracked while the source is disabled, so enabling it rebuilds the model and
        // puts the view back on the dataset's row.
        if (on) {
            reset();
            syncViewToDataSet();
        }
    });
    reset();
}

TDataSet* TDataGridModel::dataSet() const
{
    return m_source->dataSet();
}

void TDataGridModel::reset(Reset how)
{
    m_colourRow = -1;
    // A disabled source leaves the model's sizes untouched, so the grid stays frozen on what it
    // last showed.
    if (!m_source->enabled())
        return;
    TDataSet* ds = dataSet();
    QList<int> columns;
    // Hidden fields are left out. With fields 0 to 3 and field 1 hidden, m_columns is {0, 2, 3}
    // and column 1 shows field 2.
    for (int i = 0; i < ds->fieldCount(); ++i) {
        if (!ds->fieldDef(i).hidden)
            columns << i;
    }
    ds->showFields(columns);
    // Only the rows already fetched are counted; the rest arrive through fetchMore.
    const int rows = ds->active() ? ds->fetchedCount() : 0;
    // A first fill (m_columns empty) or a change in the visible fields needs a full reset.
    if (how == Reset::Whole || columns != m_columns || m_columns.isEmpty()) {
        beginResetModel();
        m_columns = columns;
        m_rows = rows;
        endResetModel();
        return;
    }
    // Other rows under the same columns (a detail grid on a change of member): the difference in rows
    // comes or goes and the rest is told changed. A reset would make the view measure its column
    // captions and set up its selection again.
    m_announcing = true;
    // With 10 rows shown and 4 fetched now, rows 4 to 9 are removed and rows 0 to 3 are then told
    // changed.
    if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    } else if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
    m_announcing = false;
    // Every remaining row may now hold another record, so all of them are announced as changed.
    if (m_rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
    // No modelReset was sent on this path, so the view's current row is set here.
    syncViewToDataSet();
}

void TDataGridModel::recolour()
{
    m_colourRow = -1;
    // Only the colour roles are named, so the view does not need to ask for the text again.
    if (m_rows > 0 && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1),
                           {Qt::BackgroundRole, Qt::ForegroundRole});
}

int TDataGridModel::fieldIndexOfColumn(int column) const
{
    // The default of value answers -1 for a column that is out of range.
    return m_columns.value(column, -1);
}

int TDataGridModel::columnOfField(const QString& fieldName) const
{
    const int field = dataSet()->fieldIndex(fieldName);
    // A hidden field is not in m_columns, so indexOf answers -1 for it as well.
    return field < 0 ? -1 : int(m_columns.indexOf(field));
}

// A painting grid asks for an index per cell: checked against the sizes held here, not through the
// virtual counts.
QModelIndex TDataGridModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= m_rows || column >= m_columns.size())
        return {};
    return createIndex(row, column);
}

int TDataGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TDataGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TDataGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns.size())
        return {};
    TDataSet* ds = dataSet();
    const int field = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return ds->displayValue(index.row(), field);
    case Qt::TextAlignmentRole:
        return ds->fieldDef(field).isNumeric() ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                               : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        // With no colour function set, no colour is answered and the grid keeps its own colours.
        if (!m_rowBrush && !m_rowForeground)
            return {};
        // The view asks for both colour roles for every cell. Caching one row means a row of 8
        // columns calls each function once instead of 8 times; the cache fields are mutable
        // because data is const.
        if (index.row() != m_colourRow) {
            m_colourRow = index.row();
            m_background = m_rowBrush ? m_rowBrush(m_colourRow) : QVariant();
            m_foreground = m_rowForeground ? m_rowForeground(m_colourRow) : QVariant();
        }
        return role == Qt::BackgroundRole ? m_background : m_foreground;
    default:
        return {};
    }
}

QVariant TDataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row captions count from 1: section 0 shows 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    const int field = fieldIndexOfColumn(section);
    return field < 0 ? QVariant() : QVariant(dataSet()->fieldDef(field).displayCaption());
}

Qt::ItemFlags TDataGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool TDataGridModel::canFetchMore(const QModelIndex& parent) const
{
    // Fetching stops when the dataset is inactive or has no more rows to give.
    return !parent.isValid() && dataSet()->active() && dataSet()->canFetchMore();
}

void TDataGridModel::fetchMore(const QModelIndex& parent)
{
    // While rows are being announced the dataset already holds the new ones: a fetch asked for from a
    // handler of that announcement must not announce them a second time.
    if (parent.isValid() || m_announcing)
        return;
    TDataSet* ds = dataSet();
    // The dataset decides how many rows one fetch brings. Only growth in fetchedCount is
    // announced, and nothing is announced when it did not grow.
    ds->fetchMore();
    const int n = ds->fetchedCount();
    if (n > m_rows) {
        beginInsertRows({}, m_rows, n - 1);
        m_rows = n;
        endInsertRows();
    }
}

void TDataGridModel::bindView(QAbstractItemView* view)
{
    m_view = view;
    view->setModel(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // A move of the view's current row moves the dataset, except while
                // syncViewToDataSet is moving the view itself, or while the grid is frozen.
                if (m_syncing || !current.isValid() || !m_source->enabled())
                    return;
                TDataSet* ds = dataSet();
                if (ds->recNo() != current.row()) {
                    // m_syncing stays set while the dataset moves, so the afterScroll that reaches
                    // syncViewToDataSet returns at once.
                    m_syncing = true;
                    ds->moveTo(current.row());
                    m_syncing = false;
                }
            });
    // A full reset loses the view's current row, so it is put back on the dataset's row.
    connect(this, &QAbstractItemModel::modelReset, this, &TDataGridModel::syncViewToDataSet);
    syncViewToDataSet();
}

void TDataGridModel::syncViewToDataSet()
{
    if (!m_view || m_syncing || !m_source->enabled())
        return;
    const int pos = dataSet()->recNo();
    QItemSelectionModel* sel = m_view->selectionModel();
    if (!sel)
        return;
    m_syncing = true;
    // The dataset's row may lie past the fetched rows, for example row 500 with 100 fetched. Rows
    // are fetched until it is in range or nothing more comes.
    while (pos >= m_rows && canFetchMore({}))
        fetchMore({});
    if (pos >= 0 && pos < m_rows) {
        // The current column is kept; when there is none (-1), column 0 is used.
        const QModelIndex idx = index(pos, std::max(0, sel->currentIndex().column()));
        // The same row is not set again.
        if (sel->currentIndex().row() != pos)
            sel->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        // When the dataset has no row within the fetched rows, the grid shows no selection.
        sel->clear();
    }
    m_syncing = false;
}

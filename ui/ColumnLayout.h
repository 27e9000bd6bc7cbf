#pragma once

#include <QHash>
#include <QString>

class QHeaderView;
class QTableView;
class TDataGridModel;

// A grid's column layout (order, widths, hidden columns, sort indicator) kept in a named section of
// Drivana.ini, so each screen's grid opens as the operator left it.
namespace ColumnLayout {

// Writes the header's state; false when Drivana.ini could not be written.
bool save(const QHeaderView* header, const QString& section, const QString& key = QStringLiteral("Columns"));
// Applies a saved state; call it once the header has its model. A missing or unreadable state, or one of
// more columns than the model now has, leaves the header as it is and returns false. A state of fewer
// columns (one added since) is applied: the new columns come in at their defaults.
bool restore(QHeaderView* header, const QString& section, const QString& key = QStringLiteral("Columns"));

// Widens every column narrower than its caption or than the given sample texts (by column), so that
// nothing is cut before the operator has arranged the grid. Call it before restore.
void fitCaptions(QHeaderView* header, const QHash<int, QString>& samples = {});

// The grid shows the model's named fields only, first and in that order (names absent are skipped).
void showOnly(QTableView* view, const TDataGridModel& model, const QStringList& fieldNames);

// Widens each of the given columns that is narrower than the texts of the rows in view (and its caption).
void widenToContents(QTableView* view, const QList<int>& columns);

// Narrows the widest shown columns, none below `minimum` (0: room for 16 digits), until all shown columns
// together take at most `width`: long texts (names, addresses, descriptions) lose their ends and short ones
// (codes, dates, telephone numbers, amounts) stay whole. Where that is not enough the grid scrolls.
void squeezeInto(QHeaderView* header, int width, int minimum = 0);

// Sizes the grid's window so that every column shows without scrolling: wider where the columns need it,
// never wider than the screen's room. Where the room is short the widest columns give way (squeezeInto).
// Call it once the columns have their widths; before or after the window is shown.
void fitWindow(QTableView* view);

} // namespace ColumnLayout

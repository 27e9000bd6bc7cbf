#pragma once

#include <QHash>
#include <QString>

class QHeaderView;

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

} // namespace ColumnLayout

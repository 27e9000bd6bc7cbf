#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class TDataSet;

// The captions and hidden columns that the reports give each table's columns. Grids of the same tables
// borrow them where their own definitions leave a column without a Korean caption.
struct CaptionSet
{
    QString name;                                // "member", "program", "registration", ...
    QStringList tables;                          // the tables the set is for
    QStringList hidden;                          // field names, matched without regard to case
    QList<std::pair<QString, QString>> captions; // field name, caption
};

namespace CaptionSets {

const QList<CaptionSet>& all();
// The set by its name or by one of its tables, case-insensitive; nullptr when there is none.
const CaptionSet* byName(const QString& name);
const CaptionSet* forTable(const QString& table);

enum class Mode {
    Replace,    // every named column takes the set's caption (a report's result)
    FillMissing // only columns without a caption take it (a grid on a table of the data module)
};
// Names a column absent from the data set are skipped. Hidden columns are hidden in both modes.
void apply(TDataSet& dataSet, const CaptionSet& set, Mode mode);

} // namespace CaptionSets

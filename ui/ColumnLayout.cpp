#include "ColumnLayout.h"

#include "IniFile.h"
#include "ProgramFolder.h"

#include <QHeaderView>

using namespace Qt::StringLiterals;

namespace {

int sectionsInModel(const QHeaderView* header)
{
    const QAbstractItemModel* model = header->model();
    if (!model)
        return 0;
    return header->orientation() == Qt::Horizontal ? model->columnCount(header->rootIndex())
                                                   : model->rowCount(header->rootIndex());
}

} // namespace

bool ColumnLayout::save(const QHeaderView* header, const QString& section, const QString& key)
{
    const QString state = QString::fromLatin1(header->saveState().toBase64());
    return TIniFile(ProgramFolder::drivanaIni()).writeString(section, key, state);
}

bool ColumnLayout::restore(QHeaderView* header, const QString& section, const QString& key)
{
    const QString text = TIniFile(ProgramFolder::drivanaIni()).readString(section, key).trimmed();
    if (text.isEmpty())
        return false;
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    // Qt accepts a state of more columns than the model has and then claims sections the model lacks.
    const QByteArray before = header->saveState();
    if (header->restoreState(*decoded) && header->count() == sectionsInModel(header))
        return true;
    header->restoreState(before);
    return false;
}

void ColumnLayout::fitCaptions(QHeaderView* header, const QHash<int, QString>& samples)
{
    const QAbstractItemModel* model = header->model();
    if (!model)
        return;
    // The header's margins and sort marker on either side of the caption, a cell's beside its text.
    constexpr int CaptionPadding = 24;
    constexpr int CellPadding = 12;
    for (int i = 0; i < header->count(); ++i) {
        const QString caption = model->headerData(i, header->orientation(), Qt::DisplayRole).toString();
        int width = header->fontMetrics().horizontalAdvance(caption) + CaptionPadding;
        if (const auto sample = samples.constFind(i); sample != samples.cend())
            width = std::max(width, header->fontMetrics().horizontalAdvance(*sample) + CellPadding);
        if (header->sectionSize(i) < width)
            header->resizeSection(i, width);
    }
}

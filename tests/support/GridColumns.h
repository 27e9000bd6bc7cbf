#pragma once

#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QTableView>

// The captions of a grid's shown columns that cut a text of theirs (a cell's or the caption), except those
// in `mayCut`; with `inView`, also those that end past the grid's right edge (the grid would have to be
// scrolled to read them). The grid must have been laid out (shown).
inline QStringList cutColumns(const QTableView* view, const QStringList& mayCut = {}, bool inView = false)
{
    const QAbstractItemModel* model = view->model();
    const QFontMetrics cellFont(view->font());
    const QFontMetrics captionFont(view->horizontalHeader()->font());
    // A cell's text is drawn inside a margin on either side; a caption's inside the header's.
    const int cellMargin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const int captionMargin = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view);
    QStringList cut;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString caption = model->headerData(c, Qt::Horizontal).toString();
        if (view->isColumnHidden(c) || mayCut.contains(caption))
            continue;
        const int width = view->columnWidth(c);
        bool whole = captionFont.horizontalAdvance(caption) + captionMargin <= width;
        for (int r = 0; whole && r < model->rowCount(); ++r)
            whole = cellFont.horizontalAdvance(model->index(r, c).data().toString()) + cellMargin <= width;
        if (inView && view->columnViewportPosition(c) + width > view->viewport()->width())
            whole = false;
        if (!whole)
            cut << caption;
    }
    return cut;
}

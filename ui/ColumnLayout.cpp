#include "ColumnLayout.h"

#include "DataSet.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "TDataGridModel.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTableView>

#include <algorithm>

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

// The shown columns' widths together.
int shownWidth(const QHeaderView* header)
{
    int total = 0;
    for (int i = 0; i < header->count(); ++i) {
        if (!header->isSectionHidden(i))
            total += header->sectionSize(i);
    }
    return total;
}

// What a window's frame and title take beside its contents, before a window manager has said.
constexpr int WindowFrame = 16;
// The header's margins and sort marker on either side of the caption, a cell's beside its text.
constexpr int CaptionPadding = 24;
constexpr int CellPadding = 12;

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
    for (int i = 0; i < header->count(); ++i) {
        const QString caption = model->headerData(i, header->orientation(), Qt::DisplayRole).toString();
        int width = header->fontMetrics().horizontalAdvance(caption) + CaptionPadding;
        if (const auto sample = samples.constFind(i); sample != samples.cend())
            width = std::max(width, header->fontMetrics().horizontalAdvance(*sample) + CellPadding);
        if (header->sectionSize(i) < width)
            header->resizeSection(i, width);
    }
}

void ColumnLayout::widenToContents(QTableView* view, const QList<int>& columns)
{
    QHeaderView* header = view->horizontalHeader();
    const QAbstractItemView* asView = view; // the table view's size hints are reached through its base
    for (const int c : columns) {
        if (c < 0 || c >= header->count())
            continue;
        const int wanted = std::max(asView->sizeHintForColumn(c), header->sectionSizeHint(c));
        if (header->sectionSize(c) < wanted)
            header->resizeSection(c, wanted);
    }
}

void ColumnLayout::squeezeInto(QHeaderView* header, int width, int minimum)
{
    if (minimum <= 0)
        minimum = 16 * header->fontMetrics().horizontalAdvance(u'0') + CellPadding;
    QList<int> shown;
    for (int i = 0; i < header->count(); ++i) {
        if (!header->isSectionHidden(i))
            shown << i;
    }
    const auto squeezed = [&](int cap) {
        int total = 0;
        for (const int i : shown)
            total += std::min(header->sectionSize(i), cap);
        return total;
    };
    int widest = 0;
    for (const int i : shown)
        widest = std::max(widest, header->sectionSize(i));
    if (squeezed(widest) <= width || widest <= minimum)
        return;
    // The widest cap that fits, found by halving; no column goes below the minimum even if nothing fits.
    int low = minimum;
    int high = widest;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (squeezed(mid) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    for (const int i : std::as_const(shown)) {
        if (header->sectionSize(i) > low)
            header->resizeSection(i, low);
    }
}

void ColumnLayout::fitWindow(QTableView* view)
{
    QWidget* window = view->window();
    // A window not shown yet has its children placed only when its layout is asked to.
    if (QLayout* layout = window->layout(); layout && !window->isVisible())
        layout->activate();
    const QHeaderView* rows = view->verticalHeader();
    // Beside its columns the grid takes its row header, its frame and the room of a vertical scroll bar.
    const int chrome = (rows->isHidden() ? 0 : std::max(rows->width(), rows->sizeHint().width())) +
                       2 * view->frameWidth() +
                       view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    const int besideGrid = window->width() - view->width();
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() - WindowFrame : window->width();
    const int wanted = shownWidth(view->horizontalHeader()) + chrome + besideGrid;
    const int width = std::min(std::max(window->width(), wanted), room);
    if (width != window->width())
        window->resize(width, window->height());
    // The window keeps the width its other parts need at least.
    squeezeInto(view->horizontalHeader(), window->width() - besideGrid - chrome);
}

void ColumnLayout::showOnly(QTableView* view, const TDataGridModel& model, const QStringList& fieldNames)
{
    for (int c = 0; c < model.columnCount(); ++c) {
        const QString name = model.dataSet()->fieldDef(model.fieldIndexOfColumn(c)).name;
        view->setColumnHidden(c, !fieldNames.contains(name, Qt::CaseInsensitive));
    }
    QHeaderView* header = view->horizontalHeader();
    int place = 0;
    for (const QString& name : fieldNames) {
        if (const int column = model.columnOfField(name); column >= 0)
            header->moveSection(header->visualIndex(column), place++);
    }
}

#include "TFrmChoiceList.h"

#include "ColumnLayout.h"
#include "DataSet.h"
#include "KeyNavigator.h"
#include "TDataGridModel.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int Gap = 4; // between the list and the screen beside it

} // namespace

TFrmChoiceList::TFrmChoiceList(TDataSource* source, QWidget* field, QWidget* parent,
                               const QStringList& columns)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(u"ChoiceList"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_grid = new QTableView;
    m_grid->setObjectName(u"grid"_s);
    layout->addWidget(m_grid);
    auto* model = new TDataGridModel(source, this);
    model->bindView(m_grid);
    if (!columns.isEmpty())
        ColumnLayout::showOnly(m_grid, *model, columns);
    m_grid->verticalHeader()->hide();
    m_grid->resizeColumnsToContents();

    connect(m_grid, &QTableView::doubleClicked, this, &QDialog::accept);
    KeyNavigator::installList(
        m_grid, {.add = {}, .edit = [this] { accept(); }, .remove = {}, .close = [this] { reject(); }});

    // Wide enough for its columns, within bounds; the room a grid takes beside them is its frame, the
    // margins and a vertical scroll bar.
    const int beside = 2 * m_grid->frameWidth() + 2 +
                       m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid);
    int width = beside;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (!m_grid->isColumnHidden(c))
            width += m_grid->columnWidth(c);
    }
    resize(std::clamp(width, MinWidth, MaxWidth), 220);
    // Beside the field's screen at the field's height, so the values being chosen for stay in view.
    if (field) {
        const QRect screenFrame = field->window()->frameGeometry();
        const int top = field->mapToGlobal(QPoint(0, 0)).y();
        if (const QScreen* screen = field->screen())
            setGeometry(placeBeside(screenFrame, screen->availableGeometry(), size(), top));
        else
            move(screenFrame.right() + Gap, top);
    }
    // A list narrower than its columns cuts the longest texts (the names), not the short ones such as a
    // price; the last column takes what is left over.
    ColumnLayout::squeezeInto(m_grid->horizontalHeader(), this->width() - beside);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setFocus();
}

QRect TFrmChoiceList::placeBeside(const QRect& frame, const QRect& area, QSize size, int top)
{
    const int rightRoom = area.right() - frame.right() - Gap;
    const int leftRoom = frame.left() - Gap - area.left();
    QRect r(QPoint(frame.right() + Gap, top), size);
    if (size.width() > rightRoom) {
        if (size.width() <= leftRoom) {
            r.moveLeft(frame.left() - Gap - size.width());
        } else if (std::max(rightRoom, leftRoom) >= MinWidth) {
            r.setWidth(std::max(rightRoom, leftRoom));
            r.moveLeft(rightRoom >= leftRoom ? frame.right() + Gap : area.left());
        } else {
            r.moveLeft(std::max(area.left(), frame.left() - Gap - size.width()));
        }
    }
    r.moveTop(std::clamp(top, area.top(), std::max(area.top(), area.bottom() - size.height())));
    return r;
}

bool TFrmChoiceList::choose(TDataSource* source, QWidget* field, const QStringList& columns)
{
    TFrmChoiceList list(source, field, field ? field->window() : nullptr, columns);
    const bool chosen = list.exec() == QDialog::Accepted;
    // Back to the field's screen, where the focus moves on after a choice or stays after Esc.
    if (field) {
        field->activateWindow();
        field->setFocus(Qt::OtherFocusReason);
    }
    return chosen;
}

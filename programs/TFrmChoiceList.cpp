#include "TFrmChoiceList.h"

#include "DataSet.h"
#include "KeyNavigator.h"
#include "TDataGridModel.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmChoiceList::TFrmChoiceList(TDataSource* source, QWidget* field, QWidget* parent)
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
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->resizeColumnsToContents();

    connect(m_grid, &QTableView::doubleClicked, this, &QDialog::accept);
    KeyNavigator::installList(
        m_grid, {.add = {}, .edit = [this] { accept(); }, .remove = {}, .close = [this] { reject(); }});

    // Wide enough for its columns.
    int width = m_grid->verticalHeader()->width() + 24;
    for (int c = 0; c < model->columnCount(); ++c)
        width += m_grid->columnWidth(c);
    resize(std::clamp(width, 240, 560), 220);
    // Beside the field's screen at the field's height, so the values being chosen for stay in view.
    if (field) {
        const QRect screenFrame = field->window()->frameGeometry();
        QPoint at(screenFrame.right() + 4, field->mapToGlobal(QPoint(0, 0)).y());
        if (const QScreen* screen = field->screen()) {
            const QRect area = screen->availableGeometry();
            if (at.x() + this->width() > area.right())
                at.setX(std::max(area.left(), screenFrame.left() - this->width() - 4));
            at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
        }
        move(at);
    }
    m_grid->setFocus();
}

bool TFrmChoiceList::choose(TDataSource* source, QWidget* field)
{
    TFrmChoiceList list(source, field, field ? field->window() : nullptr);
    const bool chosen = list.exec() == QDialog::Accepted;
    // Back to the field's screen, where the focus moves on after a choice or stays after Esc.
    if (field) {
        field->activateWindow();
        field->setFocus(Qt::OtherFocusReason);
    }
    return chosen;
}

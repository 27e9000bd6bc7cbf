/*
 * Lists the given rows in a grid and lets the operator accept one. The grid's model reads the
 * caller's data set, so accepting stores nothing, and the caller reads whichever row the data
 * set's cursor is on.
 */
#include "TFrmPostFind.h"

#include "DataSet.h"
#include "KeyNavigator.h"
#include "TDataGridModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmPostFind::TFrmPostFind(TDataSet* rows, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"우편번호 찾기(선택 후 엔터를 누르세요)"_s);
    resize(720, 360);
    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableView;
    m_grid->setObjectName(u"grid"_s);
    layout->addWidget(m_grid);
    auto* model = new TDataGridModel(new TDataSource(rows, this), this);
    model->bindView(m_grid);
    // The last column takes the remaining width.
    m_grid->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QHBoxLayout;
    auto* btnSelect = new QPushButton(u"선택"_s);
    auto* btnCancel = new QPushButton(u"취소"_s);
    // With no default button, Enter is left to the grid's KeyNavigator handling.
    for (QPushButton* b : {btnSelect, btnCancel})
        b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnSelect, &QPushButton::clicked, this, &TFrmPostFind::btnSelectClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableView::doubleClicked, this, &TFrmPostFind::btnSelectClick);
    KeyNavigator::installList(
        m_grid,
        {.add = {}, .edit = [this] { btnSelectClick(); }, .remove = {}, .close = [this] { reject(); }});
    m_grid->setFocus();
}

void TFrmPostFind::btnSelectClick()
{
    // Choosing only closes with Accepted; the choice is the data set's current row.
    accept();
}

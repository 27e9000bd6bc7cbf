/*
 * Shows the trainer table in a grid with new, edit, delete and close buttons, each also reachable
 * by key through KeyNavigator. New and edit open TFrmDamdangInput modally through openInput, and
 * the columns are refitted after it closes. Every action works on the data module's DbDamdang
 * through the global Dm, so the grid shows whatever the input screen posted.
 */
#include "TFrmDamdang.h"

#include "ColumnLayout.h"
#include "Dm.h"
#include "KeyNavigator.h"
#include "ListCommands.h"
#include "TDataGridModel.h"
#include "TFrmDamdangInput.h"
#include "Trainers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmDamdang::TFrmDamdang(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"트레이너"_s);
    auto* layout = new QVBoxLayout(this);
    DBGrid = new QTableView;
    DBGrid->setObjectName(u"DBGrid"_s);
    // The grid follows the shared DsDamdang source, so it shows the table's current row and its
    // changes.
    auto* model = new TDataGridModel(Dm->DsDamdang, this);
    model->bindView(DBGrid);
    DBGrid->verticalHeader()->hide();
    DBGrid->horizontalHeader()->setMinimumSectionSize(64);
    layout->addWidget(DBGrid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ListCommands::addButtons(
        buttons, this,
        {{u"btnNew"_s, u"신규"_s, u"담당자를 신규로 등록합니다.\r\n단축키 : INSERT"_s,
          [this] { btnNewClick(); }},
         {u"btnEdit"_s, u"수정"_s, u"선택한 담당자 정보를 수정합니다.\r\n단축키 :Enter"_s,
          [this] { btnEditClick(); }},
         {u"btnDelete"_s, u"삭제"_s, u"선택된 담당자를  삭제합니다.\r\n단축키 : DELETE "_s,
          [this] { btnDeleteClick(); }},
         {u"btnClose"_s, u"닫기"_s, u"화면을 닫습니다.\r\n단축키:ESC"_s, [this] { btnCloseClick(); }}});
    layout->addLayout(buttons);

    KeyNavigator::installList(DBGrid, {.add = [this] { btnNewClick(); },
                                       .edit = [this] { btnEditClick(); },
                                       .remove = [this] { btnDeleteClick(); },
                                       .close = [this] { btnCloseClick(); }});
    resize(900, 460);
    fitColumns();
    DBGrid->setFocus();
}

void TFrmDamdang::fitColumns()
{
    DBGrid->resizeColumnsToContents();
    ColumnLayout::fitWindow(DBGrid);
}

void TFrmDamdang::btnNewClick()
{
    // The append and the opening of the input screen are handed to ListCommands::add as two
    // separate steps.
    ListCommands::add([] { return Trainers::appendNew(*Dm); }, [this] { openInput(); });
}

void TFrmDamdang::btnEditClick()
{
    // Acts on the current row of DbDamdang.
    ListCommands::edit(*Dm->DbDamdang, [this] { openInput(); });
}

void TFrmDamdang::openInput()
{
    TFrmDamdangInput input(this);
    input.exec();
    fitColumns(); // a longer name or address than before shows whole
    // Focus goes back to the grid so the list keys keep working after the modal input closes.
    DBGrid->setFocus();
}

void TFrmDamdang::btnDeleteClick()
{
    // The question and the removal happen inside Trainers::deleteAsked; focus returns to the grid
    // afterwards.
    ListCommands::run([] { Trainers::deleteAsked(*Dm); });
    DBGrid->setFocus();
}

void TFrmDamdang::btnCloseClick()
{
    close();
}

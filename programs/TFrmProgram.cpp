/*
 * Lists the program catalogue from Dm->DsProgram, showing only the catalogue's listed fields, with
 * buttons and list keys wired to the same four handlers. Add and edit go through ListCommands on
 * the current DbProgram row and then open TFrmProgramInPut modally on that row. Delete goes
 * through ListCommands::run, and both delete and opening the input screen return focus to the grid
 * afterwards.
 */
#include "TFrmProgram.h"

#include "ColumnLayout.h"
#include "Dm.h"
#include "KeyNavigator.h"
#include "ListCommands.h"
#include "ProgramCatalog.h"
#include "TDataGridModel.h"
#include "TFrmProgramInPut.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmProgram::TFrmProgram(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"프로그램  구성"_s);
    auto* layout = new QVBoxLayout(this);
    DBGrid = new QTableView;
    DBGrid->setObjectName(u"DBGrid"_s);
    // The model is owned by the dialog and reads Dm->DsProgram, so it shows the same rows the
    // commands move through.
    auto* model = new TDataGridModel(Dm->DsProgram, this);
    model->bindView(DBGrid);
    DBGrid->verticalHeader()->hide();
    ColumnLayout::showOnly(DBGrid, *model, ProgramCatalog::listedFields());
    DBGrid->horizontalHeader()->setStretchLastSection(true);
    // The program name column is widened by looking it up through the model, so its position does
    // not need to be known here.
    DBGrid->setColumnWidth(model->columnOfField(u"ProgramName"_s), 200);
    layout->addWidget(DBGrid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ListCommands::addButtons(
        buttons, this,
        {{u"btnAdd"_s, u"추가"_s, u"프로그램을 추가로 등록합니다.\r\n단축키 : INSERT"_s,
          [this] { btnAddClick(); }},
         {u"btnEdit"_s, u"수정"_s, u"선택한  프로그램  내용를 수정합니다.\r\n단축키 :Enter"_s,
          [this] { btnEditClick(); }},
         {u"btnDelete"_s, u"삭제"_s, u"선택된  프로그램을  삭제합니다.\r\n단축키 : DELETE "_s,
          [this] { btnDeleteClick(); }},
         {u"btnClose"_s, u"닫기"_s, u"화면을 닫습니다.\r\n단축키:ESC"_s, [this] { btnCloseClick(); }}});
    layout->addLayout(buttons);

    // Keys on the grid call the same handlers as the buttons, so Insert, Enter, Delete and Esc act
    // exactly like add, edit, delete and close.
    KeyNavigator::installList(DBGrid, {.add = [this] { btnAddClick(); },
                                       .edit = [this] { btnEditClick(); },
                                       .remove = [this] { btnDeleteClick(); },
                                       .close = [this] { btnCloseClick(); }});
    resize(760, 460);
    DBGrid->setFocus();
}

void TFrmProgram::btnAddClick()
{
    ListCommands::add([] { return ProgramCatalog::appendProgram(*Dm); }, [this] { openInput(); });
}

void TFrmProgram::btnEditClick()
{
    ListCommands::edit(*Dm->DbProgram, [this] { openInput(); });
}

void TFrmProgram::openInput()
{
    // The input screen reads the current row in its constructor, so the row has to be in insert or
    // edit state before this point.
    TFrmProgramInPut input(this);
    input.exec();
    DBGrid->setFocus();
}

void TFrmProgram::btnDeleteClick()
{
    ListCommands::run([] { ProgramCatalog::deleteProgram(*Dm); });
    DBGrid->setFocus();
}

void TFrmProgram::btnCloseClick()
{
    close();
}

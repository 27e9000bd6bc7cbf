#include "TFrmProgram.h"

#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "KeyNavigator.h"
#include "ProgramCatalog.h"
#include "TDataGridModel.h"
#include "TFrmProgramInPut.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmProgram::TFrmProgram(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"프로그램  구성"_s);
    auto* layout = new QVBoxLayout(this);
    DBGrid = new QTableView;
    DBGrid->setObjectName(u"DBGrid"_s);
    auto* model = new TDataGridModel(Dm->DsProgram, this);
    model->bindView(DBGrid);
    DBGrid->verticalHeader()->hide();
    // The list shows what a program is, in this order; its codes stay in the row.
    const QStringList shown = {u"ProgramName"_s, u"Pay"_s,  u"Daesang"_s,
                               u"Gubun"_s,       u"Week"_s, u"ProgramTime"_s};
    QHeaderView* header = DBGrid->horizontalHeader();
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString name = Dm->DbProgram->fieldDef(model->fieldIndexOfColumn(c)).name;
        DBGrid->setColumnHidden(c, !shown.contains(name, Qt::CaseInsensitive));
    }
    for (int i = 0; i < shown.size(); ++i) {
        const int column = model->columnOfField(shown[i]);
        if (column >= 0)
            header->moveSection(header->visualIndex(column), i);
    }
    header->setStretchLastSection(true);
    DBGrid->setColumnWidth(model->columnOfField(u"ProgramName"_s), 200);
    layout->addWidget(DBGrid);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& name, const QString& caption, const QString& hint,
                            void (TFrmProgram::*handler)()) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
    };
    buttons->addStretch();
    button(u"btnAdd"_s, u"추가"_s, u"프로그램을 추가로 등록합니다.\r\n단축키 : INSERT"_s,
           &TFrmProgram::btnAddClick);
    button(u"btnEdit"_s, u"수정"_s, u"선택한  프로그램  내용를 수정합니다.\r\n단축키 :Enter"_s,
           &TFrmProgram::btnEditClick);
    button(u"btnDelete"_s, u"삭제"_s, u"선택된  프로그램을  삭제합니다.\r\n단축키 : DELETE "_s,
           &TFrmProgram::btnDeleteClick);
    button(u"btnClose"_s, u"닫기"_s, u"화면을 닫습니다.\r\n단축키:ESC"_s, &TFrmProgram::btnCloseClick);
    layout->addLayout(buttons);

    KeyNavigator::installList(DBGrid, {.add = [this] { btnAddClick(); },
                                       .edit = [this] { btnEditClick(); },
                                       .remove = [this] { btnDeleteClick(); },
                                       .close = [this] { btnCloseClick(); }});
    resize(760, 460);
    DBGrid->setFocus();
}

void TFrmProgram::btnAddClick()
{
    try {
        if (!ProgramCatalog::appendProgram(*Dm))
            return;
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    TFrmProgramInPut input(this);
    input.exec();
    DBGrid->setFocus();
}

void TFrmProgram::btnEditClick()
{
    if (Dm->DbProgram->isEmpty())
        return;
    try {
        Dm->DbProgram->edit();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    TFrmProgramInPut input(this);
    input.exec();
    DBGrid->setFocus();
}

void TFrmProgram::btnDeleteClick()
{
    try {
        ProgramCatalog::deleteProgram(*Dm);
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
    }
    DBGrid->setFocus();
}

void TFrmProgram::btnCloseClick()
{
    close();
}

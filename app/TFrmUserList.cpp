/*
 * Shows Dm->DsUserList in a read-only grid and drives adding, editing and deleting operators
 * through Operators. beginAdd or beginEdit prepares the current row and decides whether to go on;
 * TFrmUserInput then edits that row modally, and removeCurrent deletes it. The toolbar actions and
 * the grid's keys reach the same four handlers, and any EngineError from Operators is shown as a
 * message rather than passed on.
 */
#include "TFrmUserList.h"

#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "KeyNavigator.h"
#include "Operators.h"
#include "TDataGridModel.h"
#include "TFrmUserInput.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmUserList::TFrmUserList(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FrmUserList"_s);
    setWindowTitle(u"관리자"_s);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Adds a text-only toolbar action with its object name, a hint used as both tooltip and status
    // tip, and its handler.
    const auto action = [this, bar](const QString& name, const QString& text, const QString& hint,
                                    void (TFrmUserList::*handler)()) {
        QAction* a = bar->addAction(text);
        a->setObjectName(name);
        a->setToolTip(hint);
        a->setStatusTip(hint);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    btnAdd = action(u"btnAdd"_s, u"추가"_s, u"사용자를 추가 합니다.\r\n단축키 : INSERT"_s,
                    &TFrmUserList::btnAddClick);
    btnEdit = action(u"btnEdit"_s, u"수정"_s, u"등록된 사용자 정보를 수정합니다.\r\n단축키 : Enter"_s,
                     &TFrmUserList::btnEditClick);
    btnDelete = action(u"btnDelete"_s, u"삭제"_s, u"등록된 사용자를 삭제합니다.\r\n단축키 : DELETE "_s,
                       &TFrmUserList::btnDeleteClick);
    btnClose = action(u"btnClose"_s, u"닫기"_s, u"프로그램을 종료합니다.\r\n단축키:ESC"_s,
                      &TFrmUserList::btnCloseClick);

    DBGrid = new QTableView(this);
    DBGrid->setObjectName(u"DBGrid"_s);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->horizontalHeader()->setStretchLastSection(true);
    m_model = new TDataGridModel(Dm->DsUserList, this);
    m_model->bindView(DBGrid);
    // The grid's key callbacks are passed in the same order as the toolbar: add, edit, delete,
    // close.
    KeyNavigator::installList(DBGrid, {[this] { btnAddClick(); }, [this] { btnEditClick(); },
                                       [this] { btnDeleteClick(); }, [this] { btnCloseClick(); }});

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(DBGrid);
    resize(360, 300);
    DBGrid->setFocus();
}

void TFrmUserList::btnAddClick()
{
    try {
        // If beginAdd returns false, no input screen opens.
        if (!Operators::beginAdd(*Dm))
            return;
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    // A new row gets a default-constructed EditAccess; an edit gets the EditAccess that beginEdit
    // filled in.
    TFrmUserInput input(Operators::EditAccess{}, this);
    input.exec();
}

void TFrmUserList::btnEditClick()
{
    Operators::EditAccess access;
    try {
        // If beginEdit returns false, or throws, no input screen opens, and access is used only
        // after it succeeds.
        if (!Operators::beginEdit(*Dm, &access))
            return;
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    TFrmUserInput input(access, this);
    input.exec();
}

void TFrmUserList::btnDeleteClick()
{
    try {
        Operators::removeCurrent(*Dm);
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
    }
}

void TFrmUserList::btnCloseClick()
{
    close();
}

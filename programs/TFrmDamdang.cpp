#include "TFrmDamdang.h"

#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "KeyNavigator.h"
#include "TDataGridModel.h"
#include "TFrmDamdangInput.h"
#include "Trainers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmDamdang::TFrmDamdang(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"트레이너"_s);
    auto* layout = new QVBoxLayout(this);
    DBGrid = new QTableView;
    DBGrid->setObjectName(u"DBGrid"_s);
    auto* model = new TDataGridModel(Dm->DsDamdang, this);
    model->bindView(DBGrid);
    DBGrid->verticalHeader()->hide();
    DBGrid->horizontalHeader()->setMinimumSectionSize(64);
    DBGrid->resizeColumnsToContents();
    layout->addWidget(DBGrid);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& name, const QString& caption, const QString& hint,
                            void (TFrmDamdang::*handler)()) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
    };
    buttons->addStretch();
    button(u"btnNew"_s, u"신규"_s, u"담당자를 신규로 등록합니다.\r\n단축키 : INSERT"_s,
           &TFrmDamdang::btnNewClick);
    button(u"btnEdit"_s, u"수정"_s, u"선택한 담당자 정보를 수정합니다.\r\n단축키 :Enter"_s,
           &TFrmDamdang::btnEditClick);
    button(u"btnDelete"_s, u"삭제"_s, u"선택된 담당자를  삭제합니다.\r\n단축키 : DELETE "_s,
           &TFrmDamdang::btnDeleteClick);
    button(u"btnClose"_s, u"닫기"_s, u"화면을 닫습니다.\r\n단축키:ESC"_s, &TFrmDamdang::btnCloseClick);
    layout->addLayout(buttons);

    KeyNavigator::installList(DBGrid, {.add = [this] { btnNewClick(); },
                                       .edit = [this] { btnEditClick(); },
                                       .remove = [this] { btnDeleteClick(); },
                                       .close = [this] { btnCloseClick(); }});
    resize(900, 460);
    DBGrid->setFocus();
}

void TFrmDamdang::btnNewClick()
{
    try {
        if (!Trainers::appendNew(*Dm))
            return;
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    TFrmDamdangInput input(this);
    input.exec();
    DBGrid->setFocus();
}

void TFrmDamdang::btnEditClick()
{
    if (Dm->DbDamdang->isEmpty())
        return;
    try {
        Dm->DbDamdang->edit();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    TFrmDamdangInput input(this);
    input.exec();
    DBGrid->setFocus();
}

void TFrmDamdang::btnDeleteClick()
{
    try {
        Trainers::deleteAsked(*Dm);
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
    }
    DBGrid->setFocus();
}

void TFrmDamdang::btnCloseClick()
{
    close();
}

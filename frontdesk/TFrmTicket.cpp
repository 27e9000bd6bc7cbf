#include "TFrmTicket.h"

#include "Dialogs.h"
#include "Dm.h"
#include "KeyNavigator.h"
#include "ListCommands.h"
#include "SaleCatalogue.h"
#include "TDataGridModel.h"
#include "TFrmTicketInput.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmTicket::TFrmTicket(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"입장권 등록"_s);
    resize(520, 420);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    ListCommands::addButtons(buttons, this,
                             {{{}, u"추가"_s, {}, [this] { btnAddClick(); }},
                              {{}, u"수정"_s, {}, [this] { btnEditClick(); }},
                              {{}, u"삭제"_s, {}, [this] { btnDeleteClick(); }},
                              {{}, u"닫기"_s, {}, [this] { reject(); }}});
    buttons->addStretch();
    layout->addLayout(buttons);

    m_grid = new QTableView;
    m_grid->setObjectName(u"grid"_s);
    layout->addWidget(m_grid, 1);
    auto* model = new TDataGridModel(Dm->DsTicket, this);
    model->bindView(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    KeyNavigator::installList(m_grid, {.add = [this] { btnAddClick(); },
                                       .edit = [this] { btnEditClick(); },
                                       .remove = [this] { btnDeleteClick(); },
                                       .close = [this] { reject(); }});
    m_grid->setFocus();
}

void TFrmTicket::btnAddClick()
{
    ListCommands::add([] { return SaleCatalogue::appendNew(*Dm->DbTicket, u"ProgramCode"_s); },
                      [this] { openInput(); });
}

void TFrmTicket::btnEditClick()
{
    ListCommands::edit(*Dm->DbTicket, [this] { openInput(); });
}

void TFrmTicket::openInput()
{
    TFrmTicketInput input(this);
    input.exec();
}

void TFrmTicket::btnDeleteClick()
{
    if (Dm->DbTicket->isEmpty())
        return;
    if (!Dialogs::confirm(Dialogs::Kind::Question, u"입장권을 삭제히시겠습니까?"_s))
        return;
    ListCommands::run([] { Dm->DbTicket->remove(); });
}

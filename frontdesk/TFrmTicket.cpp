#include "TFrmTicket.h"

#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "KeyNavigator.h"
#include "SaleCatalogue.h"
#include "TDataGridModel.h"
#include "TFrmTicketInput.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmTicket::TFrmTicket(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"입장권 등록"_s);
    resize(520, 420);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    const QList<std::pair<QString, void (TFrmTicket::*)()>> commands{{u"추가"_s, &TFrmTicket::btnAddClick},
                                                                     {u"수정"_s, &TFrmTicket::btnEditClick},
                                                                     {u"삭제"_s, &TFrmTicket::btnDeleteClick},
                                                                     {u"닫기"_s, nullptr}};
    for (const auto& [caption, handler] : commands) {
        auto* b = new QPushButton(caption);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
        if (handler)
            connect(b, &QPushButton::clicked, this, handler);
        else
            connect(b, &QPushButton::clicked, this, &QDialog::reject);
    }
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
    try {
        if (!SaleCatalogue::appendNew(*Dm->DbTicket, u"ProgramCode"_s))
            return;
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    TFrmTicketInput input(this);
    input.exec();
}

void TFrmTicket::btnEditClick()
{
    if (Dm->DbTicket->isEmpty())
        return;
    try {
        Dm->DbTicket->edit();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    TFrmTicketInput input(this);
    input.exec();
}

void TFrmTicket::btnDeleteClick()
{
    if (Dm->DbTicket->isEmpty())
        return;
    if (!Dialogs::confirm(Dialogs::Kind::Question, u"입장권을 삭제히시겠습니까?"_s))
        return;
    try {
        Dm->DbTicket->remove();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
    }
}

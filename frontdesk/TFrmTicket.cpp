/*
 * Lists the ticket kinds from Dm->DsTicket and edits them in DbTicket. It works like the goods
 * list, with the same add, edit and delete flow. Its rows are coded on ProgramCode, it opens
 * TFrmTicketInput, and it has no search button and no Space key.
 */
#include "TFrmTicket.h"

#include "Dialogs.h"
#include "Dm.h"
#include "ListCommands.h"
#include "SaleCatalogue.h"
#include "TFrmTicketInput.h"

using namespace Qt::StringLiterals;

TFrmTicket::TFrmTicket(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"입장권 등록"_s);
    resize(520, 420);
    m_grid = ListCommands::catalogueFace(this, Dm->DsTicket,
                                         {{{}, u"추가"_s, {}, [this] { btnAddClick(); }},
                                          {{}, u"수정"_s, {}, [this] { btnEditClick(); }},
                                          {{}, u"삭제"_s, {}, [this] { btnDeleteClick(); }},
                                          {{}, u"닫기"_s, {}, [this] { reject(); }}},
                                         {.add = [this] { btnAddClick(); },
                                          .edit = [this] { btnEditClick(); },
                                          .remove = [this] { btnDeleteClick(); },
                                          .close = [this] { reject(); }});
}

void TFrmTicket::btnAddClick()
{
    // The new row is coded on ProgramCode and then opened on the input screen.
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
    // On an empty table nothing is asked and nothing is removed.
    if (Dm->DbTicket->isEmpty())
        return;
    if (!Dialogs::confirmDeletion(u"입장권을 삭제히시겠습니까?"_s))
        return;
    ListCommands::run([] { Dm->DbTicket->remove(); });
}

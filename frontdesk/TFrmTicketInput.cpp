/*
 * The ticket kind input screen: the shared TFrmCatalogueInput over DbTicket, with ProgramCode and
 * ProgramName and their captions.
 */
#include "TFrmTicketInput.h"

#include "Dm.h"

using namespace Qt::StringLiterals;

TFrmTicketInput::TFrmTicketInput(QWidget* parent)
    : TFrmCatalogueInput(*Dm->DbTicket,
                         {u"입장권 [추가/수정]"_s, u"ProgramCode"_s, u"코드"_s, u"ProgramName"_s,
                          u"프로그램명"_s, u"금액"_s},
                         parent)
{
}

/*
 * Appends trainer rows under the next computed code and removes them after confirmation.
 */
#include "Trainers.h"

#include "CatalogCode.h"
#include "Dialogs.h"
#include "Dm.h"

using namespace Qt::StringLiterals;

bool Trainers::appendNew(TDm& dm)
{
    TTable* trainers = dm.DbDamdang;
    // The code comes from the table's highest DamdangNo; on failure the error is shown and nothing
    // is appended.
    const CatalogCode::Next next = CatalogCode::next(*trainers, u"DamdangNo"_s, CatalogCode::Last::Highest);
    if (!next.ok()) {
        Dialogs::message(next.error);
        return false;
    }
    trainers->append();
    trainers->field(u"DamdangNo"_s).setAsString(next.code);
    return true;
}

bool Trainers::deleteAsked(TDm& dm)
{
    if (!Dialogs::confirmDeletion(u"선택된 트레이너를 삭제하시겠습니까?"_s))
        return false;
    // Removes the current row once the deletion is confirmed.
    dm.DbDamdang->remove();
    return true;
}

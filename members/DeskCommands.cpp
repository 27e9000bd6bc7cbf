/*
 * Small desk commands that act directly on the shared member table and need no screen of their
 * own.
 */
#include "DeskCommands.h"

#include "Dm.h"

using namespace Qt::StringLiterals;

bool DeskCommands::toggleCloth(TDm& dm)
{
    TTable* members = dm.DbGomast;
    if (members->isEmpty())
        return false;
    const QString cloth = members->field(u"Cloth"_s).asString();
    // A member exists, so any other non-empty value still answers true, though nothing is written.
    if (cloth != u"대여"_s && !cloth.isEmpty())
        return true;
    members->edit();
    try {
        members->field(u"Cloth"_s).setAsString(cloth.isEmpty() ? u"대여"_s : QString());
        members->post();
    } catch (...) {
        members->cancel();
        throw;
    }
    return true;
}

void DeskCommands::sortByName(TDm& dm)
{
    dm.DbGomast->setIndexName(u"IName"_s);
}

bool DeskCommands::findSameName(TDm& dm, const QString& name)
{
    sortByName(dm);
    return dm.DbGomast->findKey({name});
}

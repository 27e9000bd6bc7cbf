/*
 * Numbers new rows of the small sale catalogues: nextCode takes the highest code plus one from
 * CatalogCode, and appendNew appends a row with that code and price 0, or shows the conversion
 * error.
 */
#include "SaleCatalogue.h"

#include "Dialogs.h"
#include "Table.h"

using namespace Qt::StringLiterals;

CatalogCode::Next SaleCatalogue::nextCode(TTable& table, const QString& codeField)
{
    return CatalogCode::next(table, codeField, CatalogCode::Last::Highest);
}

bool SaleCatalogue::appendNew(TTable& table, const QString& codeField)
{
    const CatalogCode::Next next = nextCode(table, codeField);
    if (!next.ok()) {
        Dialogs::message(next.error);
        return false;
    }
    table.append();
    table.field(codeField).setAsString(next.code);
    table.field(u"Pay"_s).setAsFloat(0);
    return true;
}

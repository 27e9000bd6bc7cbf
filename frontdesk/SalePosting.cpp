/*
 * Helpers the member's sale and payment code shares: amount parses a typed figure, appendForMember
 * starts a row from the current member, and addTo adjusts a numeric field in place.
 */
#include "SalePosting.h"

#include "DisplayFormat.h"
#include "Helpers.h"

using namespace Qt::StringLiterals;

double SalePosting::amount(const QString& text, QString* error)
{
    bool ok = true;
    const double value = ParseAmount(text, &ok);
    // An error already set is kept, so a caller parsing several fields in turn reports the first
    // that failed.
    if (!ok && error && error->isEmpty())
        *error = FloatConversionErrorText(text);
    return value;
}

bool SalePosting::appendForMember(TDm& dm, TTable& rows)
{
    TTable& members = *dm.DbGomast;
    // A negative record number also counts as no current member, and nothing is appended.
    if (members.isEmpty() || members.recNo() < 0)
        return false;
    const QString gono = members.field(u"Gono"_s).asString();
    const QString name = members.field(u"Name"_s).asString();
    rows.append();
    rows.field(u"Gono"_s).setAsString(gono);
    rows.field(u"Name"_s).setAsString(name);
    return true;
}

void SalePosting::addTo(TTable& table, const QString& field, double delta)
{
    table.field(field).setAsFloat(table.field(field).asFloat() + delta);
}

#include "SalePosting.h"

#include "DisplayFormat.h"
#include "Helpers.h"

double SalePosting::amount(const QString& text, QString* error)
{
    bool ok = true;
    const double value = ParseAmount(text, &ok);
    if (!ok && error && error->isEmpty())
        *error = FloatConversionErrorText(text);
    return value;
}

void SalePosting::addTo(TTable& table, const QString& field, double delta)
{
    table.field(field).setAsFloat(table.field(field).asFloat() + delta);
}

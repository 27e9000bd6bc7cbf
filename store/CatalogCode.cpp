/*
 * Finds the next four-digit catalogue code from either the highest code or the row entered last.
 * When that code is not a number, it returns a conversion error instead.
 */
#include "CatalogCode.h"

#include "Database.h"
#include "Helpers.h"
#include "Table.h"

using namespace Qt::StringLiterals;

QString CatalogCode::format(int number)
{
    // Width 4 is a minimum with zero fill: 7 gives "0007", and 10000 gives five digits.
    return u"%1"_s.arg(number, 4, 10, QChar(u'0'));
}

CatalogCode::Next CatalogCode::next(TTable& table, const QString& codeField, Last last)
{
    Next out;
    QVariant code;
    if (last == Last::Highest) {
        table.setIndexFieldNames(codeField);
        if (table.isEmpty()) {
            out.code = format(1);
            return out;
        }
        table.last();
        code = table.field(codeField).value();
    } else {
        // Entry order is the row number; the component keeps whatever order its grid shows.
        const TableDef& def = table.tableDef();
        const SqlDialect& d = table.database().dialect();
        // Without a declared row-number field, the dialect's row-id column gives entry order.
        const QString rowNumber = def.rowNumberField().isEmpty() ? d.rowIdColumn() : def.rowNumberField();
        if (table.isEmpty()) {
            out.code = format(1);
            return out;
        }
        code = table.database().scalar(u"SELECT %1 FROM %2 ORDER BY %3 DESC LIMIT 1"_s.arg(
            d.name(table.field(codeField).name()), d.name(def.name), d.name(rowNumber)));
    }
    const QString text = code.toString();
    bool ok = false;
    // For example, " 0042" trims to 42 and yields "0043"; an empty code or one with letters fails.
    const int number = text.trimmed().toInt(&ok);
    if (!ok) {
        out.error = ConversionErrorText(text);
        return out;
    }
    out.code = format(number + 1);
    return out;
}

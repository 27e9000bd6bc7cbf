#include "SaleCatalogue.h"

#include "Dialogs.h"
#include "Helpers.h"
#include "Table.h"

using namespace Qt::StringLiterals;

SaleCatalogue::Next SaleCatalogue::nextCode(TTable& table, const QString& codeIndex, const QString& codeField)
{
    table.setIndexName(codeIndex, TTable::AfterOrder::LastRow);
    Next out;
    int n = 1;
    if (table.recNo() >= 0) {
        const QString highest = table.field(codeField).asString();
        bool ok = false;
        n = highest.trimmed().toInt(&ok) + 1;
        if (!ok) {
            out.error = ConversionErrorText(highest);
            return out;
        }
    }
    out.code = u"%1"_s.arg(n, 4, 10, QLatin1Char('0'));
    return out;
}

bool SaleCatalogue::appendNew(TTable& table, const QString& codeIndex, const QString& codeField)
{
    const Next next = nextCode(table, codeIndex, codeField);
    if (!next.error.isEmpty()) {
        Dialogs::message(next.error);
        return false;
    }
    table.append();
    table.field(codeField).setAsString(next.code);
    table.field(u"Pay"_s).setAsFloat(0);
    return true;
}

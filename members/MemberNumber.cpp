/*
 * Formats, parses and allocates member numbers as zero-padded decimals whose width comes from
 * Setup.ReadEnd. `next` starts one above the highest number in index order and steps past any
 * number `inUse` finds already taken.
 */
#include "MemberNumber.h"

#include "Dm.h"
#include "Helpers.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int NumberSize = 20; // GoMast.Gono
}

int MemberNumber::width(int readEnd)
{
    // Out of range gives width 0, which means no padding at all; a ReadEnd of 30 gives 20.
    if (readEnd < 1 || readEnd > 25)
        return 0;
    return std::min(readEnd, NumberSize);
}

int MemberNumber::readEnd(TDm& dm)
{
    TTable* setup = dm.DbSetUp;
    if (!setup->active() || setup->recNo() < 0)
        return 0;
    // The field is read as a float and truncated to an int.
    return int(setup->field(u"ReadEnd"_s).asFloat());
}

QString MemberNumber::format(qint64 number, int readEnd)
{
    // A width of 5 turns 7 into "00007". A number longer than the width is not cut.
    return u"%1"_s.arg(number, width(readEnd), 10, QChar(u'0'));
}

std::optional<QString> MemberNumber::fromTyped(const QString& text, int readEnd)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    // Text such as "12a" or "-5" is refused.
    if (!ok || n < 0)
        return std::nullopt;
    return format(n, readEnd);
}

MemberNumber::Next MemberNumber::next(TDm& dm)
{
    TTable& members = *dm.DbGomast;
    // With the IGono index and the cursor on the last row, the current row holds the highest
    // number.
    members.setIndexName(u"IGono"_s, TTable::AfterOrder::LastRow);
    const int w = readEnd(dm);
    Next out;
    qint64 n = 1;
    // A negative recNo means an empty table, so numbering starts at 1.
    if (members.recNo() >= 0) {
        const QString highest = members.field(u"Gono"_s).asString();
        bool ok = false;
        n = highest.toLongLong(&ok);
        if (!ok) {
            out.error = ConversionErrorText(highest);
            return out;
        }
        ++n;
    }
    // For example, when the highest is "99" but "00100" exists at width 5, 100 is skipped and
    // "00101" is handed out.
    while (inUse(dm, format(n, w)))
        ++n;
    out.number = format(n, w);
    return out;
}

bool MemberNumber::inUse(TDm& dm, const QString& number)
{
    return dm.Database.scalar(u"SELECT count(*) FROM GoMast WHERE Gono = ?"_s, {number}).toLongLong() > 0;
}

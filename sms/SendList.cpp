/*
 * Turns a member list into grid rows, and the grid's checked rows into send records.
 * recipientsFrom keeps only members whose mobile number splits, numbering them from 1 in the order
 * kept. build personalises and frames each checked row's message, drops repeated numbers, and
 * abandons the whole list at the first message over the byte limit.
 */
#include "SendList.h"

#include "Cp949.h"
#include "DataSet.h"
#include "Helpers.h"
#include "SmsText.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

QString textOf(TDataSet& list, int field)
{
    // A field the list lacks has an index below 0 and reads as empty.
    return field < 0 ? QString() : list.value(field).toString();
}

} // namespace

QList<SmsRecipient> SendList::recipientsFrom(TDataSet& list, const std::function<void(int, int)>& progress)
{
    QList<SmsRecipient> rows;
    const int name = list.fieldIndex(u"Name"_s);
    const int phone = list.fieldIndex(u"HandPhone"_s);
    const int birthday = list.fieldIndex(u"yBirthDay"_s);
    const int end = list.fieldIndex(u"EndDate"_s);
    const int total = list.recordCount();
    int done = 0;
    for (list.first(); !list.eof(); list.next()) {
        const PhoneParts parts = SplitPhoneNumber(textOf(list, phone));
        if (parts.ok) {
            SmsRecipient r;
            // Only kept rows are counted, so row numbers stay contiguous when members are left
            // out.
            r.row = int(rows.size()) + 1;
            // Names from outside go into messages and to the service without control characters.
            r.name = SmsText::clean(textOf(list, name));
            if (r.name.isEmpty())
                r.name = NoName;
            r.hp1 = parts.area;
            r.hp2 = parts.exchange;
            r.hp3 = parts.line;
            r.birthday = SmsText::monthDayText(textOf(list, birthday));
            r.expiry = SmsText::monthDayText(textOf(list, end));
            r.result = Ready;
            rows << r;
        }
        if (progress)
            progress(++done, total);
    }
    return rows;
}

SendList::Built SendList::build(const QList<SmsRecipient>& rows, const QString& text, int maxBytes,
                                const Frame& frame)
{
    Built out;
    QSet<QString> phones;
    phones.reserve(rows.size());
    out.records.reserve(rows.size());
    // Any "{{" makes each message different, so each one is measured. Otherwise the single framed
    // text is measured once, before the loop.
    const bool personal = text.contains(u"{{"_s);
    QString framed = frame.prefix + text + frame.suffix;
    const bool fits = Cp949::byteLength(framed) <= maxBytes;
    for (const SmsRecipient& r : rows) {
        if (!r.checked)
            continue;
        SmsSendRecord rec;
        rec.message =
            personal ? frame.prefix + SmsText::personalise(text, r.name, r.birthday, r.expiry) + frame.suffix
                     : framed;
        // With maxBytes 90 and a 95-byte framed text without "{{", the first checked row stops the
        // build, and its number is returned with no records.
        if ((personal || !fits) && Cp949::byteLength(rec.message) > maxBytes) {
            out.records.clear();
            out.overlongRow = r.row;
            return out;
        }
        rec.phone = r.hp1 + r.hp2 + r.hp3;
        // The length check runs first, so a repeated row's message is still measured before the
        // row is dropped.
        if (phones.contains(rec.phone))
            continue;
        phones.insert(rec.phone);
        rec.num = r.row;
        // The service takes ten bytes of the name.
        rec.name = Cp949::cut(r.name, 10);
        rec.hp1 = r.hp1;
        rec.hp2 = r.hp2;
        rec.hp3 = r.hp3;
        out.records << rec;
    }
    return out;
}

QString SendList::overlongText(int row)
{
    return u"["_s + QString::number(row) + u"] 번 회원 메세지 길이 초과 "_s;
}

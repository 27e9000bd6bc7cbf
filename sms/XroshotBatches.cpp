/*
 * Turns a recipient list into recipient rows with cleaned names and numbers, then packs the
 * checked rows into batches of "name:number;" entries. recipientsFrom reads the data set from its
 * first row to its end. build then walks the rows in order and closes a batch when the next entry
 * would break the entry or byte limit.
 */
#include "XroshotBatches.h"

#include "Cp949.h"
#include "DataSet.h"
#include "SmsText.h"

using namespace Qt::StringLiterals;

namespace {

// Keeps only ASCII digits, so "010-1234-5678" gives "01012345678"; separators and any other
// characters are dropped.
QString digits(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

} // namespace

QString XroshotBatches::entryName(const QString& name)
{
    QString out = SmsText::clean(name);
    out.remove(u' ');
    out.remove(u':');
    out.remove(u';');
    out.remove(QChar(0x3000)); // the wide blank
    // Removing ":" and ";" matters because they separate a number from its name and one entry from
    // the next inside a batch.
    return out.isEmpty() ? u"성명없음"_s : out;
}

QList<XroshotBatches::Recipient> XroshotBatches::recipientsFrom(TDataSet& list)
{
    QList<Recipient> rows;
    const int name = list.fieldIndex(u"Name"_s);
    const int tel = list.fieldIndex(u"Tel1"_s);
    const int hand = list.fieldIndex(u"HandPhone"_s);
    for (list.first(); !list.eof(); list.next()) {
        const QString other = tel < 0 ? QString() : digits(list.value(tel).toString());
        const QString mobile = hand < 0 ? QString() : digits(list.value(hand).toString());
        Recipient r;
        // After digits(), "02-123-4567" gives 9 digits starting with "0" and is kept; "123-4567"
        // gives 7 and is not.
        r.other = other.size() > 8 && other.startsWith(u'0') ? other : QString();
        r.mobile = mobile.size() > 9 && mobile.startsWith(u"01"_s) ? mobile : QString();
        if (r.other.isEmpty() && r.mobile.isEmpty())
            continue;
        // Numbered from 1 among the kept rows only, so data-set rows left out leave no gaps.
        r.row = int(rows.size()) + 1;
        r.name = entryName(name < 0 ? QString() : list.value(name).toString());
        rows << r;
    }
    return rows;
}

XroshotBatches::Built XroshotBatches::build(const QList<Recipient>& rows, Kind kind, bool preferOther)
{
    Built out;
    Batch current;
    int currentBytes = 0;
    for (const Recipient& r : rows) {
        if (!r.checked)
            continue;
        QString number;
        if (kind == Kind::Text)
            number = r.mobile;
        else if (preferOther)
            number = r.other.isEmpty() ? r.mobile : r.other;
        else
            number = r.mobile.isEmpty() ? r.other : r.mobile;
        if (number.isEmpty())
            continue;
        const QString entry = r.name + u':' + number + u';';
        const int bytes = Cp949::byteLength(entry);
        // A batch closes before an entry that would make 101 entries or pass 3,300 bytes. The
        // count check keeps a single oversized entry from closing an empty batch, so such an entry
        // forms a batch alone.
        if (current.count > 0 && (current.count >= MaxEntries || currentBytes + bytes > MaxBytes)) {
            out.batches << current;
            current = {};
            currentBytes = 0;
            // Reaching 100 closed batches while an entry is still to be placed means more than 100
            // are needed, so the partial result is cleared.
            if (out.batches.size() >= MaxBatches) {
                out.tooMany = true;
                out.batches.clear();
                return out;
            }
        }
        current.text += entry;
        currentBytes += bytes;
        ++current.count;
        ++out.entries;
    }
    if (current.count > 0)
        out.batches << current;
    return out;
}

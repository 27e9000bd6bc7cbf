/*
 * Turns a recipient data set into a flat list of labels, blank positions first, and maps a label's
 * index in that list to its page and rectangle on the sheet. The header's geometry constants drive
 * rowsPerColumn, labelsPerPage and position, so changing a margin or the label height moves every
 * label; items and text then place and fill the six texts inside one label's rectangle.
 */
#include "LabelSheet.h"

#include "DataSet.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace LabelSheet {

namespace {

QString valueOf(TDataSet& ds, int field)
{
    // A negative field index reads as empty text, which is how a column the list lacks leaves its
    // part of the label empty.
    return field < 0 ? QString() : ds.field(field).asString();
}

} // namespace

QList<Label> build(TDataSet& recipients, int blanks, const std::function<void(int)>& blankProgress,
                   const std::function<void(int, int)>& recipientProgress)
{
    QList<Label> out;
    for (int i = 0; i < blanks; ++i) {
        // A blank's member number is "N", the mark Label::blank tests; its other fields stay
        // empty.
        out.append(Label{u"N"_s, {}, {}, {}, {}});
        if (blankProgress)
            blankProgress(i + 1);
    }
    // Without an open recipient list the result is only the blanks.
    if (!recipients.active())
        return out;
    const int gono = recipients.fieldIndex(u"Gono"_s);
    const int name = recipients.fieldIndex(u"Name"_s);
    const int dmto = recipients.fieldIndex(u"Dmto"_s);
    // Both triples run: the field that becomes the zipcode, then juso1, then juso2. One index
    // therefore picks the same part of either address.
    const int home[3] = {recipients.fieldIndex(u"Post1"_s), recipients.fieldIndex(u"Juso11"_s),
                         recipients.fieldIndex(u"Juso12"_s)};
    const int work[3] = {recipients.fieldIndex(u"Post2"_s), recipients.fieldIndex(u"Juso21"_s),
                         recipients.fieldIndex(u"Juso22"_s)};
    const int total = recipients.recordCount();
    int done = 0;
    for (recipients.first(); !recipients.eof(); recipients.next()) {
        // Any Dmto other than "직장", empty included, takes the home triple.
        const int* address = valueOf(recipients, dmto) == u"직장"_s ? work : home;
        out.append(Label{valueOf(recipients, gono), valueOf(recipients, address[1]),
                         valueOf(recipients, address[2]), valueOf(recipients, name),
                         valueOf(recipients, address[0])});
        if (recipientProgress)
            recipientProgress(++done, total);
    }
    return out;
}

bool hasAddresses(const TDataSet& recipients)
{
    return recipients.fieldIndex(u"Juso11"_s) >= 0 || recipients.fieldIndex(u"Juso21"_s) >= 0;
}

int rowsPerColumn()
{
    // (297 - 16 - 8) / 33.9 = 8.05, floored to 8 rows; the 1.8 mm left over stays unused.
    return int(std::floor((PageHeight - MarginTop - MarginBottom) / LabelHeight));
}

int labelsPerPage()
{
    return 2 * rowsPerColumn();
}

Position position(int index)
{
    const int perPage = labelsPerPage();
    // For index 19, 16 labels per page give page 1 and onPage 3, so column 0, row 3, at x 5 and y
    // 16 + 3 × 33.9 = 117.7.
    const int onPage = index % perPage;
    const int column = onPage / rowsPerColumn();
    const int row = onPage % rowsPerColumn();
    return {index / perPage, QRectF(MarginLeft + column * ColumnWidth, MarginTop + row * LabelHeight,
                                    ColumnWidth, LabelHeight)};
}

const QList<Item>& items()
{
    // Built on the first call and shared by every later one.
    static const QList<Item> all{
        {Item::Juso1, QRectF(10.0, 3.4, 80.0, 5.0), 13, false, false},
        {Item::Juso2, QRectF(10.0, 9.9, 80.0, 5.0), 13, false, false},
        {Item::Cardno, QRectF(10.1, 17.2, 27.0, 5.0), 11, false, false},
        {Item::Gname, QRectF(39.5, 17.0, 34.0, 5.0), 13, true, true},
        // The suffix gets room past its 12.8 mm: Korean fonts here run wider than the sheet's own.
        {Item::Suffix, QRectF(74.8, 17.2, 16.0, 5.0), 13, false, false},
        {Item::Zipcode, QRectF(52.0, 22.7, 35.6, 5.3), 17, true, true},
    };
    return all;
}

QString text(const Label& label, Item::Content content)
{
    switch (content) {
    case Item::Juso1:
        return label.juso1;
    case Item::Juso2:
        return label.juso2;
    case Item::Cardno:
        return label.cardno;
    case Item::Gname:
        return label.gname;
    case Item::Suffix:
        return u"님 귀하 "_s;
    case Item::Zipcode:
        return label.zipcode;
    }
    // Reached only for a value outside the enumeration, and gives empty text.
    return {};
}

} // namespace LabelSheet

/*
 * Reads one page of a locker bank from Raca1 or Raca2. Lockers are numbered row by row from 1, in
 * pages of 270. Each occupied locker becomes its zero-padded number followed by the holder's name.
 */
#include "LockerPage.h"

#include "Dm.h"
#include "PreparedRead.h"

using namespace Qt::StringLiterals;

namespace {

QString tableOf(LockerPage::Bank bank)
{
    return bank == LockerPage::Bank::Personal ? u"Raca1"_s : u"Raca2"_s;
}

} // namespace

int LockerPage::lockerNumber(int page, int row, int column)
{
    // For example, page 1, row 2, column 3 gives 270 + 20 + 3 + 1 = 294.
    return page * PerPage + row * Columns + column + 1;
}

bool LockerPage::bankExists(TDm& dm, Bank bank)
{
    TQuery q(dm.Database);
    q.setSql(u"SELECT RacaNo FROM "_s + tableOf(bank) + u" LIMIT 1"_s);
    q.open();
    return !q.isEmpty();
}

QStringList LockerPage::cells(TDm& dm, Bank bank, int page)
{
    QStringList texts(PerPage);
    const int first = lockerNumber(page, 0, 0);
    TPreparedRead& read = TPreparedRead::of(dm.Database, u"SELECT RacaNo, Name FROM "_s + tableOf(bank) +
                                                             u" WHERE RacaNo >= ? AND RacaNo < ?"_s);
    read.each({first, first + PerPage}, [&](const QVariantList& row) {
        const int number = row[0].toInt();
        // Checked again here so that number - first always indexes inside the page's 270 cells.
        if (number < first || number >= first + PerPage)
            return;
        const QString name = row[1].toString();
        // "0007 name" built in place: a page is 270 of them.
        QString cell(5 + name.size(), Qt::Uninitialized);
        QChar* d = cell.data();
        // Digits are written from the right, so 7 gives "0007".
        for (int i = 3, n = number; i >= 0; --i, n /= 10)
            d[i] = QChar(u'0' + n % 10);
        d[4] = u' ';
        std::copy(name.cbegin(), name.cend(), d + 5);
        texts[number - first] = std::move(cell);
    });
    return texts;
}

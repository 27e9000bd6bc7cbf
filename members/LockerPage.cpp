#include "LockerPage.h"

#include "Dm.h"

using namespace Qt::StringLiterals;

namespace {

QString tableOf(LockerPage::Bank bank)
{
    return bank == LockerPage::Bank::Personal ? u"Raca1"_s : u"Raca2"_s;
}

} // namespace

int LockerPage::lockerNumber(int page, int row, int column)
{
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
    TQuery q(dm.Database);
    q.setSql(u"SELECT RacaNo, Name FROM "_s + tableOf(bank) +
             u" WHERE RacaNo >= :first AND RacaNo < :past ORDER BY RacaNo"_s);
    q.setParam(u"first"_s, first);
    q.setParam(u"past"_s, first + PerPage);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const int number = q.field(0).asInteger();
        texts[number - first] = u"%1 %2"_s.arg(number, 4, 10, QLatin1Char('0')).arg(q.field(1).asString());
    }
    return texts;
}

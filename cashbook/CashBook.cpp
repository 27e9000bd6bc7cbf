#include "CashBook.h"

#include "AuditTrail.h"
#include "Clock.h"
#include "Dm.h"
#include "Helpers.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace CashBook {

namespace {

// Balances are rewritten this many entries at a time, so the progress moves on a long book.
constexpr int Chunk = 4096;

// The earliest entry left without its balance, per database file.
std::optional<Position>& pending(TDm& dm)
{
    static QHash<QString, std::optional<Position>> p;
    return p[dm.Database.databaseFile()];
}

QVariant scalarOf(TDm& dm, const QString& sql, const QVariantList& values)
{
    return dm.Database.scalar(sql, values);
}

} // namespace

std::pair<QDate, QDate> weekOf(const QDate& day)
{
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    return {monday, monday.addDays(6)};
}

Totals periodTotals(TDm& dm, const QString& from, const QString& to)
{
    TQuery q(dm.Database);
    const SqlDialect& d = dm.Database.dialect();
    q.setSql(u"SELECT "_s + d.total(u"Inpay"_s) + u", "_s + d.total(u"Outpay"_s) +
             u" FROM Account WHERE GDate >= :sDate AND GDate <= :eDate"_s);
    q.setParam(u"sDate"_s, from);
    q.setParam(u"eDate"_s, to);
    q.open();
    Totals t;
    t.income = q.field(0).asFloat();
    t.expense = q.field(1).asFloat();
    return t;
}

void leftUnbalanced(TDm& dm, const Position& at)
{
    std::optional<Position>& p = pending(dm);
    if (!p || at < *p)
        p = at;
}

std::optional<Position> unbalancedFrom(TDm& dm)
{
    return pending(dm);
}

int recomputeFrom(TDm& dm, const Position& requested, const Progress& progress)
{
    Position from = requested;
    if (pending(dm) && *pending(dm) < from)
        from = *pending(dm);
    // Row values keep every look-up on the index of the book order (GDate, Num).
    const int total =
        scalarOf(dm, u"SELECT COUNT(*) FROM Account WHERE (GDate, Num) >= (?, ?)"_s, {from.date, from.num})
            .toInt();
    if (progress)
        progress(0, total);
    const bool outermost = dm.Database.transactionDepth() == 0;
    TTransaction tx(dm.Database);
    dm.Database.lockForWrites(u"Account"_s); // balances are read to be written: one desk at a time
    int done = 0;
    while (done < total) {
        // The balance before the chunk: the entry before it in book order is already right.
        const double base = scalarOf(dm,
                                     u"SELECT Janpay FROM Account WHERE (GDate, Num) < (?, ?) "
                                     u"ORDER BY GDate DESC, Num DESC LIMIT 1"_s,
                                     {from.date, from.num})
                                .toDouble();
        TQuery update(dm.Database);
        update.setSql(u"UPDATE Account SET Janpay = r.Bal FROM ("
                      u"SELECT Num, :base + SUM(COALESCE(Inpay, 0) - COALESCE(Outpay, 0)) "
                      u"OVER (ORDER BY GDate, Num ROWS UNBOUNDED PRECEDING) AS Bal FROM ("
                      u"SELECT Num, GDate, Inpay, Outpay FROM Account "
                      u"WHERE (GDate, Num) >= (:d, :n) ORDER BY GDate, Num LIMIT :chunk) AS w) AS r "
                      u"WHERE Account.Num = r.Num AND Account.Janpay IS DISTINCT FROM r.Bal"_s);
        update.setParam(u"base"_s, base);
        update.setParam(u"d"_s, from.date);
        update.setParam(u"n"_s, from.num);
        update.setParam(u"chunk"_s, Chunk);
        update.execSql();
        done = qMin(total, done + Chunk);
        if (done < total) {
            TQuery next(dm.Database);
            next.setSql(u"SELECT GDate, Num FROM Account WHERE (GDate, Num) >= (:d, :n) "
                        u"ORDER BY GDate, Num LIMIT 1 OFFSET :chunk"_s);
            next.setParam(u"d"_s, from.date);
            next.setParam(u"n"_s, from.num);
            next.setParam(u"chunk"_s, Chunk);
            next.open();
            from = {next.field(0).asString(), next.field(1).asInteger()};
        }
        if (progress)
            progress(done, total);
    }
    tx.commit();
    // Inside a caller's transaction the work may yet be rolled back: the entry stays marked till then.
    if (outermost)
        pending(dm).reset();
    return total;
}

void postEntry(TDm& dm, Balances balances, const Progress& progress)
{
    TTable* a = dm.DbAccount;
    std::optional<Position> before;
    if (a->state() == TDataSet::State::Edit) {
        const int num = a->field(u"Num"_s).asInteger();
        before =
            Position{dm.Database.scalar(u"SELECT GDate FROM Account WHERE Num = ?"_s, {num}).toString(), num};
    }
    // Read from the entry itself: after the post the cursor may stand on another entry, when the period
    // shown leaves this one out.
    const QString date = a->field(u"GDate"_s).asString();
    const bool outermost = dm.Database.transactionDepth() == 0;
    TTransaction tx(dm.Database);
    dm.Database.lockForWrites(u"Account"_s); // balances are read to be written: one desk at a time
    a->post();
    const Position now{date, static_cast<int>(a->postedKey())};
    if (balances == Balances::Later) {
        tx.commit();
        leftUnbalanced(dm, before ? std::min(*before, now) : now);
        return;
    }
    recomputeFrom(dm, before ? std::min(*before, now) : now, progress);
    tx.commit();
    if (outermost)
        pending(dm).reset();
}

int recomputeAll(TDm& dm, const Progress& progress)
{
    TQuery first(dm.Database);
    first.setSql(u"SELECT GDate, Num FROM Account ORDER BY GDate, Num LIMIT 1"_s);
    first.open();
    if (first.isEmpty())
        return 0;
    return recomputeFrom(dm, {first.field(0).asString(), first.field(1).asInteger()}, progress);
}

bool deleteEntry(TDm& dm, int num, const Progress& progress)
{
    TQuery q(dm.Database);
    q.setSql(u"SELECT GDate FROM Account WHERE Num = :num"_s);
    q.setParam(u"num"_s, num);
    q.open();
    if (q.isEmpty())
        return false;
    const Position at{q.field(0).asString(), num};
    q.close();
    TTransaction tx(dm.Database);
    dm.Database.lockForWrites(u"Account"_s); // balances are read to be written: one desk at a time
    TQuery del(dm.Database);
    del.setSql(u"DELETE FROM Account WHERE Num = :num"_s);
    del.setParam(u"num"_s, num);
    del.execSql();
    recomputeFrom(dm, at, progress);
    tx.commit();
    return true;
}

void deletePeriod(TDm& dm, const QString& from, const QString& to, const Progress& progress)
{
    const QString today = TodayText();
    TTransaction tx(dm.Database);
    dm.Database.lockForWrites(u"Account"_s); // balances are read to be written: one desk at a time
    const Totals t = periodTotals(dm, from, to);
    TQuery del(dm.Database);
    del.setSql(u"DELETE FROM Account WHERE GDate >= :sDate AND GDate <= :eDate"_s);
    del.setParam(u"sDate"_s, from);
    del.setParam(u"eDate"_s, to);
    const int deleted = del.execSql();
    const QString period = from + u'~' + to;
    // The entries go past the table component: the trail is written here, in the same transaction.
    AuditTrail::record(dm.Database, AuditTrail::Deleted, u"Account"_s, period,
                       u"%1건, Inpay: %2, Outpay: %3"_s.arg(deleted).arg(AuditTrail::valueText(t.income),
                                                                         AuditTrail::valueText(t.expense)));
    TQuery add(dm.Database);
    add.setSql(u"INSERT INTO Account (GDate, GaejungCode, GaejungName, InOutText, Inpay, Outpay, Janpay) "
               u"VALUES (:d, :code, :name, :text, :inpay, :outpay, 0)"_s);
    add.setParam(u"d"_s, today);
    add.setParam(u"code"_s, QString::fromUtf16(SummaryCode));
    add.setParam(u"name"_s, QString::fromUtf16(SummaryName));
    add.setParam(u"text"_s, period);
    add.setParam(u"inpay"_s, t.income);
    add.setParam(u"outpay"_s, t.expense);
    add.execSql();
    AuditTrail::record(dm.Database, AuditTrail::Added, u"Account"_s,
                       // The book is locked for this transaction: the highest number is the entry just made.
                       dm.Database.scalar(u"SELECT max(Num) FROM Account"_s).toString(),
                       u"GDate: %1, Inpay: %2, Outpay: %3"_s.arg(today, AuditTrail::valueText(t.income),
                                                                 AuditTrail::valueText(t.expense)));
    recomputeFrom(dm, {qMin(from, today), 0}, progress);
    tx.commit();
}

QString codeOf(const QString& typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    if (!ok || n < 0)
        return {};
    return u"%1"_s.arg(n, 4, 10, QChar(u'0'));
}

void findNearestCode(TTable& accounts, const QString& typed)
{
    const QString code = codeOf(typed);
    if (code.isEmpty())
        accounts.first();
    else
        accounts.findNearest({code});
}

QString nextCode(TTable& accounts)
{
    if (accounts.isEmpty())
        return u"0001"_s;
    const int pos = accounts.recNo();
    accounts.last();
    const int last = accounts.field(u"GaejungCode"_s).asString().trimmed().toInt();
    accounts.moveTo(pos);
    return u"%1"_s.arg(last + 1, 4, 10, QChar(u'0'));
}

} // namespace CashBook

/*
 * Builds the daily revenue summary in the work table Temp. Eight grouped queries run in turn on
 * QrTotal over the period, and each adds per-day amounts to an in-memory row keyed by date. One
 * pass fills one source-and-payment column, adds to the cash or card total and, for some sources,
 * adds to the outstanding amount. The collected rows then replace Temp's contents in one
 * transaction, with Temp closed while it is rewritten.
 */
#include "RevenueSummary.h"

#include "Dm.h"

#include <QMap>

#include <array>

using namespace Qt::StringLiterals;

namespace RevenueSummary {

namespace {

// The columns of Temp after Gdate, in its field order.
enum Column {
    ProPayCash,
    ProPayCredit,
    CupPayCash,
    CupPayCredit,
    SalePayCash,
    SalePayCredit,
    IpjangPay,
    RacaPay,
    TotalCashPay,
    TotalCreditPay,
    ProMiPay,
    ColumnCount
};

// One grouped query: `column` takes its amount, `total` accumulates it, and the two flags decide
// whether the query's third column is read.
struct Pass
{
    QString sql;
    Column column;
    Column total;
    bool outstanding; // the pass's MiPay goes to ProMiPay
    bool twoAmounts;  // lockers: rental fee and deposit
};

const std::array<Pass, 8>& passes()
{
    static const std::array<Pass, 8> all{{
        {u"SELECT Gdate, SUM(Inpay) as Inpay, SUM(Mipay) as Mipay from Registry WHERE ( GDate >= :sDate) AND "
         u"( "
         "GDate <= :eDate ) AND ( paygubun = \"신용카드\") Group by GDate"_s,
         ProPayCredit, TotalCreditPay, true, false},
        {u"SELECT Gdate, SUM(Inpay) as Inpay, SUM(Mipay) as Mipay from Registry WHERE ( GDate >= :sDate) AND "
         u"( "
         "GDate <= :eDate ) AND ( paygubun = \"현금\") Group by GDate"_s,
         ProPayCash, TotalCashPay, true, false},
        {u"SELECT Gdate, SUM(OutPay) as Inpay from Inout3 WHERE ( GDate >= :sDate) AND ( GDate <= :eDate ) "
         u"AND ( "
         "paygubun = \"신용카드\") Group by GDate"_s,
         CupPayCredit, TotalCreditPay, false, false},
        {u"SELECT Gdate, SUM(OutPay) as Inpay from Inout3 WHERE ( GDate >= :sDate) AND ( GDate <= :eDate ) "
         u"AND ( "
         "paygubun = \"현금\") Group by GDate"_s,
         CupPayCash, TotalCashPay, false, false},
        {u"SELECT Gdate, SUM(InPay) as Inpay,SUM(Mipay) as MiPay from Inout WHERE ( GDate >= :sDate) AND ( "
         u"GDate "
         "<= :eDate ) AND ( paygubun = \"신용카드\") Group by GDate"_s,
         SalePayCredit, TotalCreditPay, true, false},
        {u"SELECT Gdate, SUM(InPay) as Inpay,SUM(Mipay) as MiPay from Inout WHERE ( GDate >= :sDate) AND ( "
         u"GDate "
         "<= :eDate ) AND ( paygubun = \"현금\") Group by GDate"_s,
         SalePayCash, TotalCashPay, true, false},
        {u"SELECT Gdate, SUM(OutPay) as Inpay from Inout2 WHERE ( GDate >= :sDate) AND ( GDate <= :eDate ) "
         u"Group "
         "by GDate"_s,
         IpjangPay, TotalCashPay, false, false},
        {u"SELECT Gdate, SUM(Pay) as Inpay1,SUM(prePay) as Inpay2 from RacaUsed WHERE ( GDate >= :sDate) AND "
         u"( "
         "GDate <= :eDate ) Group by GDate"_s,
         RacaPay, TotalCashPay, false, true},
    }};
    return all;
}

using Row = std::array<double, ColumnCount>;

} // namespace

void compute(TDm& dm, const QString& start, const QString& end)
{
    // Days in order, as Temp's key on Gdate keeps them.
    QMap<QString, Row> days;
    TQuery& q = *dm.QrTotal;
    for (const Pass& pass : passes()) {
        q.close();
        q.setSql(pass.sql);
        q.setParam(u"sDate"_s, start);
        q.setParam(u"eDate"_s, end);
        q.open();
        // These are columns 1 and 2 of each result. Column 2 is read only by passes with
        // `outstanding` or `twoAmounts` set, since the Inout2 and Inout3 queries select only two
        // columns.
        const int amount = 1;
        const int second = 2; // MiPay, or the lockers' deposit
        for (q.first(); !q.eof(); q.next()) {
            const QString day = q.value(0).toString();
            if (day.isEmpty())
                continue;
            auto it = days.find(day);
            // Row{} zero-fills every column, so a day missing from some passes keeps 0 in their
            // columns.
            if (it == days.end())
                it = days.insert(day, Row{});
            Row& row = it.value();
            double value = q.value(amount).toDouble();
            // For lockers, Pay 10000 and prePay 5000 on one day give RacaPay 15000 and add 15000
            // to TotalCashPay.
            if (pass.twoAmounts)
                value += q.value(second).toDouble();
            // The column is assigned and the total accumulated: a day with card Registry Inpay
            // 30000 and card Inout Inpay 12000 ends with TotalCreditPay 42000.
            row[pass.column] = value;
            row[pass.total] += value;
            if (pass.outstanding)
                row[ProMiPay] += q.value(second).toDouble();
        }
        q.close();
    }

    TTable& temp = *dm.DbTemp;
    temp.close();
    try {
        TTransaction tx(dm.Database);
        dm.Database.exec(u"DELETE FROM Temp"_s);
        QStringList names;
        QStringList marks{u"?"_s};
        for (int i = 1; i < temp.fieldCount(); ++i) {
            names << temp.fieldDef(i).name;
            marks << u"?"_s;
        }
        // The insert names Gdate and every later Temp field, with one ? for each. Values follow in
        // Column order, so Temp's fields after Gdate must match the enum in order and count.
        const QString insert = u"INSERT INTO Temp (Gdate, "_s + names.join(u", "_s) + u") VALUES ("_s +
                               marks.join(u", "_s) + u')';
        // QMap iterates in key order, so "YYYY-MM-DD" days are inserted chronologically.
        for (auto it = days.cbegin(); it != days.cend(); ++it) {
            QVariantList values{it.key()};
            for (const double v : it.value())
                values << v;
            dm.Database.exec(insert, values);
        }
        tx.commit();
    } catch (...) {
        // Temp is reopened before the error propagates, so it is not left closed.
        temp.open();
        throw;
    }
    temp.open();
}

} // namespace RevenueSummary

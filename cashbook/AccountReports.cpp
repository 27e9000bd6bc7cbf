/*
 * Builds the cash book's printouts, each a query over Account for a period plus a band layout that
 * draws its rows. build picks the SQL, caption and layout by kind, binds the two dates, opens the
 * query, and sets the money display format on the amount fields. It then wraps the query in the
 * row source that feeds the bands. The layout helpers place items by column index, and those
 * indices are positions in the query's select list. Both builders run columns() so that the header
 * boxes and detail cells share the same x positions.
 */
#include "AccountReports.h"

#include "DisplayFormat.h"
#include "Dm.h"

using namespace Qt::StringLiterals;

namespace AccountReports {

namespace {

// The same format serves the summary texts here and the amount fields' display format in build, so
// cells and totals print alike.
constexpr QStringView Money = u",0;-,0";
constexpr QStringView Subtotal = u"###,###"; // a zero subtotal prints empty
constexpr Qt::Alignment Right = Qt::AlignRight;
constexpr Qt::Alignment Centre = Qt::AlignHCenter;

QString money(double v)
{
    return FormatFloat(Money.toString(), v);
}

QString printedAt(TBandContext& c)
{
    return c.printedAt().toString(u"yyyy-MM-dd hh:mm:ss"_s);
}

// A column's caption heads a box that is always centred, and align applies only to the detail cell
// under it.
struct Column
{
    QString caption;
    double width;
    Qt::Alignment align;
};

// Column headers boxed across the page; the detail's cells under them.
void columns(TBandLayout& l, const QList<Column>& cols, const QList<int>& sourceColumns)
{
    l.columnHeader.height = 7;
    l.detail.height = 6;
    double x = 0;
    // x accumulates widths, so each box starts where the previous one ends. In the cash book,
    // 22+16+28+52+24+24+24 = 190, which matches the 190-wide summary rule.
    for (int i = 0; i < cols.size(); ++i) {
        const Column& c = cols[i];
        l.columnHeader.add(
            TBandItem::label({x, 0, c.width, 7}, c.caption, Centre).font(9, true).frame(TBandItem::Box));
        // value(i, -1) answers -1 when there is no source index or a negative one. That column
        // then gets a header box but no detail cell.
        if (sourceColumns.value(i, -1) >= 0)
            l.detail.add(
                TBandItem::cell({x, 0, c.width, 6}, sourceColumns[i], c.align).frame(TBandItem::Bottom));
        x += c.width;
    }
}

void cashBook(Report& r)
{
    TBandLayout& l = r.layout;
    l.title.height = 40;
    l.title.add(TBandItem::label({0, 6, 120, 14}, u"현 금   출 납 부"_s, Centre).font(20, true));
    l.title.add(TBandItem::computed({0, 26, 120, 6}, printedAt, Centre).font(9));
    // 190 - 64 = 126, so the four 16-wide signing boxes end at 190. Each one has a caption box at
    // y 2 and an empty 18-high box below it at y 8.
    const double boxLeft = 190 - 4 * 16;
    const QStringList signers{u"담당"_s, u"과장"_s, u"부장"_s, u"사장"_s};
    for (int i = 0; i < signers.size(); ++i) {
        l.title.add(
            TBandItem::label({boxLeft + i * 16, 2, 16, 6}, signers[i], Centre).font(9).frame(TBandItem::Box));
        l.title.add(TBandItem::label({boxLeft + i * 16, 8, 16, 18}, QString()).frame(TBandItem::Box));
    }
    // The source indices 0..6 follow the SELECT order in build: GDate, GaejungCode, GaejungName,
    // InOutText, Inpay, Outpay, Janpay.
    columns(l,
            {{u"년월일"_s, 22, Centre},
             {u"계정코드"_s, 16, Centre},
             {u"계정명"_s, 28, Qt::AlignLeft},
             {u"내용"_s, 52, Qt::AlignLeft},
             {u"수입"_s, 24, Right},
             {u"지출"_s, 24, Right},
             {u"잔금"_s, 24, Right}},
            {0, 1, 2, 3, 4, 5, 6});
    l.summary.height = 14;
    l.summary.lines << QLineF(0, 1, 190, 1);
    l.summary.add(TBandItem::computed(
        {0, 3, 40, 8}, [](TBandContext& c) -> QString { return u"총 %1 건"_s.arg(c.count()); }));
    l.summary.add(TBandItem::computed(
        {40, 3, 50, 8}, [](TBandContext& c) -> QString { return u"수입합계: "_s + money(c.sum(4)); }, Right));
    l.summary.add(TBandItem::computed(
        {90, 3, 50, 8}, [](TBandContext& c) -> QString { return u"지출합계: "_s + money(c.sum(5)); }, Right));
    // The balance total is derived from the two sums, not from stored Janpay. Sums of 500,000 and
    // 120,000 print 380,000.
    l.summary.add(TBandItem::computed(
        {140, 3, 50, 8},
        [](TBandContext& c) -> QString { return u"잔금합계: "_s + money(c.sum(4) - c.sum(5)); }, Right));
}

void totalsByAccount(Report& r)
{
    TBandLayout& l = r.layout;
    l.title.height = 30;
    l.title.add(TBandItem::label({0, 4, 190, 12}, u"계정별 합계"_s, Centre).font(18, true));
    l.title.add(TBandItem::computed({0, 20, 190, 6}, printedAt, Right).font(9));
    // 24+58+36*3 = 190, the full width.
    const QList<Column> cols{{u"계정코드"_s, 24, Centre},
                             {u"계정명"_s, 58, Qt::AlignLeft},
                             {u"수입금액"_s, 36, Right},
                             {u"지출금액"_s, 36, Right},
                             {u"잔여금액"_s, 36, Right}};
    columns(l, cols, {0, 1, 2, 3, 4});
    l.summary.height = 10;
    l.summary.lines << QLineF(0, 1, 190, 1);
    l.summary.add(TBandItem::computed(
        {0, 2, 82, 7}, [](TBandContext& c) -> QString { return u"총 %1 건입니다."_s.arg(c.count()); }));
    // 82 = 24+58, so the three sums sit under the amount columns 2..4. col is captured by value
    // because the loop variable changes.
    double x = 82;
    for (int col = 2; col <= 4; ++col) {
        l.summary.add(
            TBandItem::computed(
                {x, 2, 36, 7}, [col](TBandContext& c) -> QString { return money(c.sum(col)); }, Right)
                .font(9, true));
        x += 36;
    }
}

void ledgerByAccount(Report& r)
{
    TBandLayout& l = r.layout;
    l.pageHeader.height = 22;
    l.pageHeader.add(TBandItem::label({0, 2, 190, 12}, u"계정별 원장"_s, Centre).font(18, true));
    l.pageHeader.add(TBandItem::computed({0, 15, 190, 6}, printedAt, Right).font(9).frame(TBandItem::Bottom));
    // Groups break when GaejungCode (column 0) changes. The query's ORDER BY GaejungCode keeps
    // each account's entries together.
    l.groupKey = [](TBandContext& c) -> QString { return c.text(0); };
    l.groupHeader.height = 10;
    l.groupHeader.add(TBandItem::label({0, 3, 22, 7}, u"계정코드:"_s).font(9, true));
    l.groupHeader.add(TBandItem::cell({22, 3, 20, 7}, 0).font(9, true));
    l.groupHeader.add(TBandItem::label({46, 3, 18, 7}, u"계정명:"_s).font(9, true));
    l.groupHeader.add(TBandItem::cell({64, 3, 80, 7}, 1).font(9, true));
    l.groupHeader.lines << QLineF(0, 10, 190, 10);
    // Number within the account, date, description, income, expense.
    l.detail.height = 6;
    l.detail.add(TBandItem::computed(
        {0, 0, 12, 6}, [](TBandContext& c) -> QString { return QString::number(c.groupCount()); }, Right));
    l.detail.add(TBandItem::cell({14, 0, 24, 6}, 2, Centre));
    l.detail.add(TBandItem::cell({40, 0, 86, 6}, 3));
    l.detail.add(TBandItem::cell({126, 0, 32, 6}, 4, Right));
    l.detail.add(TBandItem::cell({158, 0, 32, 6}, 5, Right));
    // Subtotals use the Subtotal format, unlike the totals below, which use Money.
    auto subtotal = [](double v) { return FormatFloat(Subtotal.toString(), v); };
    l.groupFooter.height = 9;
    l.groupFooter.lines << QLineF(0, 0.5, 190, 0.5);
    l.groupFooter.add(TBandItem::label({0, 1, 14, 7}, u"소계"_s).font(9, true));
    l.groupFooter.add(TBandItem::computed({14, 1, 50, 7}, [](TBandContext& c) -> QString {
        return u" 총 %1 건 입니다."_s.arg(c.groupCount());
    }));
    l.groupFooter.add(TBandItem::label({92, 1, 18, 7}, u"수입소계"_s));
    l.groupFooter.add(TBandItem::computed(
        {110, 1, 48, 7}, [subtotal](TBandContext& c) -> QString { return subtotal(c.groupSum(4)); }, Right));
    l.groupFooter.add(TBandItem::label({158, 1, 18, 7}, u"지출소계"_s));
    l.groupFooter.add(TBandItem::computed(
        {158, 1, 32, 7}, [subtotal](TBandContext& c) -> QString { return subtotal(c.groupSum(5)); }, Right));
    l.summary.height = 12;
    // Two rules 0.6 apart close the report.
    l.summary.lines << QLineF(0, 1, 190, 1) << QLineF(0, 1.6, 190, 1.6);
    l.summary.add(TBandItem::label({0, 3, 14, 7}, u"총계"_s).font(10, true));
    l.summary.add(TBandItem::computed(
        {14, 3, 50, 7}, [](TBandContext& c) -> QString { return u"총 %1 건 입니다."_s.arg(c.count()); }));
    l.summary.add(TBandItem::label({92, 3, 18, 7}, u"수입합계"_s));
    l.summary.add(TBandItem::computed(
        {110, 3, 48, 7}, [](TBandContext& c) -> QString { return money(c.sum(4)); }, Right));
    l.summary.add(TBandItem::label({158, 3, 18, 7}, u"지출합계"_s));
    l.summary.add(TBandItem::computed(
        {158, 3, 32, 7}, [](TBandContext& c) -> QString { return money(c.sum(5)); }, Right));
}

} // namespace

QString optionText(Kind kind)
{
    switch (kind) {
    case Kind::CashBook:
        return u"현금 출납부"_s;
    case Kind::TotalsByAccount:
        return u"계정별 합계"_s;
    case Kind::LedgerByAccount:
        return u"계정별 원장"_s;
    }
    // Reached only for a value outside the enum, which yields an empty text.
    return {};
}

std::unique_ptr<Report> build(TDm& dm, Kind kind, const QString& from, const QString& to)
{
    auto r = std::make_unique<Report>();
    r->query = std::make_unique<TQuery>(dm.Database);
    QStringList amounts;
    switch (kind) {
    case Kind::CashBook:
        r->caption = u"현금출납부"_s;
        r->query->setSql(
            u"SELECT GDate, GaejungCode, GaejungName, InOutText, Inpay, Outpay, Janpay FROM Account "
            u"WHERE GDate >= :sDate AND GDate <= :eDate ORDER BY GDate, Num"_s);
        amounts = {u"Inpay"_s, u"Outpay"_s, u"Janpay"_s};
        cashBook(*r);
        break;
    case Kind::TotalsByAccount:
        r->caption = u"계정별 합계"_s;
        {
            // The dialect supplies the summing expression. Janpay is then in minus out of the same
            // two sums, not a stored balance.
            const SqlDialect& d = dm.Database.dialect();
            const QString in = d.total(u"Inpay"_s);
            const QString out = d.total(u"Outpay"_s);
            r->query->setSql(u"SELECT GaejungCode, GaejungName, "_s + in + u" AS Inpay, "_s + out +
                             u" AS Outpay, "_s + in + u" - "_s + out +
                             u" AS Janpay FROM Account WHERE GDate >= :sDate AND GDate <= :eDate "
                             u"GROUP BY GaejungCode, GaejungName ORDER BY GaejungCode, GaejungName"_s);
        }
        amounts = {u"Inpay"_s, u"Outpay"_s, u"Janpay"_s};
        totalsByAccount(*r);
        break;
    case Kind::LedgerByAccount:
        r->caption = u"계정별 원장"_s;
        // Only accounts still in the chart: an entry of a deleted code, or a period's summary, is left out.
        r->query->setSql(u"SELECT GaejungCode, GaejungName, GDate, InOutText, Inpay, Outpay FROM Account "
                         u"WHERE GDate >= :sDate AND GDate <= :eDate "
                         u"AND GaejungCode IN (SELECT GaejungCode FROM GAEJUNG) "
                         u"ORDER BY GaejungCode, GDate, Num"_s);
        // The ledger's query selects no Janpay, so only two fields get the format.
        amounts = {u"Inpay"_s, u"Outpay"_s};
        ledgerByAccount(*r);
        break;
    }
    // Both bounds are inclusive and are compared with GDate as text, which orders correctly for
    // "YYYY-MM-DD".
    r->query->setParam(u"sDate"_s, from);
    r->query->setParam(u"eDate"_s, to);
    r->query->open();
    for (const QString& f : std::as_const(amounts))
        r->query->setFieldDisplayFormat(f, Money.toString());
    // rows reads from *query. Report declares rows after query, so rows is destroyed first.
    r->rows = std::make_unique<TDataSetRowSource>(*r->query);
    return r;
}

} // namespace AccountReports

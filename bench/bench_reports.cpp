/*
 * Times report work on a temporary copy of the generated data against the plain SQLite statements
 * producing the same result through a second connection to the copied file. Each step, picked by
 * the optional STEP argument or all when it is absent, runs MedianPair over a few alternating
 * rounds and prints both medians through Report: opening, filtering and sorting report 401 on
 * visits, opening report 101 on members, filling the revenue summary, exporting to a workbook, CSV
 * or text, and printing fifty PDF pages. plainFirstScreen mirrors a report's count plus first
 * screen of rows, and FirstRows caps a row source so a printout stops at a chosen row count.
 */
#include "BenchData.h"
#include "Dm.h"
#include "Exporter.h"
#include "ProgramFolder.h"
#include "ReportPrint.h"
#include "ReportQuery.h"
#include "ReportRunner.h"
#include "RevenueSummary.h"
#include "RowSource.h"
#include "Startup.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <cstdio>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

// bench_reports SOURCE_FOLDER [STEP]: the reports' work on generated data beside the plain SQLite work the
// same step needs (a second connection to the same file), in alternating rounds. The summary writes Temp,
// so everything runs on a copy.
namespace {

// Plain counterpart of opening a report: a COUNT(*) over the filter, then the first 40 rows in the
// requested order. where and order are pasted in as written, so each must be empty or start with a
// space; values bind positionally to the where placeholders in both statements. Returns what
// ExecRead gives for the rows statement.
int plainFirstScreen(PlainDatabase& p, const QString& where, const QVariantList& values, const QString& order,
                     const QString& table)
{
    QSqlQuery count = p.prepare(u"SELECT COUNT(*) FROM "_s + table + where);
    ExecRead(count, values);
    QSqlQuery rows = p.prepare(u"SELECT * FROM "_s + table + where + order + u" LIMIT 40"_s);
    return ExecRead(rows, values);
}

// Builds a request for a report number whose default date range is wide enough to take in every
// row.
ReportRequest request(int number, const QString& s = u"1900-01-01"_s, const QString& e = u"9999-12-31"_s)
{
    ReportRequest r;
    r.number = number;
    r.sDate = s;
    r.eDate = e;
    return r;
}

// The first rows of a result only: a printout of a given number of pages.
class FirstRows : public TRowSource
{
public:
    FirstRows(TRowSource& rows, int limit) : m_rows(rows), m_limit(limit) {}
    int columnCount() const override { return m_rows.columnCount(); }
    QString caption(int c) const override { return m_rows.caption(c); }
    bool isNumeric(int c) const override { return m_rows.isNumeric(c); }
    int widthHint(int c) const override { return m_rows.widthHint(c); }
    // Never more than the limit, e.g. a limit of 2,000 over 80,000 rows reports 2,000, and over
    // 1,500 rows reports 1,500.
    int rowCount() override { return std::min(m_limit, m_rows.rowCount()); }
    void restart() override
    {
        // Rewinding the wrapped source and the counter together lets each pass over this object
        // see the same first m_limit rows.
        m_rows.restart();
        m_done = 0;
    }
    // The counter is tested first, so once m_limit rows are delivered the wrapped source is not
    // advanced any further.
    bool next() override { return m_done++ < m_limit && m_rows.next(); }
    QString text(int c) override { return m_rows.text(c); }
    QVariant value(int c) override { return m_rows.value(c); }

private:
    // Held by reference: the wrapped source must outlive this object, and restart or next here
    // move its position.
    TRowSource& m_rows;
    int m_limit;
    int m_done = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    // Set before QGuiApplication is constructed so the GUI application, needed for painting and
    // fonts in the print step, runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_reports SOURCE_FOLDER "
                             "[open|condition|sort|members|summary|export|print|csv|text [ROUNDS]]\n");
        return 2;
    }
    const QString source = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // With no step argument every step runs; otherwise only the one named, which is why the
    // csv/text block tests each of its two steps again.
    const auto wanted = [&](const QString& step) { return only.isEmpty() || only == step; };
    QTemporaryDir work;
    // A failed copy ends the run with 1; usage errors above end it with 2.
    if (!work.isValid() || !StartOnCopy(source, work.path()))
        return 1;
    TDm dm;
    // A separate connection to the copied database file, used only by the plain side.
    PlainDatabase plain(work.filePath(u"Data/Drivana.db"_s));
    std::printf("%d visits, %d members\n", dm.DbVisit->recordCount(), dm.DbGomast->recordCount());
    // The leading space lets plainFirstScreen append it straight after the table name; its two
    // placeholders take allDays, which spans every visit.
    const QString visitsWhere = u" WHERE (InDate >= ?) AND (InDate <= ?)"_s;
    const QVariantList allDays{u"1900-01-01"_s, u"9999-12-31"_s};

    if (wanted(u"open"_s)) {
        const PairTimes t = MedianPair(
            7,
            [&](int) {
                ReportRunner::run(dm, request(401));
                FirstScreen(*dm.QrAnalyze);
            },
            [&](int) { plainFirstScreen(plain, visitsWhere, allDays, {}, u"Visit"_s); });
        Report("report 401 over all visits: count + first screen", t);
    }
    if (wanted(u"condition"_s)) {
        ReportRequest r = request(401);
        const ReportFilter f =
            ReportQuery::makeFilter(u"Gono"_s, ReportFilter::Kind::Text, u"010000"_s, u"019999"_s);
        r.conditions.add(u"회원번호"_s, f, ReportQuery::filterLabel(f));
        const PairTimes t = MedianPair(
            7,
            [&](int) {
                ReportRunner::run(dm, r);
                FirstScreen(*dm.QrAnalyze);
            },
            [&](int) {
                plainFirstScreen(plain, visitsWhere + u" AND (Gono >= ?) AND (Gono <= ?)"_s,
                                 allDays + QVariantList{u"010000"_s, u"019999"_s}, {}, u"Visit"_s);
            });
        Report("report 401 re-run with a member number range", t);
    }
    if (wanted(u"sort"_s)) {
        ReportRequest r = request(401);
        r.sortField = u"Name"_s;
        r.sortDirection = u"DESC"_s;
        const PairTimes t = MedianPair(
            5,
            [&](int) {
                ReportRunner::run(dm, r);
                FirstScreen(*dm.QrAnalyze);
            },
            [&](int) {
                plainFirstScreen(plain, visitsWhere, allDays, u" ORDER BY Name DESC"_s, u"Visit"_s);
            });
        Report("report 401 re-run sorted by name, descending", t);
    }
    if (wanted(u"members"_s)) {
        // Well under a millisecond: a round opens it a number of times, and one opening is reported.
        constexpr int Openings = 25;
        const PairTimes t = MedianPair(
            9,
            [&](int) {
                for (int k = 0; k < Openings; ++k) {
                    ReportRunner::run(dm, request(101));
                    FirstScreen(*dm.QrAnalyze);
                }
            },
            [&](int) {
                for (int k = 0; k < Openings; ++k)
                    plainFirstScreen(plain, {}, {}, {}, u"Gomast"_s);
            });
        // Both medians are divided by Openings, so a 10 ms round is reported as 0.4 ms for one
        // opening.
        Report("report 101 on every member: count + first screen", {t.ours / Openings, t.plain / Openings});
    }
    if (wanted(u"summary"_s)) {
        // The plain side: the eight grouped sums and one insert per day in one transaction, into a table
        // shaped as Temp.
        QSqlQuery(plain.db()).exec(u"CREATE TEMP TABLE PlainTemp AS SELECT * FROM Temp WHERE 0"_s);
        // Pass p fills slot p of a day's row: card and cash sums from Registry, Inout3 and Inout,
        // then Inout2 and RacaUsed without a payment kind.
        const QStringList passes{
            u"SELECT Gdate, SUM(Inpay), SUM(Mipay) FROM Registry WHERE GDate >= ? AND GDate <= ? AND PayGubun = '신용카드' GROUP BY GDate"_s,
            u"SELECT Gdate, SUM(Inpay), SUM(Mipay) FROM Registry WHERE GDate >= ? AND GDate <= ? AND PayGubun = '현금' GROUP BY GDate"_s,
            u"SELECT Gdate, SUM(OutPay), 0 FROM Inout3 WHERE GDate >= ? AND GDate <= ? AND PayGubun = '신용카드' GROUP BY GDate"_s,
            u"SELECT Gdate, SUM(OutPay), 0 FROM Inout3 WHERE GDate >= ? AND GDate <= ? AND PayGubun = '현금' GROUP BY GDate"_s,
            u"SELECT Gdate, SUM(InPay), SUM(MiPay) FROM Inout WHERE GDate >= ? AND GDate <= ? AND PayGubun = '신용카드' GROUP BY GDate"_s,
            u"SELECT Gdate, SUM(InPay), SUM(MiPay) FROM Inout WHERE GDate >= ? AND GDate <= ? AND PayGubun = '현금' GROUP BY GDate"_s,
            u"SELECT Gdate, SUM(OutPay), 0 FROM Inout2 WHERE GDate >= ? AND GDate <= ? GROUP BY GDate"_s,
            u"SELECT Gdate, SUM(Pay) + SUM(PrePay), 0 FROM RacaUsed WHERE GDate >= ? AND GDate <= ? GROUP BY GDate"_s};
        // The first four characters of the latest registration date give the year, and both sides
        // summarise that whole year.
        const QString year = dm.Database.scalar(u"SELECT max(GDate) FROM Registry"_s).toString().left(4);
        const QVariantList period{QString(year + u"-01-01"_s), QString(year + u"-12-31"_s)};
        const PairTimes t = MedianPair(
            5, [&](int) { RevenueSummary::compute(dm, period[0].toString(), period[1].toString()); },
            [&](int) {
                // One row of eleven values per day: slots 0 to 7 take the eight passes' first
                // sums, slot 10 adds up every pass's second column, and slots 8 and 9 stay zero.
                // operator[] inserts a zero-filled array for a day not seen yet.
                QHash<QString, std::array<double, 11>> days;
                for (int p = 0; p < passes.size(); ++p) {
                    QSqlQuery q = plain.prepare(passes[p]);
                    q.addBindValue(period[0]);
                    q.addBindValue(period[1]);
                    q.exec();
                    while (q.next()) {
                        // A day found by a later pass reuses the row an earlier pass made, so each
                        // day ends with a single row.
                        auto& row = days[q.value(0).toString()];
                        row[p] = q.value(1).toDouble();
                        row[10] += q.value(2).toDouble();
                    }
                }
                // Clearing and refilling inside one transaction costs one commit per round
                // whatever the number of days.
                plain.db().transaction();
                QSqlQuery(plain.db()).exec(u"DELETE FROM PlainTemp"_s);
                // Twelve placeholders, the day key then the eleven values, so this relies on Temp
                // having twelve columns.
                QSqlQuery ins = plain.prepare(u"INSERT INTO PlainTemp VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"_s);
                // Hash order is arbitrary, so days are inserted in no date order.
                for (auto it = days.cbegin(); it != days.cend(); ++it) {
                    ins.addBindValue(it.key());
                    for (double v : it.value())
                        ins.addBindValue(v);
                    ins.exec();
                }
                plain.db().commit();
            });
        // Temp's record count after the ours rounds is the number of days the summary filled.
        std::printf("summary of %s: %d days\n", qPrintable(year), dm.DbTemp->recordCount());
        Report("revenue summary over a year (Temp filled)", t);
    }
    if (wanted(u"export"_s)) {
        // One run before timing supplies the field list; only visible fields become the plain
        // side's columns, so both workbooks carry the same columns.
        ReportRunner::run(dm, request(101));
        TQuery& q = *dm.QrAnalyze;
        QStringList names;
        for (const FieldDef& f : q.fieldDefs()) {
            if (!f.hidden)
                names << f.name;
        }
        const QString ours = work.filePath(u"ours.xlsx"_s);
        const QString plainFile = work.filePath(u"plain.xlsx"_s);
        const PairTimes t = MedianPair(
            3,
            [&](int) {
                ReportRunner::run(dm, request(101));
                TDataSetRowSource rows(*dm.QrAnalyze);
                Exporter::write(rows, ours, Exporter::Type::Workbook, u"회원 등록 현황"_s);
            },
            [&](int) {
                QSqlQuery sel = plain.prepare(u"SELECT "_s + names.join(u", "_s) + u" FROM Gomast"_s);
                sel.exec();
                lxw_workbook* book = workbook_new(plainFile.toLocal8Bit().constData());
                lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
                for (int c = 0; c < names.size(); ++c)
                    worksheet_write_string(sheet, 0, lxw_col_t(c), names[c].toUtf8().constData(), nullptr);
                lxw_row_t row = 1;
                while (sel.next()) {
                    for (int c = 0; c < names.size(); ++c) {
                        const QVariant v = sel.value(c);
                        // Doubles and 64-bit integers become number cells, nulls leave the cell
                        // empty, and every other value is written as text; row 0 holds the column
                        // names, so data starts at row 1.
                        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
                            worksheet_write_number(sheet, row, lxw_col_t(c), v.toDouble(), nullptr);
                        else if (!v.isNull())
                            worksheet_write_string(sheet, row, lxw_col_t(c),
                                                   v.toString().toUtf8().constData(), nullptr);
                    }
                    ++row;
                }
                // libxlsxwriter writes the file at workbook_close, so the save itself is part of
                // the timed round.
                workbook_close(book);
            });
        Report("export 100,000 members to a workbook", t);
    }
    if (wanted(u"csv"_s) || wanted(u"text"_s)) {
        // Every visit of report 401 to CSV and to text from the open report, as the viewer's "저장" writes
        // it, beside the sqlite3 shell writing the same query's shown columns to CSV.
        ReportRunner::run(dm, request(401));
        QStringList names;
        for (const FieldDef& f : dm.QrAnalyze->fieldDefs()) {
            if (!f.hidden)
                names << f.name;
        }
        // The same shown columns over the same all-day range, with the bounds written into the
        // text because the shell is given no bind values.
        const QString shellSql = u"SELECT "_s + names.join(u", "_s) +
                                 u" FROM Visit WHERE (InDate >= '1900-01-01') AND (InDate <= '9999-12-31')"_s;
        const QString plainFile = work.filePath(u"plain.csv"_s);
        // The shell's standard output goes into the file; waitForFinished(-1) waits with no time
        // limit.
        const auto shell = [&](int) {
            QProcess p;
            p.setStandardOutputFile(plainFile);
            p.start(u"sqlite3"_s, {u"-csv"_s, u"-header"_s, work.filePath(u"Data/Drivana.db"_s), shellSql});
            p.waitForFinished(-1);
        };
        // ROUNDS from the fourth argument, at least 1 even when the text is not a number (toInt
        // gives 0), and 2 when it is absent.
        const int rounds = argc > 3 ? std::max(1, QByteArray(argv[3]).toInt()) : 2;
        // Each pair names a step and its export type; a step not asked for is skipped, and both
        // are timed against the same shell CSV run.
        for (const auto& [step, type] :
             {std::pair{u"csv"_s, Exporter::Type::Csv}, std::pair{u"text"_s, Exporter::Type::Text}}) {
            if (!wanted(step))
                continue;
            const QString ours = work.filePath(u"ours."_s + Exporter::extension(type));
            const PairTimes t = MedianPair(
                rounds,
                [&](int) {
                    TDataSetRowSource rows(*dm.QrAnalyze);
                    const Exporter::Result r = Exporter::write(rows, ours, type, u"기간 방문 현황"_s);
                    // A failed write or a row count different from the open report's is printed
                    // but does not stop the timing.
                    if (!r.ok || r.rows != dm.QrAnalyze->recordCount())
                        std::fprintf(stderr, "export: %d rows of %d\n", r.rows, dm.QrAnalyze->recordCount());
                },
                shell);
            Report(step == u"csv"_s ? "export report 401 to CSV (shell: CSV)"
                                    : "export report 401 to text (shell: CSV)",
                   t);
        }
    }
    if (wanted(u"print"_s)) {
        ReportRunner::run(dm, request(401));
        TQuery& q = *dm.QrAnalyze;
        const QList<int> fields{q.fieldIndex(u"Gono"_s),    q.fieldIndex(u"Name"_s),
                                q.fieldIndex(u"Incount"_s), q.fieldIndex(u"InDate"_s),
                                q.fieldIndex(u"InTime"_s),  q.fieldIndex(u"InWeek"_s)};
        const QList<int> widths{80, 100, 60, 90, 70, 40};
        // Rows enough for fifty pages.
        TDataSetRowSource all(q, fields);
        const QString title = ReportPrint::title(u"기간 방문 현황"_s, u"1900-01-01"_s, u"9999-12-31"_s);
        // Fifty pages of 40 rows as the first guess; the loop below corrects it from the pages
        // actually printed.
        int rowsFor50 = 50 * 40;
        // Up to four trial printouts rescale the row count toward exactly fifty pages; if none
        // reaches fifty, the last estimate is used as it is.
        for (int attempt = 0; attempt < 4; ++attempt) {
            FirstRows probe(all, rowsFor50);
            QPdfWriter w(work.filePath(u"probe.pdf"_s));
            const TBandLayout L = ReportPrint::layout(title, probe, widths);
            w.setPageLayout(L.pageLayout());
            const int pages = L.print(w, probe);
            if (pages == 50)
                break;
            // Scales by 50 over the pages obtained, less five: 2,000 rows making 40 pages gives
            // 2,000 × 50 / 40 − 5 = 2,495; max keeps a zero page count from dividing by zero.
            rowsFor50 = rowsFor50 * 50 / std::max(1, pages) - 5;
        }
        const QString ours = work.filePath(u"ours.pdf"_s);
        const QString plainFile = work.filePath(u"plain.pdf"_s);
        const PairTimes t = MedianPair(
            3,
            [&](int) {
                TDataSetRowSource rows(*dm.QrAnalyze, fields);
                FirstRows first(rows, rowsFor50);
                ReportPrint::layout(title, first, widths).printToPdf(ours, first);
            },
            [&](int) {
                // The same page: title, date, captions, rows of cells with lines, page number.
                QSqlQuery sel = plain.prepare(
                    u"SELECT Gono, Name, Incount, InDate, InTime, InWeek FROM Visit WHERE InDate >= ? AND InDate <= ? LIMIT ?"_s);
                sel.addBindValue(allDays[0]);
                sel.addBindValue(allDays[1]);
                // LIMIT takes the calibrated count, so the plain side draws as many rows as ours
                // prints.
                sel.addBindValue(rowsFor50);
                sel.exec();
                QPdfWriter w(plainFile);
                w.setPageSize(QPageSize(QPageSize::A4));
                w.setResolution(600);
                QPainter p(&w);
                QFont font(u"NanumGothic"_s);
                font.setPointSizeF(8);
                p.setFont(font);
                // Device units per millimetre at 600 dpi, about 23.6; every position below is
                // millimetres times this.
                const double mm = 600 / 25.4;
                const double rowH = 6 * mm;
                // Six equal columns across 200 mm, about 33.3 mm each.
                const double colW = 200 * mm / 6;
                int page = 1;
                double y = 30 * mm;
                p.drawText(QRectF(0, 10 * mm, 200 * mm, 8 * mm), Qt::AlignHCenter, title);
                while (sel.next()) {
                    // A new page starts when the next 6 mm row would pass 285 mm: the first page,
                    // starting at 30 mm, holds 42 rows, and later pages, starting at 20 mm, hold
                    // 44.
                    if (y + rowH > 285 * mm) {
                        p.drawText(QRectF(0, 290 * mm, 200 * mm, 5 * mm), Qt::AlignHCenter,
                                   u"Page. "_s + QString::number(page++));
                        w.newPage();
                        y = 20 * mm;
                    }
                    for (int c = 0; c < 6; ++c) {
                        const QRectF cell(c * colW, y, colW, rowH);
                        p.drawLine(cell.bottomLeft(), cell.bottomRight());
                        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, sel.value(c).toString());
                    }
                    y += rowH;
                }
                // The last page's number is drawn after the loop, since the loop numbers a page
                // only when it leaves it.
                p.drawText(QRectF(0, 290 * mm, 200 * mm, 5 * mm), Qt::AlignHCenter,
                           u"Page. "_s + QString::number(page));
            });
        std::printf("print: %d rows make 50 pages\n", rowsFor50);
        Report("print 50 pages of report 401 to PDF", t);
    }
    return 0;
}

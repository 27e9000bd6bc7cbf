#include "AccountReports.h"
#include "BenchData.h"
#include "CashBook.h"
#include "Clock.h"
#include "Dm.h"
#include "Exporter.h"
#include "ProgramFolder.h"
#include "RowSource.h"
#include "Startup.h"
#include "TFrmAccount.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>

#include <cstdio>

using namespace Qt::StringLiterals;

// bench_cashbook FOLDER: the cash book of the generated data (50,000 entries) in a data folder of its own:
// saving and deleting an entry of a week ago beside the plain window-function update from that entry, the
// ledger's week, exports of the whole book and the "현금 출납부" printout of a year.
namespace {

constexpr int Rounds = 15;

// The plain SQLite work of bringing the balances up from one entry: one statement in the same transaction.
const QString PlainRecompute =
    u"UPDATE Account SET Janpay = r.Bal FROM (SELECT Num, "
    u"COALESCE((SELECT Janpay FROM Account WHERE GDate < :d OR (GDate = :d AND Num < :n) "
    u"ORDER BY GDate DESC, Num DESC LIMIT 1), 0) + SUM(Inpay - Outpay) OVER (ORDER BY GDate, Num) AS Bal "
    u"FROM Account WHERE GDate > :d OR (GDate = :d AND Num >= :n)) AS r "
    u"WHERE Account.Num = r.Num AND Account.Janpay IS NOT r.Bal"_s;

void plainRecompute(QSqlDatabase& db, const QString& date, int num)
{
    QSqlQuery q(db);
    q.prepare(PlainRecompute);
    q.bindValue(u":d"_s, date);
    q.bindValue(u":n"_s, num);
    if (!q.exec())
        std::fprintf(stderr, "plain: %s\n", qPrintable(q.lastError().text()));
}

int plainInsert(QSqlDatabase& db, const QString& date, double in)
{
    QSqlQuery q(db);
    q.prepare(u"INSERT INTO Account (GDate, GaejungCode, GaejungName, InOutText, Inpay, Outpay, Janpay) "
              u"VALUES (?, '0001', '매출', '벤치', ?, 0, 0)"_s);
    q.addBindValue(date);
    q.addBindValue(in);
    q.exec();
    return q.lastInsertId().toInt();
}

// A plain CSV writer over a plain read: the floor under any export of the same rows.
void plainCsv(QSqlDatabase& db, const QString& file)
{
    QSaveFile out(file);
    out.open(QIODevice::WriteOnly);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(u"SELECT GDate, GaejungCode, GaejungName, InOutText, Inpay, Outpay, Janpay FROM Account "
           u"ORDER BY GDate, Num"_s);
    QByteArray buffer = "\xEF\xBB\xBF";
    const QLocale c(QLocale::English);
    while (q.next()) {
        QString line;
        for (int i = 0; i < 4; ++i)
            line += q.value(i).toString() + u',';
        for (int i = 4; i < 7; ++i)
            line += u'"' + c.toString(q.value(i).toLongLong()) + (i < 6 ? u"\","_s : u"\"\r\n"_s);
        buffer += line.toUtf8();
        if (buffer.size() > 1 << 16) {
            out.write(buffer);
            buffer.clear();
        }
    }
    out.write(buffer);
    out.commit();
}

void plainXlsx(QSqlDatabase& db, const QString& file)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(u"SELECT GDate, GaejungCode, GaejungName, InOutText, Inpay, Outpay, Janpay FROM Account "
           u"ORDER BY GDate, Num"_s);
    lxw_row_t row = 1;
    while (q.next()) {
        for (lxw_col_t c = 0; c < 4; ++c)
            worksheet_write_string(sheet, row, c, q.value(c).toString().toUtf8().constData(), nullptr);
        for (lxw_col_t c = 4; c < 7; ++c)
            worksheet_write_number(sheet, row, c, q.value(c).toDouble(), nullptr);
        ++row;
    }
    workbook_close(book);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString folder = BenchFolder(argc, argv, "bench_cashbook PROGRAM_FOLDER");
    if (folder.isEmpty())
        return 2;

    // Only the cash book is copied, into a folder of its own: the generated folder stays as it is.
    QTemporaryDir work;
    ProgramFolder::setPath(work.path());
    if (!Startup::prepareDataFolder().ok)
        return 1;
    {
        TDm dm;
        dm.Database.exec(u"ATTACH DATABASE ? AS gen"_s, {QString(folder + u"/Data/Drivana.db"_s)});
        dm.Database.exec(u"INSERT INTO Account SELECT * FROM gen.Account"_s);
        dm.Database.exec(u"DETACH DATABASE gen"_s);
        // The chart of the generated entries' two codes, for the printout by account.
        dm.Database.exec(u"INSERT INTO GAEJUNG (GaejungCode, GaejungName, InorOut) VALUES "
                         u"('0001', '매출', '수입'), ('0002', '비용', '지출')"_s);
    }
    TDm dm;
    const int entries = dm.Database.scalar(u"SELECT COUNT(*) FROM Account"_s).toInt();
    const QString last = dm.Database.scalar(u"SELECT MAX(GDate) FROM Account"_s).toString();
    const QDate today = QDate::fromString(last, u"yyyy-MM-dd"_s);
    Clock::setFixed(QDateTime(today, QTime(12, 0)));
    const QString weekAgo = today.addDays(-7).toString(u"yyyy-MM-dd"_s);
    std::printf("%d entries, the last of %s; saving on %s\n", entries, qPrintable(last), qPrintable(weekAgo));
    CashBook::recomputeAll(dm);

    // The entry screens post through Dm's component as the ledger leaves it: in book order, narrowed to
    // this week.
    const auto [monday, sunday] = CashBook::weekOf(today);
    dm.DbAccount->setIndexName(u"iGDate"_s);
    dm.DbAccount->setFilter(u"GDate >= ? AND GDate <= ?"_s,
                            {monday.toString(u"yyyy-MM-dd"_s), sunday.toString(u"yyyy-MM-dd"_s)});
    dm.DbAccount->refresh();

    PlainDatabase plain(dm.Database.databaseFile());
    QSqlDatabase& pdb = plain.db();

    // Saving an entry dated a week ago: the post and the balances from it, one transaction on each side.
    // Each round's entry is taken out again, untimed, so every round meets the same book.
    int lastNum = 0;
    const PairTimes save = MedianPair(
        Rounds,
        [&](int) {
            TTable* a = dm.DbAccount;
            a->append();
            a->field(u"GDate"_s).setAsString(weekAgo);
            a->field(u"GaejungCode"_s).setAsString(u"0001"_s);
            a->field(u"GaejungName"_s).setAsString(u"매출"_s);
            a->field(u"InOutText"_s).setAsString(u"벤치"_s);
            a->field(u"Inpay"_s).setAsFloat(12345);
            a->field(u"Outpay"_s).setAsFloat(0);
            a->field(u"Janpay"_s).setAsFloat(0);
            CashBook::postEntry(dm);
            lastNum = a->field(u"Num"_s).asInteger();
        },
        [&](int) {
            pdb.transaction();
            lastNum = plainInsert(pdb, weekAgo, 12345);
            plainRecompute(pdb, weekAgo, lastNum);
            pdb.commit();
        },
        [&](int, bool) {
            if (lastNum == 0)
                return;
            pdb.transaction();
            QSqlQuery(pdb).exec(u"DELETE FROM Account WHERE Num = "_s + QString::number(lastNum));
            plainRecompute(pdb, weekAgo, 0);
            pdb.commit();
            dm.DbAccount->refresh();
            lastNum = 0;
        });
    Report("save an entry of a week ago", save);

    if (qEnvironmentVariableIsSet("CASHBOOK_PARTS")) {
        QElapsedTimer t;
        TTable* a = dm.DbAccount;
        t.start();
        a->append();
        a->field(u"GDate"_s).setAsString(weekAgo);
        a->field(u"Inpay"_s).setAsFloat(5);
        a->post();
        std::printf("post alone %lld us\n", t.nsecsElapsed() / 1000);
        const CashBook::Position at{weekAgo, a->field(u"Num"_s).asInteger()};
        t.restart();
        CashBook::recomputeFrom(dm, at);
        std::printf("recompute alone %lld us\n", t.nsecsElapsed() / 1000);
        t.restart();
        dm.Database.scalar(u"SELECT COUNT(*) FROM Account WHERE GDate > ? OR (GDate = ? AND Num >= ?)"_s,
                           {weekAgo, weekAgo, at.num});
        std::printf("count %lld us\n", t.nsecsElapsed() / 1000);
        t.restart();
        dm.Database.scalar(
            u"SELECT Janpay FROM Account WHERE (GDate, Num) < (?, ?) ORDER BY GDate DESC, Num DESC LIMIT 1"_s,
            {weekAgo, at.num});
        std::printf("base %lld us\n", t.nsecsElapsed() / 1000);
    }

    // Deleting one: each round deletes an entry put there beforehand, untimed.
    int victim = 0;
    const auto plant = [&](int, bool) {
        pdb.transaction();
        victim = plainInsert(pdb, weekAgo, 777);
        plainRecompute(pdb, weekAgo, victim);
        pdb.commit();
        dm.DbAccount->refresh();
    };
    const PairTimes del = MedianPair(
        Rounds, [&](int) { CashBook::deleteEntry(dm, victim); },
        [&](int) {
            pdb.transaction();
            QSqlQuery(pdb).exec(u"DELETE FROM Account WHERE Num = "_s + QString::number(victim));
            plainRecompute(pdb, weekAgo, victim);
            pdb.commit();
        },
        plant);
    Report("delete an entry of a week ago", del);

    // The ledger's week: list and footer on the open screen, beside reading the week's rows and sums.
    {
        TFrmAccount frm;
        frm.show();
        const PairTimes week = MedianPair(
            Rounds,
            [&](int) {
                frm.FormActivate();
                QCoreApplication::processEvents();
            },
            [&](int) {
                QSqlQuery q = plain.prepare(
                    u"SELECT * FROM Account WHERE GDate >= ? AND GDate <= ? ORDER BY GDate, Num"_s);
                ExecRead(q, {monday.toString(u"yyyy-MM-dd"_s), sunday.toString(u"yyyy-MM-dd"_s)});
                QSqlQuery s = plain.prepare(
                    u"SELECT TOTAL(Inpay), TOTAL(Outpay) FROM Account WHERE GDate >= ? AND GDate <= ?"_s);
                ExecRead(s, {monday.toString(u"yyyy-MM-dd"_s), sunday.toString(u"yyyy-MM-dd"_s)});
            });
        Report("ledger: the week's list and footer", week);
    }

    // Exports of the whole book, each format beside the plain CSV loop (and the workbook beside a plain
    // libxlsxwriter loop).
    dm.DbAccount->setFilter(QString());
    dm.DbAccount->setIndexName(u"iGDate"_s);
    dm.DbAccount->refresh();
    const QString out = work.filePath(u"export"_s);
    for (const auto type : {Exporter::Type::Text, Exporter::Type::Csv, Exporter::Type::Html,
                            Exporter::Type::Rtf, Exporter::Type::Workbook}) {
        const PairTimes t = MedianPair(
            3,
            [&](int) {
                TDataSetRowSource rows(*dm.DbAccount);
                Exporter::write(rows, Exporter::fileNameFor(out, type), type, u"금전출납부"_s);
            },
            [&](int) {
                if (type == Exporter::Type::Workbook)
                    plainXlsx(pdb, out + u".plain.xlsx"_s);
                else
                    plainCsv(pdb, out + u".plain.csv"_s);
            });
        const QByteArray what =
            "export the whole book: " + Exporter::extension(type).toUtf8() +
            (type == Exporter::Type::Workbook ? " (plain: libxlsxwriter)" : " (plain: csv)");
        Report(what.constData(), t);
    }

    // The "현금 출납부" printout of a year, rendered into PDF.
    const QString yearFrom = today.addYears(-1).addDays(1).toString(u"yyyy-MM-dd"_s);
    int pages = 0;
    const double print = MedianMicros(3, [&](int) {
        const auto report = AccountReports::build(dm, AccountReports::Kind::CashBook, yearFrom, last);
        QPdfWriter writer(work.filePath(u"year.pdf"_s));
        pages = report->layout.print(writer, *report->rows);
    });
    std::printf("(%d pages)\n", pages);
    Note("print the cash book of a year to PDF", print);

    // CASHBOOK_PDF=FOLDER: the three printouts of the last month there, to be looked at.
    if (const QString dir = qEnvironmentVariable("CASHBOOK_PDF"); !dir.isEmpty()) {
        const QString monthFrom = today.addMonths(-1).toString(u"yyyy-MM-dd"_s);
        for (const auto kind : {AccountReports::Kind::CashBook, AccountReports::Kind::TotalsByAccount,
                                AccountReports::Kind::LedgerByAccount}) {
            const auto report = AccountReports::build(dm, kind, monthFrom, last);
            report->layout.printToPdf(dir + u'/' + report->caption + u".pdf"_s, *report->rows,
                                      report->caption);
        }
    }
    return 0;
}

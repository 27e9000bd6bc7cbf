/*
 * Tests the three account reports by building each one over a period, printing it to a PDF and
 * comparing the text read back from every page. The fixture opens a fresh store before each test
 * and closes it after. book() seeds a small chart and a January book and recomputes the stored
 * balances. print() renders one report and joins the lines of all its pages. inOrder() checks that
 * the expected lines appear as whole lines, in the given order, with any other lines allowed
 * between them.
 */
#include "AccountReports.h"
#include "CashBookFixture.h"
#include "PdfText.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

// The three printouts rendered into PDF and read back as a person reads them, line by line.
class TestAccountReports : public QObject
{
    Q_OBJECT
    CashBookFixture f;

    // Accounts 0001 (income) and 0002 (expense) in the chart, 0009 no longer; a period summary "0000"
    // and an entry before the period, which the stored balances carry.
    void book()
    {
        f.addAccount(u"0001"_s, u"회비"_s, u"수입"_s);
        f.addAccount(u"0002"_s, u"전기료"_s, u"지출"_s);
        f.addAccount(u"0003"_s, u"용품"_s, u"지출"_s);
        // Dated before the January period, so it is never listed, but its 5,000 carries into the
        // first January balance: 5,000 + 30,000 = 35,000.
        f.add(u"2023-12-30"_s, 5000, 0, u"0001"_s, u"회비"_s, u"지난 회비"_s);
        // Added before the 2nd and 3rd, yet printed after them: the reports list entries by date,
        // not by insertion.
        f.add(u"2024-01-05"_s, 20000, 0, u"0001"_s, u"회비"_s, u"추가 회비"_s);
        f.add(u"2024-01-02"_s, 30000, 0, u"0001"_s, u"회비"_s, u"1월 회비"_s);
        f.add(u"2024-01-03"_s, 0, 12000, u"0002"_s, u"전기료"_s, u"전기요금"_s);
        f.add(u"2024-01-04"_s, 3000, 1000, u"0000"_s, u"자료삭제"_s, u"2023-01-01~2023-01-31"_s);
        f.add(u"2024-01-06"_s, 0, 1000, u"0009"_s, u"폐지계정"_s, u"옛 계정"_s);
        // A February entry, outside the January period, so no January report counts it.
        f.add(u"2024-02-01"_s, 0, 700, u"0002"_s, u"전기료"_s, u"2월"_s);
        // The reports print the stored balances, so they must be computed before anything is
        // built.
        CashBook::recomputeAll(*f.dm);
    }

    // Every page's lines, pages joined.
    QStringList print(AccountReports::Kind kind, const QString& from, const QString& to, int* pages = nullptr)
    {
        const auto report = AccountReports::build(*f.dm, kind, from, to);
        const QString file = f.t->folder.file(u"report.pdf"_s);
        // A failed print returns no lines, so the checks that follow fail on missing lines instead
        // of reading a file that does not exist.
        if (!report->layout.printToPdf(file, *report->rows, report->caption))
            return {};
        const QList<PdfWord> words = pdfWords(file);
        QStringList lines;
        // Pages count from 1 and are appended in order, so a row sequence that crosses a page
        // break still reads in book order.
        for (int p = 1; p <= pdfPageCount(words); ++p)
            lines += pdfLines(words, p);
        if (pages)
            *pages = pdfPageCount(words);
        return lines;
    }

    static void inOrder(const QStringList& lines, const QStringList& wanted)
    {
        qsizetype at = 0;
        for (const QString& w : wanted) {
            // Whole-line match starting at the line after the previous hit, so a wanted line that
            // repeats must also appear again further down.
            const qsizetype found = lines.indexOf(w, at);
            QVERIFY2(found >= 0,
                     qPrintable(u"missing or out of order: "_s + w + u"\n"_s + lines.join(u'\n')));
            at = found + 1;
        }
    }

private Q_SLOTS:
    void init() { f.open(); }
    void cleanup() { f.close(); }

    void cashBookShowsTheStoredBalances()
    {
        book();
        // Running balance: 35,000 - 12,000 = 23,000, + 3,000 - 1,000 = 25,000, + 20,000 = 45,000,
        // - 1,000 = 44,000. The footer counts 5 entries with income 53,000 and expense 14,000, and
        // its balance total is their difference, 39,000, not the closing 44,000.
        const QStringList lines = print(AccountReports::Kind::CashBook, u"2024-01-01"_s, u"2024-01-31"_s);
        QVERIFY(lines.join(u'\n').contains(u"현 금 출 납 부"_s));
        QVERIFY(lines.join(u'\n').contains(u"2024-03-13 10:30:00"_s));
        QVERIFY(lines.join(u'\n').contains(u"담당 과장 부장 사장"_s));
        inOrder(lines, {u"년월일 계정코드 계정명 내용 수입 지출 잔금"_s,
                        u"2024-01-02 0001 회비 1월 회비 30,000 0 35,000"_s,
                        u"2024-01-03 0002 전기료 전기요금 0 12,000 23,000"_s,
                        u"2024-01-04 0000 자료삭제 2023-01-01~2023-01-31 3,000 1,000 25,000"_s,
                        u"2024-01-05 0001 회비 추가 회비 20,000 0 45,000"_s,
                        u"2024-01-06 0009 폐지계정 옛 계정 0 1,000 44,000"_s,
                        u"총 5 건 수입합계: 53,000 지출합계: 14,000 잔금합계: 39,000"_s});
    }

    void totalsHaveOneLinePerAccountOfThePeriod()
    {
        book();
        // One line per code used in the period: 0000 gives 3,000 - 1,000 = 2,000, and 0001 gives
        // 30,000 + 20,000 = 50,000. 0009 is listed without a chart entry, 0003 has no entries and
        // no line, so there are 4 lines. The grand totals match the cash book's 53,000, 14,000 and
        // 39,000.
        const QStringList lines =
            print(AccountReports::Kind::TotalsByAccount, u"2024-01-01"_s, u"2024-01-31"_s);
        inOrder(lines, {u"계정별 합계"_s, u"2024-03-13 10:30:00"_s,
                        u"계정코드 계정명 수입금액 지출금액 잔여금액"_s, u"0000 자료삭제 3,000 1,000 2,000"_s,
                        u"0001 회비 50,000 0 50,000"_s, u"0002 전기료 0 12,000 -12,000"_s,
                        u"0009 폐지계정 0 1,000 -1,000"_s, u"총 4 건입니다. 53,000 14,000 39,000"_s});
    }

    // Only accounts still in the chart; numbers restart in each account; a zero subtotal prints empty.
    void ledgerGroupsTheEntriesOfEachAccount()
    {
        book();
        // 0003 has no January entries and gets no group. The grand total of 3 entries, 50,000 and
        // 12,000 leaves out the 0000 and 0009 rows.
        const QStringList lines =
            print(AccountReports::Kind::LedgerByAccount, u"2024-01-01"_s, u"2024-01-31"_s);
        QCOMPARE(lines.mid(0, 2), (QStringList{u"계정별 원장"_s, u"2024-03-13 10:30:00"_s}));
        QCOMPARE(lines.mid(2),
                 (QStringList{u"계정코드: 0001 계정명: 회비"_s, u"1 2024-01-02 1월 회비 30,000 0"_s,
                              u"2 2024-01-05 추가 회비 20,000 0"_s,
                              u"소계 총 2 건 입니다. 수입소계 50,000 지출소계"_s,
                              u"계정코드: 0002 계정명: 전기료"_s, u"1 2024-01-03 전기요금 0 12,000"_s,
                              u"소계 총 1 건 입니다. 수입소계 지출소계 12,000"_s,
                              u"총계 총 3 건 입니다. 수입합계 50,000 지출합계 12,000"_s}));
    }

    void anEmptyPeriodStillPrints()
    {
        book();
        // No 2025 entries: each report still ends with its summary at zero. The cash book's
        // balance total is 0 even though the earlier stored balances are not zero.
        QVERIFY(print(AccountReports::Kind::CashBook, u"2025-01-01"_s, u"2025-01-31"_s)
                    .contains(u"총 0 건 수입합계: 0 지출합계: 0 잔금합계: 0"_s));
        QVERIFY(print(AccountReports::Kind::TotalsByAccount, u"2025-01-01"_s, u"2025-01-31"_s)
                    .contains(u"총 0 건입니다. 0 0 0"_s));
        QVERIFY(print(AccountReports::Kind::LedgerByAccount, u"2025-01-01"_s, u"2025-01-31"_s)
                    .contains(u"총계 총 0 건 입니다. 수입합계 0 지출합계 0"_s));
    }

    // A long period: the title on the first page only, the column headers on every page, the rows in
    // book order across the pages, the summary once at the end.
    void longPeriodBreaksIntoPages()
    {
        // The 120 inserts share one transaction and are balanced afterwards in a single
        // recomputation.
        TTransaction tx(f.dm->Database);
        for (int i = 0; i < 120; ++i)
            f.add(QDate(2024, 1, 1).addDays(i).toString(u"yyyy-MM-dd"_s), 1000, 0, u"0001"_s, u"회비"_s,
                  u"회비 %1"_s.arg(i + 1));
        tx.commit();
        CashBook::recomputeAll(*f.dm);
        int pages = 0;
        const QStringList lines =
            print(AccountReports::Kind::CashBook, u"2024-01-01"_s, u"2024-12-31"_s, &pages);
        // 120 rows are expected to fill at least three pages, so the per-page header check means
        // something.
        QVERIFY(pages >= 3);
        QCOMPARE(lines.filter(u"현 금 출 납 부"_s).size(), 1);
        // Exactly one column header per page.
        QCOMPARE(lines.count(u"년월일 계정코드 계정명 내용 수입 지출 잔금"_s), pages);
        QStringList rows;
        for (int i = 0; i < 120; ++i)
            rows << u"%1 0001 회비 회비 %2 1,000 0 %3"_s
                        .arg(QDate(2024, 1, 1).addDays(i).toString(u"yyyy-MM-dd"_s))
                        .arg(i + 1)
                        .arg(QLocale(QLocale::English).toString((i + 1) * 1000));
        inOrder(lines, rows);
        // The summary is the last line of the last page.
        QCOMPARE(lines.last(), u"총 120 건 수입합계: 120,000 지출합계: 0 잔금합계: 120,000"_s);
    }
};

QTEST_MAIN(TestAccountReports)
#include "tst_accountreports.moc"

/*
 * Prints reports through TBandLayout into PDF and reads them back with PdfText, to check which
 * band lands where across pages. groupedRows gives 70 rows in two groups and reportLayout defines
 * every band kind, its computed items reading page, group and total figures from TBandContext. The
 * tests cover a multi-page grouped report, a printout stopped by goOn, an empty source and labels
 * printed several across the page.
 */
#include "BandLayout.h"
#include "ListRowSource.h"
#include "PdfText.h"
#include "TestFolder.h"

#include <QGuiApplication>
#include <QPdfWriter>
#include <QTest>

using namespace Qt::StringLiterals;

// The band layout printed into PDF and read back: which band comes where, on which pages, with which counts.
class TestBandLayout : public QObject
{
    Q_OBJECT

    // Rows "행001".. in groups "가" (30 rows of 100) and "나" (40 rows of 10).
    static ListRowSource groupedRows()
    {
        QList<QVariantList> rows;
        for (int i = 1; i <= 70; ++i)
            rows.append(
                {i <= 30 ? u"가"_s : u"나"_s, u"행%1"_s.arg(i, 3, 10, QChar(u'0')), i <= 30 ? 100 : 10});
        return ListRowSource({u"묶음"_s, u"이름"_s, u"금액"_s}, {false, false, true}, rows);
    }

    static TBandLayout reportLayout()
    {
        TBandLayout l;
        l.title.height = 20;
        l.title.add(TBandItem::label({0, 0, 190, 12}, u"시험 보고서"_s, Qt::AlignHCenter).font(16, true));
        l.pageHeader.height = 8;
        l.pageHeader.add(
            TBandItem::computed({0, 0, 190, 8}, [](TBandContext& c) { return u"머리 %1"_s.arg(c.page()); }));
        l.columnHeader.height = 8;
        l.columnHeader.add(TBandItem::label({0, 0, 60, 8}, u"이름칸"_s).frame(TBandItem::Box));
        l.columnHeader.add(
            TBandItem::label({60, 0, 40, 8}, u"금액칸"_s, Qt::AlignRight).frame(TBandItem::Box));
        l.groupHeader.height = 8;
        l.groupHeader.add(TBandItem::computed(
            {0, 0, 100, 8}, [](TBandContext& c) { return u"묶음머리 %1"_s.arg(c.text(0)); }));
        l.detail.height = 7;
        l.detail.add(TBandItem::cell({0, 0, 60, 7}, 1));
        l.detail.add(TBandItem::cell({60, 0, 40, 7}, 2, Qt::AlignRight));
        // Column 0 decides the groups: when its text changes, the old group's footer and the new
        // group's header are printed.
        l.groupKey = [](TBandContext& c) { return c.text(0); };
        l.groupFooter.height = 8;
        l.groupFooter.add(TBandItem::computed({0, 0, 190, 8}, [](TBandContext& c) {
            // Count and sum of column 2 within the group: 30 rows × 100 gives "소계 30건 3000", and
            // 40 × 10 gives "소계 40건 400".
            return u"소계 %1건 %2"_s.arg(c.groupCount()).arg(c.groupSum(2));
        }));
        l.summary.height = 8;
        l.summary.add(TBandItem::computed(
            {0, 0, 190, 8}, [](TBandContext& c) { return u"총계 %1건 %2"_s.arg(c.count()).arg(c.sum(2)); }));
        l.pageFooter.height = 8;
        l.pageFooter.add(TBandItem::computed(
            {0, 0, 190, 8}, [](TBandContext& c) { return u"Page. %1"_s.arg(c.page()); }, Qt::AlignHCenter));
        return l;
    }

private Q_SLOTS:
    void bandsComeInTheirPlacesAcrossPages()
    {
        TestFolder folder;
        ListRowSource rows = groupedRows();
        const TBandLayout layout = reportLayout();
        const QString file = folder.file(u"보고서.pdf"_s);
        QVERIFY(layout.printToPdf(file, rows, u"시험"_s));
        const QList<PdfWord> words = pdfWords(file);
        const int pages = pdfPageCount(words);
        // 70 rows of 7 plus headers and footers must spill over at least three pages.
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));

        QStringList body; // every page's lines between its headers and its footer, in order
        for (int page = 1; page <= pages; ++page) {
            QStringList lines = pdfLines(words, page);
            // The title band comes on the first page only, above that page's header.
            if (page == 1)
                QCOMPARE(lines.takeFirst(), u"시험 보고서"_s);
            QCOMPARE(lines.takeFirst(), u"머리 %1"_s.arg(page));
            QCOMPARE(lines.takeFirst(), u"이름칸 금액칸"_s);
            QCOMPARE(lines.takeLast(), u"Page. %1"_s.arg(page));
            // A group header must not be the last thing on a page before the footer.
            QVERIFY2(!lines.last().startsWith(u"묶음머리"_s), "a group header stays with its first row");
            body += lines;
        }
        QStringList expected{u"묶음머리 가"_s};
        for (int i = 1; i <= 70; ++i) {
            if (i == 31)
                expected << u"소계 30건 3000"_s << u"묶음머리 나"_s;
            expected << u"행%1 %2"_s.arg(i, 3, 10, QChar(u'0')).arg(i <= 30 ? 100 : 10);
        }
        expected << u"소계 40건 400"_s << u"총계 70건 3400"_s;
        QCOMPARE(body, expected);
        // Printing the same source again to a QPdfWriter returns its page count, which must equal
        // the first printout's; the writer lives until the end of the statement.
        QCOMPARE(layout.print(*std::make_unique<QPdfWriter>(folder.file(u"again.pdf"_s)), rows), pages);
    }

    // Stopped after a row (the preview's "취소"): the printout ends there with its page footer and no
    // summary, whose total would count rows that were not printed.
    void stoppedPrintoutEndsAtThatRow()
    {
        TestFolder folder;
        ListRowSource rows = groupedRows();
        TBandLayout layout = reportLayout();
        int asked = 0;
        // goOn is asked after each printed row: it returns true for 1 to 4 and false at 5, so
        // printing stops with five rows and asked ends at 5.
        layout.goOn = [&asked](int printed) {
            asked = printed;
            return printed < 5;
        };
        const QString file = folder.file(u"멈춤.pdf"_s);
        QVERIFY(layout.printToPdf(file, rows));
        QCOMPARE(asked, 5);
        const QList<PdfWord> words = pdfWords(file);
        QCOMPARE(pdfPageCount(words), 1);
        QStringList expected{u"시험 보고서"_s, u"머리 1"_s, u"이름칸 금액칸"_s, u"묶음머리 가"_s};
        for (int i = 1; i <= 5; ++i)
            expected << u"행%1 100"_s.arg(i, 3, 10, QChar(u'0'));
        expected << u"Page. 1"_s;
        // No group footer or summary follows the last printed row, yet the page footer still
        // closes the page.
        QCOMPARE(pdfLines(words, 1), expected);
    }

    void emptySourceStillPrintsItsFrame()
    {
        TestFolder folder;
        // No rows at all: the title, headers, summary with zero totals and page footer still
        // print.
        ListRowSource rows({u"묶음"_s, u"이름"_s, u"금액"_s}, {false, false, true}, {});
        const QString file = folder.file(u"빈.pdf"_s);
        QVERIFY(reportLayout().printToPdf(file, rows));
        QCOMPARE(pdfLines(pdfWords(file), 1), (QStringList{u"시험 보고서"_s, u"머리 1"_s, u"이름칸 금액칸"_s,
                                                           u"총계 0건 0"_s, u"Page. 1"_s}));
    }

    // Labels: details across the page, then down; a band taller than the page is printed cut, one a page.
    void detailsAcrossAndOversizedBands()
    {
        TestFolder folder;
        QList<QVariantList> list;
        for (int i = 1; i <= 3; ++i)
            list.append({u"x"_s, u"라벨%1"_s.arg(i), i});
        ListRowSource rows({u"묶음"_s, u"이름"_s, u"금액"_s}, {false, false, true}, list);
        TBandLayout labels;
        // 33.9 mm is about 96 points, so the third label must sit more than 90 points below the
        // first.
        labels.detail.height = 33.9;
        labels.detail.add(TBandItem::cell({5, 5, 80, 8}, 1));
        labels.detailColumns = 2;
        // 95 mm is about 269 points, so the second label lies over 200 points to the right of the
        // first.
        labels.detailPitch = 95;
        const QString file = folder.file(u"라벨.pdf"_s);
        QVERIFY(labels.printToPdf(file, rows));
        QList<PdfWord> words = pdfWords(file);
        QCOMPARE(words.size(), 3);
        std::sort(words.begin(), words.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.text < b.text; });
        QCOMPARE(words[0].text, u"라벨1"_s);
        QCOMPARE(words[0].y, words[1].y);
        QVERIFY(words[1].x > words[0].x + 200); // 95 mm is 269 points
        QCOMPARE(words[2].x, words[0].x);
        QVERIFY(words[2].y > words[0].y + 90); // 33.9 mm is 96 points

        labels.detailColumns = 1;
        // A 400 mm band is taller than the page: each of the 3 rows gets its own page, so print
        // returns 3.
        labels.detail.height = 400;
        QCOMPARE(labels.print(*std::make_unique<QPdfWriter>(folder.file(u"큰.pdf"_s)), rows), 3);
    }
};

// QTEST_MAIN here, with a QGuiApplication, since printing to PDF needs fonts.
QTEST_MAIN(TestBandLayout)
#include "tst_bandlayout.moc"

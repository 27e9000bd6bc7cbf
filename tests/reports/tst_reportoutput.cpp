/*
 * Checks what the report and label printouts put on paper. For reports, ReportRunner fills
 * QrAnalyze, TDataSetRowSource picks its columns, and ReportPrint lays them out and prints them to
 * a PDF. pdfWords reads that PDF back as words with page and position, and pdfLines joins them
 * into lines per page. For labels, buildRecipients fills DmQuery, LabelSheet::build turns it into
 * a label list led by blank positions, TLabelRows yields them in print order and LabelPrint prints
 * them. The clock is fixed so the print date is known.
 */
#include "../output/PdfText.h"
#include "Clock.h"
#include "Dm.h"
#include "LabelPrint.h"
#include "LabelSheet.h"
#include "ReportPrint.h"
#include "ReportRunner.h"
#include "RowSource.h"
#include "TestDataModule.h"

#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// What the reports print: the viewer's pages read back from the PDF, and the mailing labels' positions.
class TestReportOutput : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDataModule> data;
    TDm* dm = nullptr;

    // Every member is marked for mailing and shares the same work address. Dmto picks whether the
    // home or the work address is used.
    void member(const QString& gono, const QString& name, const QString& dmto, const QString& post1,
                const QString& juso11, const QString& juso12)
    {
        dm->Database.exec(
            u"INSERT INTO Gomast (Gono, Name, Dmyn, Dmto, Post1, Juso11, Juso12, Post2, Juso21, "
            "Juso22) VALUES (?, ?, '발송함', ?, ?, ?, ?, '999-999', '직장로 1', '본관')"_s,
            {gono, name, dmto, post1, juso11, juso12});
    }

private Q_SLOTS:
    void init()
    {
        data = std::make_unique<TestDataModule>();
        dm = data->dm.get();
        // Fixes the "출력일" line at 2026-06-10.
        Clock::setFixed(QDateTime(QDate(2026, 6, 10), QTime(9, 0)));
    }
    void cleanup()
    {
        dm = nullptr;
        data.reset();
    }

    // Title with its period, the print date, captions, amounts as shown, page numbers on every page.
    void reportPrintout()
    {
        // 120 rows force at least two pages. The i × 1000 counts check the thousands separator.
        for (int i = 1; i <= 120; ++i)
            dm->Database.exec(
                u"INSERT INTO Visit (Gono, Name, InDate, Incount) VALUES (?, ?, '2026-06-01', ?)"_s,
                {QString::number(i), QString(u"회원"_s + QString::number(i)), i * 1000});
        ReportRequest r;
        r.number = 401;
        r.sDate = u"2026-06-01"_s;
        r.eDate = u"2026-06-30"_s;
        ReportRunner::run(*dm, r);
        TQuery& q = *dm->QrAnalyze;
        // The index list picks the columns and their order: number, name, visit count.
        TDataSetRowSource rows(
            q, {q.fieldIndex(u"Gono"_s), q.fieldIndex(u"Name"_s), q.fieldIndex(u"Incount"_s)});
        const QString title = ReportPrint::title(u"기간 방문 현황"_s, r.sDate, r.eDate);
        QCOMPARE(title, u"기간 방문 현황[2026-06-01~2026-06-30]"_s);
        // Empty dates leave the title without a bracketed period.
        QCOMPARE(ReportPrint::title(u"회원 등록 현황"_s, {}, {}), u"회원 등록 현황"_s);
        const QString pdf = data->folder.file(u"report.pdf"_s);
        // One width per selected column.
        QVERIFY(ReportPrint::layout(title, rows, {60, 120, 80}).printToPdf(pdf, rows));
        const QList<PdfWord> words = pdfWords(pdf);
        const int pages = pdfPageCount(words);
        QVERIFY(pages >= 2);
        const QStringList first = pdfLines(words, 1);
        QCOMPARE(first.value(0), title);
        QCOMPARE(first.value(1), u"출력일 : 2026-06-10"_s);
        QCOMPARE(first.value(2), u"회원번호 회원성명 방문횟수"_s);
        // 1000 is printed as "1,000".
        QCOMPARE(first.value(3), u"1 회원1 1,000"_s);
        // The page number is the last line of the last page.
        QCOMPARE(pdfLines(words, pages).last(), u"Page. "_s + QString::number(pages));
        QVERIFY(pdfLines(words, pages).contains(u"120 회원120 120,000"_s));
    }

    // Three blank positions, then the labels fill the first column downwards: positions four and five.
    // A member mailed at work gets the work address; an empty second line stays empty.
    void labelPositions()
    {
        member(u"0001"_s, u"홍길동"_s, u"자택"_s, u"100-001"_s, u"서울시 중구"_s, QString());
        member(u"0002"_s, u"김철수"_s, u"직장"_s, u"100-002"_s, u"서울시 종로구"_s, u"2층"_s);
        ReportRequest r;
        r.number = 101;
        QVERIFY(ReportRunner::buildRecipients(*dm, r));
        int blanksDone = 0;
        int recipientsDone = 0;
        // Three blank positions come first. The progress callbacks keep the last count reported:
        // three blanks and two recipients.
        const QList<LabelSheet::Label> labels = LabelSheet::build(
            *dm->DmQuery, 3, [&](int done) { blanksDone = done; },
            [&](int done, int) { recipientsDone = done; });
        QCOMPARE(blanksDone, 3);
        QCOMPARE(recipientsDone, 2);
        QCOMPARE(labels.size(), 5);
        // Indexes 0 to 2 are the blanks, and the recipients start at index 3.
        QVERIFY(labels[2].blank());
        QCOMPARE(labels[3].juso1, u"서울시 중구"_s);
        QCOMPARE(labels[3].juso2, QString());
        // Member 0002 is mailed at work, so the work postcode and address are used.
        QCOMPARE(labels[4].zipcode, u"999-999"_s);
        QCOMPARE(labels[4].juso1, u"직장로 1"_s);

        LabelPrint::TLabelRows rows(labels);
        const QString pdf = data->folder.file(u"labels.pdf"_s);
        QVERIFY(LabelPrint::layout().printToPdf(pdf, rows));
        const QList<PdfWord> words = pdfWords(pdf);
        const auto find = [&words](const QString& text) {
            for (const PdfWord& w : words) {
                if (w.text == text)
                    return w;
            }
            return PdfWord{};
        };
        // PDF points per millimetre: 72 / 25.4 ≈ 2.835.
        const double mm = 72.0 / 25.4;
        const PdfWord first = find(u"0001"_s);
        const PdfWord second = find(u"0002"_s);
        QCOMPARE(first.page, 1);
        // Left column, fourth and fifth rows: 16 mm top margin, 33.9 mm labels, the number 17.2 mm down.
        QVERIFY2(std::abs(first.x / mm - (5 + 10.1)) < 1.5, qPrintable(QString::number(first.x / mm)));
        // y = 16 + 3 × 33.9 + 17.2 = 134.9 mm, within 2.5 mm.
        QVERIFY2(std::abs(first.y / mm - (16 + 3 * 33.9 + 17.2)) < 2.5,
                 qPrintable(QString::number(first.y / mm)));
        // The same x means the same column, with the next label one label height further down.
        QVERIFY(std::abs(second.x - first.x) < 1);
        QVERIFY(std::abs((second.y - first.y) / mm - 33.9) < 0.5);
        // Blank positions print nothing, not even the "N" the row source gives them.
        QCOMPARE(find(u"N"_s).text, QString());
        QStringList texts;
        for (const PdfWord& w : words)
            texts << w.text;
        QCOMPARE(texts.count(u"님 귀하 "_s), 2);
        QCOMPARE(find(u"999-999"_s).page, 1);
        // The home postcode of the member mailed at work is not printed.
        QCOMPARE(find(u"100-002"_s).text, QString());
    }

    // Past a page's sixteen labels the second column is filled before the next page starts.
    void labelOrderAcrossColumnsAndPages()
    {
        // Two columns of eight give sixteen positions per page.
        QCOMPARE(LabelSheet::rowsPerColumn(), 8);
        QCOMPARE(LabelSheet::position(7).rect.left(), 5.0);
        // Position 8 starts the right column at 5 + 101.5 = 106.5 mm, back at the 16 mm top.
        QCOMPARE(LabelSheet::position(8).rect.left(), 5.0 + 101.5);
        QCOMPARE(LabelSheet::position(8).rect.top(), 16.0);
        // Position 16 lies on the page after the first, so these pages count from zero.
        QCOMPARE(LabelSheet::position(16).page, 1);
        QList<LabelSheet::Label> labels;
        for (int i = 0; i < 18; ++i)
            labels << LabelSheet::Label{QString::number(i), {}, {}, {}, {}};
        LabelPrint::TLabelRows rows(labels);
        QStringList order;
        // Walks the labels in the order they are printed, row by row across both columns.
        for (rows.restart(); rows.next();)
            order << rows.text(0);
        // Labels run down the columns, but printing runs across the rows: 0 and 8 share the first
        // row, then 1 and 9.
        QCOMPARE(order.mid(0, 4), (QStringList{u"0"_s, u"8"_s, u"1"_s, u"9"_s}));
        // The second page holds labels 16 and 17 in its left column. Its empty right-hand slot
        // beside 16 comes out as "N", and nothing follows 17.
        QCOMPARE(order.mid(16), (QStringList{u"16"_s, u"N"_s, u"17"_s}));
    }
};

QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"

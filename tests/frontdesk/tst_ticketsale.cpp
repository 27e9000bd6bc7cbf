/*
 * Tests selling daily tickets. The sale row is opened from the ticket catalogue, and the typed
 * number of persons becomes a total. The row is then posted or refused, and the test checks
 * whether a receipt is printed and how new catalogue codes are numbered. Each test gets a fresh
 * SalesFixture: rows are inserted straight into its tables and then reloaded into the data module.
 * The receipt is printed to a PDF, which pdftotext turns back into boxed words; these are grouped
 * into lines and checked against the receipt's own line list for text and place.
 */
#include "JoinedRow.h"
#include "ReceiptPrinter.h"
#include "SaleCatalogue.h"
#include "SalesFixture.h"
#include "TicketReceipt.h"
#include "TicketSale.h"

#include "Helpers.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// A word of a PDF page with its box in millimetres from the paper's top left corner.
struct Word
{
    QString text;
    // Coordinates are in millimetres and grow downward, so bottom is larger than top.
    double left, top, right, bottom;
};

// Runs pdftotext with -bbox, which writes each word as an element with its box in PDF points. It
// returns no words if the tool cannot start, takes over 30 seconds or exits with an error, so a
// layout check then fails on the line count.
QList<Word> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Captures xMin, yMin, xMax, yMax and the word's text, in that order.
    static const QRegularExpression re(u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                       u"yMax=\"([\\d.]+)\">([^<]*)</word>"_s);
    // One point is 1/72 inch, so a coordinate of 72 becomes 25.4 mm.
    const double mm = 25.4 / 72;
    QList<Word> words;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(5), m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm,
                      m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm});
    }
    return words;
}

// Words whose boxes share a middle height make one line, top to bottom.
QList<QList<Word>> pdfLines(const QString& pdf)
{
    // Sorting by top, then left, means each word needs comparing only with the line started most
    // recently.
    QList<Word> words = pdfWords(pdf);
    std::sort(words.begin(), words.end(),
              [](const Word& a, const Word& b) { return std::tie(a.top, a.left) < std::tie(b.top, b.left); });
    QList<QList<Word>> lines;
    for (const Word& w : words) {
        const double middle = (w.top + w.bottom) / 2;
        // A word joins the last line when its middle lies strictly inside the height of that
        // line's first word. A first word from 10 to 14 mm takes a word spanning 10.5 to 13.5 mm
        // (middle 12), but not one whose middle is 14 or more.
        if (!lines.isEmpty() && middle > lines.last().first().top && middle < lines.last().first().bottom)
            lines.last().append(w);
        else
            lines.append({w});
    }
    // Line order comes from the tops of their first words; within a line, words are put back in
    // order from left to right.
    for (auto& line : lines)
        std::sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.left < b.left; });
    return lines;
}

} // namespace

// Selling daily admission tickets and the printed receipt.
class TestTicketSale : public QObject
{
    Q_OBJECT

    std::unique_ptr<SalesFixture> f;

    // Adds a ticket kind to the catalogue table Program2; tests call reload afterwards so the data
    // module sees it.
    void ticketKind(const QString& code, const QString& name, double pay)
    {
        f->insert(u"Program2"_s, {{u"ProgramCode"_s, code}, {u"ProgramName"_s, name}, {u"Pay"_s, pay}});
    }

private Q_SLOTS:
    void init()
    {
        // A fresh fixture for every test, so no row or setting carries over from one test to the
        // next.
        f = std::make_unique<SalesFixture>();
        QVERIFY(f->dm);
    }
    void cleanup() { f.reset(); }

    // persons is the typed text, su the stored count and total the price times the count; an empty
    // or blank field counts as one person.
    void sell_data()
    {
        QTest::addColumn<QString>("persons");
        QTest::addColumn<double>("su");
        QTest::addColumn<double>("total");
        QTest::newRow("3 persons at 5,000") << u"3"_s << 3.0 << 15000.0;
        QTest::newRow("emptied field: one person") << u""_s << 1.0 << 5000.0;
        QTest::newRow("blanks only") << u"  "_s << 1.0 << 5000.0;
    }
    void sell()
    {
        QFETCH(QString, persons);
        QFETCH(double, su);
        QFETCH(double, total);
        ticketKind(u"0001"_s, u"1일 입장"_s, 5000);
        f->reload();
        // begin opens a new sale row in Insert state with OutPay preset to the ticket price.
        QVERIFY(TicketSale::begin(*f->dm));
        TTable& row = *f->dm->DbInout2;
        QCOMPARE(row.state(), TDataSet::State::Insert);
        QCOMPARE(row.field(u"OutPay"_s).asFloat(), 5000.0);

        // With no error, the total is the count times the price: 3 × 5000 = 15000.
        const TicketSale::Persons p = TicketSale::leavePersons(persons, 5000);
        QVERIFY(p.error.isEmpty());
        QCOMPARE(p.total, total);
        // An empty message means the row was saved.
        QCOMPARE(TicketSale::post(*f->dm, {u"1일 입장"_s, 5000, persons, p.total}), QString());
        // The stored date, month, weekday and time must match 2024-05-15 at 10:00, and SangCode
        // the ticket code 0001.
        QCOMPARE(joinedRow(f->dm->Database,
                           u"GDate || '|' || GMonth || '|' || GWeek || '|' || GTime || '|' || SangCode"_s,
                           u"FROM Inout2"_s),
                 u"2024-05-15|2024-05|수|10:00|0001"_s);
        QCOMPARE(f->scalar(u"SELECT su FROM Inout2"_s).toDouble(), su);
        QCOMPARE(f->scalar(u"SELECT OutPay FROM Inout2"_s).toDouble(), total);
    }

    // Text that is not a whole number gives the conversion message naming it; a whole number below
    // one gives PersonsText.
    void refusedPersonsKeepTheRowOpen_data()
    {
        QTest::addColumn<QString>("persons");
        QTest::addColumn<QString>("error");
        QTest::newRow("letters") << u"3명"_s << ConversionErrorText(u"3명"_s);
        QTest::newRow("a fraction") << u"2.5"_s << ConversionErrorText(u"2.5"_s);
        QTest::newRow("nobody") << u"0"_s << TicketSale::PersonsText;
        QTest::newRow("fewer than nobody") << u"-2"_s << TicketSale::PersonsText;
    }
    void refusedPersonsKeepTheRowOpen()
    {
        QFETCH(QString, persons);
        QFETCH(QString, error);
        ticketKind(u"0001"_s, u"1일 입장"_s, 5000);
        f->reload();
        QVERIFY(TicketSale::begin(*f->dm));
        QCOMPARE(TicketSale::leavePersons(persons, 5000).error, error);
        // post repeats the check and returns the same message without saving, so the row stays in
        // Insert for the count to be corrected.
        QCOMPARE(TicketSale::post(*f->dm, {u"1일 입장"_s, 5000, persons, 0}), error);
        QCOMPARE(f->dm->DbInout2->state(), TDataSet::State::Insert);
        QCOMPARE(f->count(u"Inout2"_s), 0);
        // Only cancel leaves Insert, and still nothing has been written.
        TicketSale::cancel(*f->dm);
        QCOMPARE(f->dm->DbInout2->state(), TDataSet::State::Browse);
        QCOMPARE(f->count(u"Inout2"_s), 0);
    }

    // With no ticket kinds, begin returns false and never puts the table into Insert.
    void emptyCatalogueSellsNothing()
    {
        f->reload();
        QVERIFY(!TicketSale::begin(*f->dm));
        QCOMPARE(f->dm->DbInout2->state(), TDataSet::State::Browse);
    }

    // Only the SRP-350 setting prints a receipt; another model name, NONE and an unset value do
    // not.
    void printsOnlyForTheReceiptPrinter_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("prints");
        QTest::newRow("SRP-350") << u"SRP-350"_s << true;
        QTest::newRow("YJ_360S/T") << u"YJ_360S/T"_s << false;
        QTest::newRow("NONE") << u"NONE"_s << false;
        QTest::newRow("unset") << QString() << false;
    }
    void printsOnlyForTheReceiptPrinter()
    {
        QFETCH(QString, printer);
        QFETCH(bool, prints);
        // The setting is written into Setup and then reloaded, so printsReceipt reads it through
        // the data module.
        f->dm->Database.exec(u"UPDATE Setup SET Printer = ?"_s, {printer});
        f->reload();
        QCOMPARE(TicketSale::printsReceipt(*f->dm), prints);
    }

    // The next code is the highest numeric code plus one, padded to four digits: 0003, 0009 and
    // 0001 give 0010, and an empty table gives 0001. A single code that is not a number gives no
    // code and a conversion message naming that code.
    void catalogueCodes_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QStringList{} << u"0001"_s << QString();
        QTest::newRow("after 0009") << QStringList{u"0003"_s, u"0009"_s, u"0001"_s} << u"0010"_s << QString();
        QTest::newRow("no number") << QStringList{u"0001"_s, u"A001"_s} << QString()
                                   << ConversionErrorText(u"A001"_s);
    }
    void catalogueCodes()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, next);
        QFETCH(QString, error);
        // The same codes go into both the ticket table and the goods table, so both calls must
        // agree.
        for (const QString& c : codes) {
            ticketKind(c, u"표"_s, 1000);
            f->insert(u"Sangmast"_s, {{u"SangCode"_s, c}, {u"SangPumName"_s, u"공"_s}});
        }
        f->reload();
        const auto tickets = SaleCatalogue::nextCode(*f->dm->DbTicket, u"ProgramCode"_s);
        const auto goods = SaleCatalogue::nextCode(*f->dm->DbSangMast, u"SangCode"_s);
        QCOMPARE(tickets.code, next);
        QCOMPARE(tickets.error, error);
        QCOMPARE(goods.code, next);
        QCOMPARE(goods.error, error);
    }

    // Each line's text, and its place on the paper in tenths of a millimetre from the paper's corner
    // though the PDF's printable area starts 4 mm in and 3 mm down.
    void receiptLayout()
    {
        // The expected lines come from TicketReceipt::lines for the same data, so the printed page
        // is checked against the receipt's own layout.
        const QString pdf = f->folder->file(u"receipt.pdf"_s);
        PdfReceiptPrinter printer(pdf);
        const TicketReceipt::Data data{
            u"1일 입장"_s, 5000, 3, 15000, u"푸른골프"_s, QDateTime(QDate(2024, 5, 15), QTime(10, 0, 7))};
        QCOMPARE(TicketReceipt::print(printer, data), QString());
        const QList<TicketReceipt::Line> expected = TicketReceipt::lines(data);
        // The fifth line carries the total 3 × 5000 with a thousands separator.
        QCOMPARE(expected[4].text, u"  합  계: 15,000 원"_s);
        const auto lines = pdfLines(pdf);
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < lines.size(); ++i) {
            QStringList texts;
            for (const Word& w : lines[i])
                texts << w.text;
            // pdftotext splits words at blanks and drops leading ones, so the expected text is
            // compared with its whitespace collapsed.
            QCOMPARE(texts.join(u' '), expected[i].text.simplified());
            // Heights and offsets are stored in tenths of a millimetre. A height of 40 and a down
            // of 100 give 4 mm and 10 mm, so the first word's top must fall between 9.8 and 12 mm,
            // its bottom no lower than 15.2 mm, and its left between 3.4 and 6.6 mm.
            const double height = expected[i].height / 10.0;
            const double down = expected[i].down / 10.0;
            // The glyphs sit inside the line's cell: below its top, not lower than its height.
            const Word& first = lines[i].first();
            QVERIFY2(first.top >= down - 0.2 && first.top <= down + height * 0.5,
                     qPrintable(u"line %1 top %2 mm"_s.arg(i + 1).arg(first.top)));
            QVERIFY2(first.bottom <= down + height * 1.3,
                     qPrintable(u"line %1 bottom %2 mm"_s.arg(i + 1).arg(first.bottom)));
            // Two leading blanks of a fixed-width face after 1 mm from the left edge.
            QVERIFY2(first.left > 1.0 + height * 0.6 && first.left < 1.0 + height * 1.4,
                     qPrintable(u"line %1 left %2 mm"_s.arg(i + 1).arg(first.left)));
        }
    }

    void printerFailuresNameThePrinter()
    {
        // A printer whose device cannot be had: it returns a null device and sets the error text.
        struct Missing : ReceiptPrinter
        {
            QString name() const override { return u"SRP-350"_s; }
            QPagedPaintDevice* device(QString* error) override
            {
                *error = u"기본 프린터가 없습니다."_s;
                return nullptr;
            }
        } missing;
        const TicketReceipt::Data data{u"1일 입장"_s, 5000, 1, 5000, u"푸른골프"_s, {}};
        // The printer's error comes first, then two carriage returns and the note that the sale
        // data was saved.
        QCOMPARE(TicketReceipt::print(missing, data),
                 u"기본 프린터가 없습니다.\r\r판매 자료는 저장되었습니다."_s);

        // A path inside folders that do not exist makes the PDF printer fail; its message must
        // name the path and still end with the saved note.
        const QString unwritable = f->folder->file(u"no/such/folder/receipt.pdf"_s);
        PdfReceiptPrinter broken(unwritable);
        const QString message = TicketReceipt::print(broken, data);
        QVERIFY2(message.contains(unwritable), qPrintable(message));
        QVERIFY(message.endsWith(u"판매 자료는 저장되었습니다."_s));
    }
};

QTEST_MAIN(TestTicketSale)
#include "tst_ticketsale.moc"

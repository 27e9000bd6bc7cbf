/*
 * Writes the same rows in every Exporter type and reads each file back through readback.py, a
 * Python script printing rows as JSON, to check that text, numbers, separators, markup, line
 * breaks and characters beyond the first plane survive. Other tests cover file naming,
 * permissions, unwritable paths, a full disk simulated by DiskFull, and streaming a TTable's rows
 * with progress reports. Read-back rows are compared as strings: numbers are written without
 * decimals and everything else as text.
 */
#include "DiskFull.h"
#include "Exporter.h"
#include "ListRowSource.h"
#include "TestDataModule.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

// Lets Exporter::Type be a column of the data table in diskFullKeepsTheEarlierFile_data.
Q_DECLARE_METATYPE(Exporter::Type)

// Every export type read back by the programs and libraries that read such files elsewhere.
class TestExporter : public QObject
{
    Q_OBJECT

    // Korean, a character beyond the first plane, separators, quotes, markup, a line break, a negative and an
    // empty number: what each format must carry without loss.
    static ListRowSource sample()
    {
        // The third row's last two cells are null, so they must come out as empty cells.
        return ListRowSource({u"이름"_s, u"메모"_s, u"금액"_s}, {false, false, true},
                             {{u"김철수"_s, u"쉼표, 따옴표\""_s, 1234567},
                              {u"<b>&amp;</b>"_s, u"줄\n바꿈"_s, -500},
                              {u"😀 이모지"_s, QString(), QVariant()}});
    }

    // On a timeout or non-zero exit, stderr is printed and stdout is still parsed; output that is
    // not JSON gives an empty array, which fails the comparisons.
    static QJsonArray readBack(const QString& kind, const QString& file)
    {
        // Debian's own interpreter has the readers installed (a python3 found first on the PATH may not).
        QString python = QStandardPaths::findExecutable(u"python3"_s, {u"/usr/bin"_s});
        // Outside /usr/bin, falls back to whatever python3 the PATH finds.
        if (python.isEmpty())
            python = u"python3"_s;
        QProcess p;
        p.start(python, {QStringLiteral(DRIVANA_SOURCE_DIR "/tests/output/readback.py"), kind, file});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            qWarning() << p.readAllStandardError();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    }

    static QList<QStringList> strings(const QJsonArray& rows)
    {
        QList<QStringList> out;
        for (const QJsonValue& r : rows) {
            QStringList cells;
            for (const QJsonValue& c : r.toArray())
                cells << (c.isDouble() ? QString::number(c.toDouble(), 'f', 0) : c.toString());
            out << cells;
        }
        return out;
    }

    // The numeric column carries ListRowSource's text, so CSV holds "1,234,567" with thousands
    // separators.
    const QList<QStringList> expectedText{{u"이름"_s, u"메모"_s, u"금액"_s},
                                          {u"김철수"_s, u"쉼표, 따옴표\""_s, u"1,234,567"_s},
                                          {u"<b>&amp;</b>"_s, u"줄\n바꿈"_s, u"-500"_s},
                                          {u"😀 이모지"_s, QString(), QString()}};

private Q_SLOTS:
    void csvKeepsEveryCellAndStartsWithTheMark()
    {
        TestFolder folder;
        ListRowSource rows = sample();
        const QString file = folder.file(u"목록.csv"_s);
        const Exporter::Result r = Exporter::write(rows, file, Exporter::Type::Csv);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.rows, 3);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file starts with the UTF-8 byte order mark EF BB BF.
        QCOMPARE(f.read(3), QByteArray("\xEF\xBB\xBF"));
        QCOMPARE(strings(readBack(u"csv"_s, file)), expectedText);
    }

    void htmlNamesItsCharsetAndEscapesMarkup()
    {
        TestFolder folder;
        ListRowSource rows = sample();
        const QString file = folder.file(u"목록.htm"_s);
        QVERIFY(Exporter::write(rows, file, Exporter::Type::Html, u"금전출납부"_s).ok);
        QList<QStringList> back = strings(readBack(u"html"_s, file));
        // The HTML reader's first row is the declared charset, which must be utf-8.
        QCOMPARE(back.takeFirst(), (QStringList{u"charset"_s, u"utf-8"_s}));
        QCOMPARE(back, expectedText);
    }

    // Codes with leading zeros stay text when a spreadsheet opens the HTML: such cells carry the text format
    // that Excel (its class) and LibreOffice (sdnum "@") read; other text and numbers are left plain.
    void htmlMarksCodesAsText()
    {
        TestFolder folder;
        ListRowSource rows({u"번호"_s, u"이름"_s, u"금액"_s}, {false, false, true},
                           {{u"000148"_s, u"김철수"_s, 1000}, {u"06236"_s, u"-"_s, 5}});
        const QString file = folder.file(u"코드.htm"_s);
        QVERIFY(Exporter::write(rows, file, Exporter::Type::Html).ok);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        // The style rule that marks class t as text.
        QVERIFY(html.contains(u".t{mso-number-format:\"\\@\";}"_s));
        const QString text = u"<td class=\"t\" sdnum=\"1042;0;@\">"_s;
        QVERIFY(html.contains(text + u"000148</td><td>김철수</td><td align=\"right\">1,000</td>"_s));
        QVERIFY(html.contains(text + u"06236</td>"_s));
        // Three cells carry the text marking: "000148", "06236" and "-"; "김철수" and the amount are
        // left plain.
        QCOMPARE(html.count(text), 3); // the two codes and the lone "-"
    }

    void textIsOneLinePerRowWithTabs()
    {
        TestFolder folder;
        ListRowSource rows = sample();
        const QString file = folder.file(u"목록.txt"_s);
        QVERIFY(Exporter::write(rows, file, Exporter::Type::Text).ok);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray raw = f.readAll();
        QVERIFY(raw.startsWith("\xEF\xBB\xBF"));
        // Split at CR LF after the three-byte mark: header, three rows, and an empty piece after
        // the final break, five in all.
        const QStringList lines = QString::fromUtf8(raw.mid(3)).split(u"\r\n"_s);
        QCOMPARE(lines.value(0), u"이름\t메모\t금액"_s);
        QCOMPARE(lines.value(2),
                 u"<b>&amp;</b>\t줄 바꿈\t-500"_s); // a break inside a cell would split the row
        // Null cells are empty, so the row ends with two tabs.
        QCOMPARE(lines.value(3), u"😀 이모지\t\t"_s);
        QCOMPARE(lines.size(), 5);
    }

    void rtfCarriesKoreanAsUnicodeEscapes()
    {
        TestFolder folder;
        ListRowSource rows = sample();
        const QString file = folder.file(u"목록.rtf"_s);
        QVERIFY(Exporter::write(rows, file, Exporter::Type::Rtf).ok);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray raw = f.readAll();
        for (const char c : raw)
            QVERIFY2(uchar(c) < 0x80, "RTF is 7-bit text");
        QVERIFY(raw.contains("\\u-20928?")); // 김
        // The row definition is written once: a result of many rows and columns does not repeat it per row.
        QCOMPARE(raw.count("\\trowd"), 1);
        QCOMPARE(raw.count("\\cellx"), 3);
        // Four row ends: the header and three rows.
        QCOMPARE(raw.count("\\row"), 4);
        QString text;
        for (const QStringList& line : strings(readBack(u"rtf"_s, file)))
            text += line.join(QString()); // unrtf may break a cell where an escape meets plain text
        qsizetype at = 0;
        // Each cell must be found after the previous one, so the order is checked as well as the
        // presence.
        for (const QString& cell : {u"이름"_s, u"금액"_s, u"김철수"_s, u"쉼표, 따옴표\""_s, u"1,234,567"_s,
                                    u"<b>&amp;</b>"_s, u"바꿈"_s, u"-500"_s, u"이모지"_s}) {
            const qsizetype found = text.indexOf(cell, at);
            QVERIFY2(found >= 0, qPrintable(cell + u" after "_s + text.mid(at)));
            at = found + cell.size();
        }
    }

    void workbookHasNumbersAsNumbers()
    {
        TestFolder folder;
        ListRowSource rows = sample();
        const QString file = folder.file(u"목록.xlsx"_s);
        QVERIFY(Exporter::write(rows, file, Exporter::Type::Workbook, u"금전출납부: 1/2"_s).ok);
        const QJsonArray back = readBack(u"xlsx"_s, file);
        // Five rows: the sheet row, the header and three data rows.
        QCOMPARE(back.size(), 5);
        // From "금전출납부: 1/2" the ':' and '/' are dropped, leaving "금전출납부 12".
        QCOMPARE(back[0].toArray()[1].toString(), u"금전출납부 12"_s); // a sheet name takes no ':' or '/'
        QCOMPARE(strings({back[1]}).value(0), expectedText[0]);
        QCOMPARE(back[2].toArray()[1].toString(), u"쉼표, 따옴표\""_s);
        // Amounts are stored as numbers, not as the separated text.
        QVERIFY(back[2].toArray()[2].isDouble());
        QCOMPARE(back[2].toArray()[2].toDouble(), 1234567.0);
        QCOMPARE(back[3].toArray()[2].toDouble(), -500.0);
        QCOMPARE(back[4].toArray()[0].toString(), u"😀 이모지"_s);
        QVERIFY(back[4].toArray()[2].isNull());
        // No temporary ".export" file is left in the folder.
        QVERIFY(QDir(folder.path()).entryList(QDir::Hidden | QDir::Files).filter(u".export"_s).isEmpty());
    }

    void extensionIsAppendedUnlessTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("written");
        // The type's extension is added unless the name already ends with it in any case: "a.CSV"
        // stays as it is, while "a.html" gets ".htm" because Html's extension is htm.
        QTest::newRow("none") << u"/tmp/장부"_s << int(Exporter::Type::Csv) << u"/tmp/장부.csv"_s;
        QTest::newRow("other case") << u"/tmp/a.CSV"_s << int(Exporter::Type::Csv) << u"/tmp/a.CSV"_s;
        QTest::newRow("another type's") << u"/tmp/a.txt"_s << int(Exporter::Type::Csv) << u"/tmp/a.txt.csv"_s;
        QTest::newRow("no dot") << u"/tmp/acsv"_s << int(Exporter::Type::Csv) << u"/tmp/acsv.csv"_s;
        QTest::newRow("html") << u"/tmp/a.html"_s << int(Exporter::Type::Html) << u"/tmp/a.html.htm"_s;
        QTest::newRow("old workbook")
            << u"/tmp/a.xls"_s << int(Exporter::Type::Workbook) << u"/tmp/a.xls.xlsx"_s;
        QTest::newRow("workbook") << u"/tmp/a.Xlsx"_s << int(Exporter::Type::Workbook) << u"/tmp/a.Xlsx"_s;
    }
    void extensionIsAppendedUnlessTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, type);
        QFETCH(QString, written);
        QCOMPARE(Exporter::fileNameFor(typed, Exporter::Type(type)), written);
        // The file dialog filter for a type maps back to that same type.
        QCOMPARE(Exporter::typeOfFilter(Exporter::filter(Exporter::Type(type))), Exporter::Type(type));
    }

    // A workbook gets the permissions any other export gets: those of a new file of the user's, or of the
    // file it replaces.
    void workbookPermissionsAreTheUsualOnes()
    {
#ifdef Q_OS_UNIX
        // With umask 022 a new file gets read access for group and others; the old mask is put
        // back at the end.
        const mode_t before = umask(022);
        TestFolder folder;
        const auto written = [&](Exporter::Type type, const QString& name) {
            ListRowSource rows = sample();
            const QString file = folder.file(name + u'.' + Exporter::extension(type));
            // QVERIFY returns from the function it is in, so it sits in a void lambda while the
            // outer lambda returns the permissions.
            [&] { QVERIFY(Exporter::write(rows, file, type).ok); }();
            return QFile::permissions(file);
        };
        const QFileDevice::Permissions text = written(Exporter::Type::Csv, u"목록"_s);
        QVERIFY(text.testFlag(QFileDevice::ReadGroup) && text.testFlag(QFileDevice::ReadOther));
        QCOMPARE(written(Exporter::Type::Workbook, u"목록"_s), text);
        const QString kept = folder.file(u"남김.xlsx"_s);
        QVERIFY(QFile(kept).open(QIODevice::WriteOnly));
        // A file to be replaced, with owner read and write and group read only; the workbook
        // written over it must keep exactly these.
        QVERIFY(QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup));
        QCOMPARE(written(Exporter::Type::Workbook, u"남김"_s),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser | QFileDevice::ReadGroup);
        // No temporary file with ".export-" in its name remains.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Hidden | QDir::Files).filter(u".export-"_s),
                 QStringList());
        umask(before);
#endif
    }

    void aFileThatCannotBeWrittenIsReported()
    {
        TestFolder folder;
        for (const auto type : {Exporter::Type::Csv, Exporter::Type::Workbook}) {
            ListRowSource rows = sample();
            // The subfolder does not exist, so both the text and the workbook export must fail and
            // create nothing.
            const QString file = folder.file(u"없는폴더/목록."_s + Exporter::extension(type));
            const Exporter::Result r = Exporter::write(rows, file, type);
            QVERIFY(!r.ok);
            QVERIFY2(r.error.startsWith(u"파일을 저장할 수 없습니다."_s), qPrintable(r.error));
            QVERIFY(!QFile::exists(file));
        }
    }

    // A full disk in the middle of an export: a Korean message, and the good file of an earlier export
    // under that name stays whole, with nothing beside it; with room the export goes through.
    void diskFullKeepsTheEarlierFile_data()
    {
        QTest::addColumn<Exporter::Type>("type");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("limit");
        for (const auto type : {Exporter::Type::Text, Exporter::Type::Csv, Exporter::Type::Html,
                                Exporter::Type::Rtf, Exporter::Type::Workbook}) {
            // 5000 rows with a 64 KiB limit fail part-way through writing.
            QTest::addRow("%s, full half-way", qPrintable(Exporter::extension(type)))
                << type << 5000 << 64 * 1024;
            // Few rows stay in the file's buffer until the end: the last write is the one that fails.
            QTest::addRow("%s, full at the end", qPrintable(Exporter::extension(type))) << type << 3 << 0;
        }
    }
    void diskFullKeepsTheEarlierFile()
    {
        QFETCH(Exporter::Type, type);
        QFETCH(int, rowCount);
        QFETCH(int, limit);
        TestFolder folder;
        const QString file = folder.file(u"목록."_s + Exporter::extension(type));
        const QByteArray earlier = "the export of yesterday";
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        QList<QVariantList> many;
        for (int i = 0; i < rowCount; ++i)
            many.append({u"회원 %1"_s.arg(i), u"메모 "_s.repeated(20), i});
        ListRowSource rows({u"이름"_s, u"메모"_s, u"금액"_s}, {false, false, true}, many);
        Exporter::Result r;
        {
            // The limit holds only inside this block, so the second export below runs without it.
            DiskFull full{rlim_t(limit)};
            QVERIFY(full.isSet());
            r = Exporter::write(rows, file, type);
        }
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(u"파일을 저장할 수 없습니다."_s), qPrintable(r.error));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), earlier);
        f.close();
        // Only the earlier file is in the folder: whatever was partly written has been removed.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(file).fileName()});

        // With room again, the same export succeeds and writes every row.
        r = Exporter::write(rows, file, type);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.rows, rowCount);
    }

    // A table component as the source: its visible fields, their display formats, every row in its order,
    // with the progress told and the component's own position left alone.
    void tableRowsStreamWithDisplayFormats()
    {
        TestDataModule t;
        TTable* account = t.dm->DbAccount;
        for (int i = 0; i < 300; ++i) {
            account->append();
            account->field(u"GDate"_s).setAsString(u"2024-01-01"_s);
            account->field(u"InOutText"_s).setAsString(u"내용 %1"_s.arg(i));
            account->field(u"Inpay"_s).setAsFloat(1000.0 * i);
            account->post();
        }
        // The hidden Num field must not become a column.
        account->setFieldVisible(u"Num"_s, false);
        account->first();
        TDataSetRowSource rows(*account);
        QCOMPARE(rows.caption(0), u"GDate"_s);
        QList<int> seen;
        const QString file = t.folder.file(u"장부.csv"_s);
        const Exporter::Result r =
            Exporter::write(rows, file, Exporter::Type::Csv, {}, [&](int done, int total) {
                QCOMPARE(total, 300);
                seen << done;
            });
        QVERIFY(r.ok);
        // Progress is reported after 256 rows and at the end with 300, each time with the total.
        QCOMPARE(seen, (QList<int>{256, 300}));
        // After the export the table is still on its first record, where first() left it.
        QCOMPARE(account->recNo(), 0);
        const QList<QStringList> back = strings(readBack(u"csv"_s, file));
        QCOMPARE(back.size(), 301);
        QCOMPARE(back[0].mid(0, 4),
                 (QStringList{u"GDate"_s, u"GaejungCode"_s, u"GaejungName"_s, u"InOutText"_s}));
        QCOMPARE(back[300][3], u"내용 299"_s);
        // Row 299 has 299 × 1000 = 299000, shown with its display format as "299,000".
        QCOMPARE(back[300][4], u"299,000"_s);
    }
};

// GUI-less main; TestDataModule and the exporters need no GUI.
QTEST_GUILESS_MAIN(TestExporter)
#include "tst_exporter.moc"

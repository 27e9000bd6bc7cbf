/*
 * Writes Paradox tables with ParadoxWriter into temporary folders and reads them back through
 * ParadoxTable, checking the field layout, the values of each type, nulls, the row range and the
 * error texts. Each writer lives in its own inner scope and is gone before the reader opens the
 * same file. Reading is checked by field lookup, by readRow in order and in jumps, and with a memo
 * file whose name differs only in case. The failure cases check that open returns false with a
 * non-empty error text and leaves the table closed.
 */
#include "ParadoxTable.h"
#include "ParadoxWriter.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

using namespace Qt::StringLiterals;

using FT = ParadoxTable::FieldType;

class TestParadoxTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every field kind the old tables use, written through pxlib and read back with its value and type.
    void readsBackEveryFieldKind()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"Gomast.DB"_s);
        const QString longMemo = u"회원 메모 "_s.repeated(40); // far beyond the part kept in the row
        {
            ParadoxWriter w;
            // The order of the fields fixes the column indexes checked below: 0 is the AutoInc No,
            // 1 Name, 2 BirthDay, 10 Memo and 11 Raw. Memo is given a size of 10, far below the
            // length of longMemo.
            QVERIFY2(w.create(file, {{u"No"_s, FT::AutoInc},
                                     {u"Name"_s, FT::Alpha, 20},
                                     {u"BirthDay"_s, FT::Date},
                                     {u"InTime"_s, FT::Time},
                                     {u"Stamp"_s, FT::Timestamp},
                                     {u"Status"_s, FT::Logical},
                                     {u"Cnt"_s, FT::Short},
                                     {u"RacaNo"_s, FT::Long},
                                     {u"Pay"_s, FT::Currency},
                                     {u"Incount"_s, FT::Number},
                                     {u"Memo"_s, FT::Memo, 10},
                                     {u"Raw"_s, FT::Bytes, 4}}),
                     qPrintable(w.errorString()));
            // One value per field in field order, including a negative short and a fractional
            // currency.
            QVERIFY2(w.append({7, u"홍길동"_s, QDate(1980, 3, 15), QTime(13, 45, 30),
                               QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)), true, short(-3), 123456,
                               15000.5, 2.25, longMemo, QByteArray("\x01\x02\x03\x04", 4)}),
                     qPrintable(w.errorString()));
            // Stamp and Raw are left null while the other fields hold edge values: midnight,
            // false, zeros and a negative number.
            QVERIFY(w.append({12, u"김"_s, QDate(2001, 1, 1), QTime(0, 0), QVariant(), false, 0, 0, 0.0, -1.0,
                              u"짧음"_s, QVariant()}));
            // A row of twelve nulls, one for every field, including the AutoInc.
            QVERIFY(w.append({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                              QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}));
        }

        ParadoxTable t;
        QVERIFY2(t.open(file), qPrintable(t.errorString()));
        // Three rows were appended, so valid row indexes are 0 to 2 and index 3 is past the end.
        QCOMPARE(t.rowCount(), 3);
        QCOMPARE(t.fields().size(), 12);
        QCOMPARE(t.fields().at(1).name, u"Name"_s);
        QCOMPARE(t.fields().at(1).size, 20);
        QCOMPARE(t.fields().at(0).type, FT::AutoInc);
        QCOMPARE(t.fields().at(10).type, FT::Memo);
        // Lookup by name ignores case: "BIRTHDAY" finds BirthDay at index 2, and an unknown name
        // gives -1.
        QCOMPARE(t.fieldIndex(u"BIRTHDAY"_s), 2);
        QCOMPARE(t.fieldIndex(u"Nothing"_s), -1);

        QList<QVariant> row;
        QVERIFY2(t.readRow(0, row), qPrintable(t.errorString()));
        // Compared as a whole QVariant rather than converted, so the AutoInc must come back as an
        // int holding 7.
        QCOMPARE(row.at(0), QVariant(7));
        QCOMPARE(row.at(1).toString(), u"홍길동"_s);
        QCOMPARE(row.at(2).toDate(), QDate(1980, 3, 15));
        QCOMPARE(row.at(3).toTime(), QTime(13, 45, 30));
        QCOMPARE(row.at(4).toDateTime(), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)));
        QCOMPARE(row.at(5), QVariant(true));
        QCOMPARE(row.at(6).toInt(), -3);
        QCOMPARE(row.at(7).toInt(), 123456);
        QCOMPARE(row.at(8).toDouble(), 15000.5);
        QCOMPARE(row.at(9).toDouble(), 2.25);
        // The whole memo comes back even though the field was declared only 10 wide.
        QCOMPARE(row.at(10).toString(), longMemo);
        QCOMPARE(row.at(11).toByteArray(), QByteArray("\x01\x02\x03\x04", 4));

        QVERIFY(t.readRow(1, row));
        QCOMPARE(row.at(0), QVariant(12));
        QCOMPARE(row.at(1).toString(), u"김"_s);
        // Midnight must come back as a time, not as an empty field.
        QCOMPARE(row.at(3).toTime(), QTime(0, 0));
        QCOMPARE(row.at(5), QVariant(false)); // false is a value, not an empty field
        QCOMPARE(row.at(9).toDouble(), -1.0);
        QCOMPARE(row.at(10).toString(), u"짧음"_s);

        QVERIFY(t.readRow(2, row));
        // An all-null row still has one entry per field.
        QCOMPARE(row.size(), 12);
        // Starts at 1, so the AutoInc column of this row is left unchecked.
        for (int i = 1; i < row.size(); ++i)
            QVERIFY2(row.at(i).isNull(), qPrintable(t.fields().at(i).name));

        QVERIFY(!t.readRow(3, row));
    }

    // Many rows spread over several blocks of the file come back all, in order.
    void readsEveryRowOfALargeTable()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"Visit.DB"_s);
        // Each Gono is the row number padded to five digits with zeros, e.g. 42 becomes "00042".
        constexpr int rows = 5000;
        {
            ParadoxWriter w;
            QVERIFY(w.create(file, {{u"No"_s, FT::AutoInc}, {u"Gono"_s, FT::Alpha, 20}}));
            for (int i = 1; i <= rows; ++i)
                QVERIFY(w.append({i, u"%1"_s.arg(i, 5, 10, QChar(u'0'))}));
        }
        ParadoxTable t;
        QVERIFY(t.open(file));
        QCOMPARE(t.rowCount(), rows);
        QList<QVariant> row;
        // Numbers were written from 1, so row index i holds No i + 1.
        for (int i = 0; i < rows; ++i) {
            QVERIFY(t.readRow(i, row));
            QCOMPARE(row.at(0).toInt(), i + 1);
        }
        // After the loop, row holds the last row (index 4999), whose Gono is the padded "05000".
        QCOMPARE(row.at(1).toString(), u"05000"_s);
        // Out of order as well: back to the first block, over several blocks and back by one.
        for (const int i : {0, rows - 1, 17, 4321, 4320, 2}) {
            // Each jump forces readRow to find a row far from the one read before.
            QVERIFY(t.readRow(i, row));
            QCOMPARE(row.at(0).toInt(), i + 1);
        }
    }

    // Old folders spell the memo file's extension in either case.
    void findsTheMemoFileWhateverItsCase()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"Gomast.DB"_s);
        // Seven characters repeated ten times give 70, well beyond the memo field's size of 10, so
        // the value has to come from the memo file.
        const QString memo = u"가나다라마바사"_s.repeated(10);
        {
            ParadoxWriter w;
            QVERIFY(w.create(file, {{u"Memo"_s, FT::Memo, 10}}));
            QVERIFY(w.append({memo}));
        }
        // The writer left Gomast.MB beside Gomast.DB. After renaming it to lower case, open must
        // still find it.
        QVERIFY(QFile::rename(dir.filePath(u"Gomast.MB"_s), dir.filePath(u"gomast.mb"_s)));
        ParadoxTable t;
        QVERIFY(t.open(file));
        QList<QVariant> row;
        QVERIFY2(t.readRow(0, row), qPrintable(t.errorString()));
        QCOMPARE(row.at(0).toString(), memo);
    }

    // A value wider than its field would be written past the record: the writer refuses it.
    void writerRefusesAValueWiderThanItsField()
    {
        QTemporaryDir dir;
        ParadoxWriter w;
        // With a width of 4, the two-syllable name is accepted and the three-syllable one is
        // refused.
        QVERIFY(w.create(dir.filePath(u"Gomast.DB"_s), {{u"Name"_s, FT::Alpha, 4}}));
        QVERIFY(w.append({u"홍길"_s}));
        QVERIFY(!w.append({u"홍길동"_s}));
        // The refusal's error text names the field.
        QVERIFY(w.errorString().contains(u"Name"_s));
    }

    void refusesWhatIsNotATable()
    {
        QTemporaryDir dir;
        ParadoxTable t;
        // A missing file fails to open and leaves an error text.
        QVERIFY(!t.open(dir.filePath(u"Missing.DB"_s)));
        QVERIFY(!t.errorString().isEmpty());

        const QString junk = dir.filePath(u"Junk.DB"_s);
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Three thousand bytes of 'x' make a file with no valid table header.
        f.write(QByteArray(3000, 'x'));
        f.close();
        QVERIFY(!t.open(junk));
        // In Korean for the operator; pxlib's English words only follow in parentheses.
        QVERIFY2(t.errorString().startsWith(u"Paradox 테이블이 아니거나 손상된 파일입니다."_s),
                 qPrintable(t.errorString()));
        // A failed open leaves the table closed.
        QVERIFY(!t.isOpen());

        // Memos that live in a missing `.MB` cannot be read: the table says so instead of failing row by row.
        const QString withMemo = dir.filePath(u"Gomast.DB"_s);
        {
            ParadoxWriter w;
            QVERIFY(w.create(withMemo, {{u"Memo"_s, FT::Memo, 10}}));
            QVERIFY(w.append({u"긴 메모"_s.repeated(20)}));
        }
        // The memo file is removed after the writer is gone, so the table file still refers to
        // memos it can no longer reach.
        QVERIFY(QFile::remove(dir.filePath(u"Gomast.MB"_s)));
        QVERIFY(!t.open(withMemo));
        // The error text names the missing file kind, so the whole open fails.
        QVERIFY2(t.errorString().contains(u".MB"_s), qPrintable(t.errorString()));
    }
};

QTEST_GUILESS_MAIN(TestParadoxTable)
#include "tst_paradoxtable.moc"

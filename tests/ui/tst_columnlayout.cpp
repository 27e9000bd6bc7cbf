/*
 * Tests that ColumnLayout saves a table header's widths, order and hidden columns to Drivana.ini
 * in the test folder and restores them. It also tests that restore refuses, leaving the header as
 * it was, when the stored state is missing, unreadable, cut short, or covers more columns than the
 * model has. Each test makes its own TestFolder, so the ini file starts empty.
 */
#include "ColumnLayout.h"
#include "IniFile.h"
#include "TestFolder.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

class TestColumnLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void savedLayoutComesBack()
    {
        TestFolder folder;
        QStandardItemModel model(2, 4);
        int defaultWidth = 0;
        {
            QTableView grid;
            grid.setModel(&model);
            QHeaderView* header = grid.horizontalHeader();
            defaultWidth = header->sectionSize(1);
            // Adding 57 makes the saved width differ from the default, so a restore that did
            // nothing fails the later check.
            header->resizeSection(1, defaultWidth + 57);
            // Logical column 3 moves to visual position 0, which logicalIndex(0) checks after the
            // restore.
            header->moveSection(3, 0);
            header->hideSection(2);
            QVERIFY(ColumnLayout::save(header, u"CUST"_s));
        }
        // Korean section names stay readable in the file.
        QVERIFY(ColumnLayout::save(QTableView().horizontalHeader(), u"A회원명단"_s));
        TIniFile ini(folder.file(u"Drivana.ini"_s));
        QVERIFY(ini.valueExists(u"CUST"_s, u"Columns"_s));
        QVERIFY(ini.sectionExists(u"A회원명단"_s));

        QTableView grid;
        grid.setModel(&model);
        QHeaderView* header = grid.horizontalHeader();
        // A fresh grid starts at the default width, so the change seen afterwards comes from
        // restore.
        QCOMPARE(header->sectionSize(1), defaultWidth);
        QVERIFY(ColumnLayout::restore(header, u"CUST"_s));
        QCOMPARE(header->sectionSize(1), defaultWidth + 57);
        QCOMPARE(header->logicalIndex(0), 3);
        QVERIFY(header->isSectionHidden(2));
    }

    void unusableStateLeavesDefault_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("missing") << QString();
        QTest::newRow("not base64") << u"@@@ not a state @@@"_s;
        QTest::newRow("base64 of garbage")
            << QString::fromLatin1(QByteArray("garbage bytes here").toBase64());
        QTest::newRow("cut short") << u"cut"_s; // replaced by half of a real state below
    }

    void unusableStateLeavesDefault()
    {
        QFETCH(QString, stored);
        TestFolder folder;
        QStandardItemModel model(2, 4);
        // The cut-short case needs real state bytes: a header with section 0 at 300 is saved, then
        // halved before encoding, so the value is valid base64 of a truncated state.
        if (QTest::currentDataTag() == "cut short"_ba) {
            QTableView source;
            source.setModel(&model);
            source.horizontalHeader()->resizeSection(0, 300);
            const QByteArray state = source.horizontalHeader()->saveState();
            stored = QString::fromLatin1(state.left(state.size() / 2).toBase64());
        }
        // For the missing case nothing is written, so the key is absent.
        if (!stored.isEmpty())
            QVERIFY(TIniFile(folder.file(u"Drivana.ini"_s)).writeString(u"CUST"_s, u"Columns"_s, stored));

        QTableView grid;
        grid.setModel(&model);
        QHeaderView* header = grid.horizontalHeader();
        // Width 111 marks the state before restore; comparing the whole saveState as well catches
        // any partial change.
        header->resizeSection(0, 111);
        const QByteArray before = header->saveState();
        QVERIFY(!ColumnLayout::restore(header, u"CUST"_s));
        QCOMPARE(header->saveState(), before);
        QCOMPARE(header->sectionSize(0), 111);
    }

    void stateOfOtherColumns_data()
    {
        QTest::addColumn<int>("savedColumns");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("applied");
        // A column added since: the known columns keep their widths, the new one comes in at its default.
        QTest::newRow("fewer saved") << 3 << 5 << true;
        // A column gone since: the header would claim sections the model lacks; keep the default instead.
        QTest::newRow("more saved") << 4 << 3 << false;
    }

    void stateOfOtherColumns()
    {
        QFETCH(int, savedColumns);
        QFETCH(int, columns);
        QFETCH(bool, applied);
        TestFolder folder;
        {
            // This model and grid are scoped so they are gone before the model with the other
            // column count is made.
            QStandardItemModel saved(2, savedColumns);
            QTableView grid;
            grid.setModel(&saved);
            grid.horizontalHeader()->resizeSection(0, 250);
            QVERIFY(ColumnLayout::save(grid.horizontalHeader(), u"SALES"_s));
        }
        QStandardItemModel model(2, columns);
        QTableView grid;
        grid.setModel(&model);
        QHeaderView* header = grid.horizontalHeader();
        const int defaultWidth = header->sectionSize(0);

        QCOMPARE(ColumnLayout::restore(header, u"SALES"_s), applied);
        QCOMPARE(header->count(), columns);
        QCOMPARE(header->sectionSize(0), applied ? 250 : defaultWidth);
        // The last column is new in the fewer-saved case (column 4 of 5) and untouched in the
        // refused case, so it keeps the default either way.
        QCOMPARE(header->sectionSize(columns - 1), defaultWidth);
    }
};

// QTEST_MAIN makes the application object the widgets need and runs each slot, once per data row.
QTEST_MAIN(TestColumnLayout)
#include "tst_columnlayout.moc"

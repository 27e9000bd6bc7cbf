/*
 * Tests ProgramCatalog and Trainers on the basic item tables and on programs. It covers how new
 * four-digit codes are numbered, what the input and confirm boxes ask, which input is refused, and
 * what a program copies from the chosen items. Answers are queued on Dialogs before each call, and
 * the shown dialogs are cleared at the start of each test so the lists of messages and questions
 * start empty.
 */
#include "Helpers.h"
#include "ProgramCatalog.h"
#include "ProgramsFixture.h"
#include "Trainers.h"

using namespace Qt::StringLiterals;
using ProgramCatalog::Item;

// Codes of the catalogue tables, the values a basic item may take, and what a program copies from them.
class TestProgramCatalog : public QObject
{
    Q_OBJECT
    ProgramsFixture f;

    // Reads one column of a table in No order through a TQuery, one string per row.
    QStringList codes(const QString& table, const QString& field)
    {
        QStringList out;
        TQuery q(f.dm->Database);
        q.setSql(u"SELECT %1 FROM %2 ORDER BY No"_s.arg(field, table));
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }

    // Queues the typed answer first, so the input box that addItem opens receives it.
    bool add(Item item, const QString& value)
    {
        Dialogs::queueInput(value);
        return ProgramCatalog::addItem(*f.dm, item);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(f.open());
        Dialogs::clearShown();
    }
    void cleanup() { f.close(); }

    void basicItemCodesFollowTheLastEnteredRow()
    {
        TTable* t = f.dm->DbGubun;
        QVERIFY(add(Item::Gubun, u"레슨"_s));
        QVERIFY(add(Item::Gubun, u"회원권"_s));
        QVERIFY(add(Item::Gubun, u"주니어"_s));
        // Codes count up from 0001, padded to four digits.
        QCOMPARE(codes(u"Gubun"_s, u"GubunCode"_s), (QStringList{u"0001"_s, u"0002"_s, u"0003"_s}));

        // The last one deleted: its code comes again.
        t->last();
        // With the cursor on the last row (0003), the delete is answered Yes. The next code
        // follows the new last row 0002, so 0003 is given again.
        Dialogs::queueConfirm(true);
        QVERIFY(ProgramCatalog::deleteItem(*f.dm, Item::Gubun));
        QVERIFY(add(Item::Gubun, u"시니어"_s));
        QCOMPARE(codes(u"Gubun"_s, u"GubunCode"_s), (QStringList{u"0001"_s, u"0002"_s, u"0003"_s}));

        // An earlier one deleted: codes go on from the last row.
        t->first();
        // With 0001 deleted, the last row still holds 0003, so the next add gets 0004 and the
        // codes read 0002, 0003, 0004.
        Dialogs::queueConfirm(true);
        QVERIFY(ProgramCatalog::deleteItem(*f.dm, Item::Gubun));
        QVERIFY(add(Item::Gubun, u"단체"_s));
        QCOMPARE(codes(u"Gubun"_s, u"GubunCode"_s), (QStringList{u"0002"_s, u"0003"_s, u"0004"_s}));
        // Each delete asked the same question once.
        QCOMPARE(ProgramsFixture::questions(), (QStringList{u"프로그램이 삭제 됩니다.\r\r 삭제할까요?"_s,
                                                            u"프로그램이 삭제 됩니다.\r\r 삭제할까요?"_s}));

        // Deleting answered No, and on an empty table, does nothing.
        Dialogs::queueConfirm(false);
        // Answered No, the delete returns false and all three rows stay.
        QVERIFY(!ProgramCatalog::deleteItem(*f.dm, Item::Gubun));
        QCOMPARE(f.count(u"Gubun"_s), 3);
        // Week has no rows, so the delete returns false without storing anything.
        QVERIFY(!ProgramCatalog::deleteItem(*f.dm, Item::Week));
    }

    void addAndEditAskWithTheirOwnTexts()
    {
        QVERIFY(add(Item::Week, u"월수금"_s));
        Dialogs::clearShown();
        Dialogs::queueInput(u"화목"_s);
        QVERIFY(ProgramCatalog::editItem(*f.dm, Item::Week));
        // The edit box for Week carries this title and this prompt text.
        QCOMPARE(Dialogs::shown().first().title, u"프로그램 시간"_s);
        QCOMPARE(Dialogs::shown().first().text, u"프로그램 시간을 입력하세요"_s);
        QCOMPARE(codes(u"Week"_s, u"Week"_s), QStringList{u"화목"_s});
        // Editing changes only the value; the code stays 0001.
        QCOMPARE(codes(u"Week"_s, u"WeekCode"_s), QStringList{u"0001"_s});

        // Cancelled boxes store nothing.
        Dialogs::queueInput(std::nullopt);
        // std::nullopt stands for a cancelled input box.
        QVERIFY(!ProgramCatalog::addItem(*f.dm, Item::Week));
        Dialogs::queueInput(std::nullopt);
        QVERIFY(!ProgramCatalog::editItem(*f.dm, Item::Week));
        QCOMPARE(codes(u"Week"_s, u"Week"_s), QStringList{u"화목"_s});
        // After a cancel the dataset is back in Browse, not left in Insert or Edit.
        QCOMPARE(f.dm->DbWeek->state(), TDataSet::State::Browse);
    }

    void periodMustBeAWholeNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stored");
        QTest::newRow("whole") << u"3"_s << true;
        // Blanks around a whole number are trimmed before the check.
        QTest::newRow("blanks around") << u" 12 "_s << true;
        QTest::newRow("fraction") << u"3.5"_s << false;
        QTest::newRow("letters") << u"석달"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void periodMustBeAWholeNumber()
    {
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        QCOMPARE(add(Item::ProgramTime, typed), stored);
        // The table holding the periods is named ProramTime.
        QCOMPARE(f.count(u"ProramTime"_s), stored ? 1 : 0);
        QCOMPARE(ProgramsFixture::messages(),
                 stored ? QStringList() : QStringList{ConversionErrorText(typed)});
        QCOMPARE(f.dm->DbProgramTime->state(), TDataSet::State::Browse);
        if (!stored)
            return;
        // The stored period is the trimmed number, e.g. 12 for " 12 ".
        QCOMPARE(f.scalar(u"SELECT ProgramTime FROM ProramTime"_s).toInt(), typed.trimmed().toInt());
        // An edit to a number that is not whole is refused and the stored value stays.
        Dialogs::queueInput(u"6개월"_s);
        // The refused edit returns false and the stored value stays.
        QVERIFY(!ProgramCatalog::editItem(*f.dm, Item::ProgramTime));
        QCOMPARE(f.scalar(u"SELECT ProgramTime FROM ProramTime"_s).toInt(), typed.trimmed().toInt());
    }

    void lastCodeNotANumberRefusesTheAdd()
    {
        // The last Daesang code, A1, is not a number, so no next code can be derived from it.
        f.insert(u"Daesang"_s, {{u"DaesangCode"_s, u"0001"_s}, {u"Daesang"_s, u"성인"_s}});
        f.insert(u"Daesang"_s, {{u"DaesangCode"_s, u"A1"_s}, {u"Daesang"_s, u"손님"_s}});
        // The last codes of Program (P-01) and Damdang (박) are also not numbers.
        f.insert(u"Program"_s, {{u"ProgramCode"_s, u"P-01"_s}});
        f.insert(u"Damdang"_s, {{u"DamdangNo"_s, u"박"_s}});
        f.reload();
        QVERIFY(!ProgramCatalog::addItem(*f.dm, Item::Daesang));
        QVERIFY(!ProgramCatalog::appendProgram(*f.dm));
        QVERIFY(!Trainers::appendNew(*f.dm));
        // Only the errors: no input box was asked for.
        QCOMPARE(Dialogs::shownTexts(),
                 (QStringList{ConversionErrorText(u"A1"_s), ConversionErrorText(u"P-01"_s),
                              ConversionErrorText(u"박"_s)}));
        QCOMPARE(f.count(u"Daesang"_s), 2);
        QCOMPARE(f.dm->DbProgram->state(), TDataSet::State::Browse);
        QCOMPARE(f.dm->DbDamdang->state(), TDataSet::State::Browse);
    }

    void programAndTrainerCodesFollowTheHighest()
    {
        // Entered out of order, with a gap where 0005 was deleted.
        for (const int n : {12, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11})
            f.program(u"%1"_s.arg(n, 4, 10, QChar(u'0')), u"프로그램"_s, 1, 0);
        f.trainer(u"0007"_s, u"김코치"_s);
        f.trainer(u"0002"_s, u"이코치"_s);
        f.reload();
        // The codes were entered out of order, and the highest is 0012 although the last one
        // entered is 0011.
        QVERIFY(ProgramCatalog::appendProgram(*f.dm));
        // 0012 + 1 = 0013. Neither the last entered code (0011) nor the gap at 0005 is used.
        QCOMPARE(f.dm->DbProgram->field(u"ProgramCode"_s).asString(), u"0013"_s);
        QCOMPARE(f.dm->DbProgram->field(u"Pay"_s).asFloat(), 0.0);
        // Cancelling the appended program leaves the 11 seeded rows.
        f.dm->DbProgram->cancel();
        QCOMPARE(f.count(u"Program"_s), 11);

        QVERIFY(Trainers::appendNew(*f.dm));
        // Trainers 0007 and 0002 exist, so the next number is 0007 + 1 = 0008.
        QCOMPARE(f.dm->DbDamdang->field(u"DamdangNo"_s).asString(), u"0008"_s);
        f.dm->DbDamdang->post();
        // The first of an empty table is 0001.
        f.dm->DbProgram->emptyTable();
        QVERIFY(ProgramCatalog::appendProgram(*f.dm));
        // After emptyTable there is no code to follow, so numbering starts again at 0001.
        QCOMPARE(f.dm->DbProgram->field(u"ProgramCode"_s).asString(), u"0001"_s);
    }

    void programCopiesTheChosenItems()
    {
        f.insert(u"ProramTime"_s, {{u"TimeCode"_s, u"0001"_s}, {u"ProgramTime"_s, 1}});
        f.insert(u"ProramTime"_s, {{u"TimeCode"_s, u"0003"_s}, {u"ProgramTime"_s, 3}});
        f.insert(u"Gubun"_s, {{u"GubunCode"_s, u"0002"_s}, {u"Gubun"_s, u"레슨"_s}});
        f.reload();
        QVERIFY(ProgramCatalog::appendProgram(*f.dm));
        // Moves to the last ProgramTime row (0003, 3). chooseItem copies from the current row of
        // the item's table into the program being appended.
        f.dm->DbProgramTime->last();
        ProgramCatalog::chooseItem(*f.dm, Item::ProgramTime);
        // Gubun has only the one row, 0002.
        ProgramCatalog::chooseItem(*f.dm, Item::Gubun);
        f.dm->DbProgram->post();
        QCOMPARE(f.scalar(u"SELECT TimeCode || '/' || ProgramTime || '/' || GubunCode || '/' || Gubun "
                          u"FROM Program"_s)
                     .toString(),
                 u"0003/3/0002/레슨"_s);

        // Deleting the item leaves the program as it copied it.
        Dialogs::queueConfirm(true);
        QVERIFY(ProgramCatalog::deleteItem(*f.dm, Item::ProgramTime));
        // The program keeps the copied 3 after the ProgramTime item it came from is deleted.
        QCOMPARE(f.scalar(u"SELECT ProgramTime FROM Program"_s).toInt(), 3);
    }
};

QTEST_MAIN(TestProgramCatalog)
#include "tst_programcatalog.moc"

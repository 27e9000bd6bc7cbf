#include "MemberFixture.h"

#include "AppState.h"
#include "EngineError.h"
#include "GonoChange.h"
#include "MemberPhoto.h"
#include "Query.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

// The number change: every table, the lockers and the photo, all or nothing.
class TestGonoChange : public QObject
{
    Q_OBJECT
    MemberFixture f;

    // Member 000001 with two rows in each member table, a locker of each kind (and a second personal locker
    // row under the same number) and a photo; member 000002 with one row in each.
    void twoMembers()
    {
        f.addMember(u"000002"_s, u"이영희"_s);
        f.addMember(u"000001"_s, u"김철수"_s);
        for (const QString& t : GonoChange::memberTables()) {
            f.addRow(t, u"000001"_s, u"김철수"_s);
            f.addRow(t, u"000001"_s, u"김철수"_s);
            f.addRow(t, u"000002"_s, u"이영희"_s);
        }
        f.addRow(u"Raca1"_s, u"000001"_s, u"김철수"_s);
        f.addRow(u"Raca1"_s, u"000001"_s, u"김철수"_s);
        f.addRow(u"Raca2"_s, u"000001"_s, u"김철수"_s);
        f.addRow(u"Raca2"_s, u"000002"_s, u"이영희"_s);
        QVERIFY(MemberPhoto::ensureFolder());
        QFile photo(ImagePath + u"000001.jpg"_s);
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write("jpeg bytes");
        photo.close();
        QVERIFY(f.dm->DbGomast->locate(u"Gono"_s, u"000001"_s));
        f.dm->DbGomast->edit();
        f.dm->DbGomast->field(u"imgpath"_s).setAsString(u"000001.jpg"_s);
        f.dm->DbGomast->post();
    }

    // Every member row as "table:number" counts, to compare whole states.
    QStringList census()
    {
        QStringList out;
        for (const QString& t :
             GonoChange::memberTables() + QStringList{u"Raca1"_s, u"Raca2"_s, u"GoMast"_s}) {
            for (const QString& n : {u"000001"_s, u"000002"_s, u"000777"_s})
                out << u"%1:%2=%3"_s.arg(t, n).arg(f.count(t, n));
        }
        return out;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(f.open());
        twoMembers();
    }
    void cleanup() { f.close(); }

    void newNumberGoesThroughEveryTable()
    {
        // A pending change of the member input is stored first.
        f.dm->DbGomast->edit();
        f.dm->DbGomast->field(u"Memo"_s).setAsString(u"메모"_s);
        QCOMPARE(GonoChange::apply(*f.dm, u" 000777 "_s), GonoChange::Result::Changed);

        for (const QString& t : GonoChange::memberTables()) {
            QCOMPARE(f.count(t, u"000001"_s), 0);
            QCOMPARE(f.count(t, u"000777"_s), 2);
            QCOMPARE(f.count(t, u"000002"_s), 1);
        }
        // One locker row of each kind follows the member.
        QCOMPARE(f.count(u"Raca1"_s, u"000777"_s), 1);
        QCOMPARE(f.count(u"Raca1"_s, u"000001"_s), 1);
        QCOMPARE(f.count(u"Raca2"_s, u"000777"_s), 1);
        QCOMPARE(f.count(u"Raca2"_s, u"000002"_s), 1);
        QCOMPARE(f.dm->DbRaca2->recordCount(), 2);

        TTable& m = *f.dm->DbGomast;
        QCOMPARE(m.state(), TDataSet::State::Edit);
        QCOMPARE(m.indexName(), u"IGono"_s);
        QCOMPARE(m.field(u"Gono"_s).asString(), u"000777"_s);
        QCOMPARE(m.field(u"imgpath"_s).asString(), u"000777.jpg"_s);
        QCOMPARE(m.field(u"Memo"_s).asString(), u"메모"_s);
        QCOMPARE(f.scalar(u"SELECT Memo FROM GoMast WHERE Gono = :G"_s, u"000777"_s).toString(), u"메모"_s);
        QVERIFY(QFile::exists(ImagePath + u"000777.jpg"_s));
        QVERIFY(!QFile::exists(ImagePath + u"000001.jpg"_s));
        // The member's detail components show the rows under the new number.
        QCOMPARE(f.dm->DbVisit->recordCount(), 2);
        QCOMPARE(f.dm->DbVisit->field(u"Gono"_s).asString(), u"000777"_s);
    }

    // The rows that move past the table components leave their trail too: one entry per table, with the
    // numbers and how many rows moved, beside the member's own.
    void numberChangeLeavesItsRowsInTheTrail()
    {
        QCOMPARE(GonoChange::apply(*f.dm, u"000777"_s), GonoChange::Result::Changed);
        TQuery q(f.dm->Database);
        q.setSql(u"SELECT TableName || '|' || RowKey || '|' || Action || '|' || Changes FROM AuditLog "
                 u"WHERE Changes LIKE '%Gono: 000001 → 000777%' ORDER BY Num"_s);
        q.open();
        QStringList entries;
        for (q.first(); !q.eof(); q.next())
            entries << q.field(0).asString();
        QStringList expected;
        for (const QString& t : GonoChange::memberTables())
            expected << u"%1|000001|수정|Gono: 000001 → 000777, 2건"_s.arg(t);
        expected << u"Raca1|000001|수정|Gono: 000001 → 000777, 1건"_s
                 << u"Raca2|000001|수정|Gono: 000001 → 000777, 1건"_s;
        QCOMPARE(entries.mid(0, expected.size()), expected);
        QCOMPARE(entries.size(), expected.size() + 1); // and the member's own row
        QVERIFY(entries.last().startsWith(u"GoMast|"_s));
    }

    void refusedNumberChangesNothing_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("result");
        QTest::newRow("another member's") << u"000002"_s << int(GonoChange::Result::InUse);
        QTest::newRow("its own") << u"000001"_s << int(GonoChange::Result::InUse);
        QTest::newRow("empty") << u"  "_s << int(GonoChange::Result::Empty);
        QTest::newRow("leaves the photo folder") << u"../000777"_s << int(GonoChange::Result::Unusable);
    }
    void refusedNumberChangesNothing()
    {
        QFETCH(QString, number);
        QFETCH(int, result);
        const QStringList before = census();
        f.dm->DbGomast->edit();
        f.dm->DbGomast->field(u"Memo"_s).setAsString(u"입력중"_s);
        QCOMPARE(int(GonoChange::apply(*f.dm, number)), result);
        QCOMPARE(census(), before);
        // Still on the same member, still editing what was typed.
        QCOMPARE(f.dm->DbGomast->state(), TDataSet::State::Edit);
        QCOMPARE(f.dm->DbGomast->field(u"Gono"_s).asString(), u"000001"_s);
        QCOMPARE(f.dm->DbGomast->field(u"Memo"_s).asString(), u"입력중"_s);
        QVERIFY(QFile::exists(ImagePath + u"000001.jpg"_s));
    }

    void failureUndoesEverything()
    {
        const QStringList before = census();
        f.breakUpdatesOf(u"GoMast"_s); // the last statement: everything before it must be undone
        QVERIFY_THROWS_EXCEPTION(EngineError, GonoChange::apply(*f.dm, u"000777"_s));
        QCOMPARE(census(), before);
        QVERIFY(QFile::exists(ImagePath + u"000001.jpg"_s));
        QVERIFY(!QFile::exists(ImagePath + u"000777.jpg"_s));
        QCOMPARE(f.dm->DbGomast->state(), TDataSet::State::Edit);
        QCOMPARE(f.dm->DbGomast->field(u"Gono"_s).asString(), u"000001"_s);
        QCOMPARE(f.dm->DbGomast->field(u"imgpath"_s).asString(), u"000001.jpg"_s);
    }
};

QTEST_GUILESS_MAIN(TestGonoChange)
#include "tst_gonochange.moc"

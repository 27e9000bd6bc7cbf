/*
 * Checks the birthday refresh pass over the member table. Each test builds its own TestDataModule
 * and appends six members, except the empty-table test. It then calls BirthdayRefresh::run with a
 * fixed date and a progress callback, reads the rows back with plain SQL and compares them field
 * by field with expected values. Other tests cover an empty table, a write refused part way
 * through, and the grid bound to the table staying disabled during the pass and being reset once
 * afterwards.
 */
#include "BirthdayRefresh.h"
#include "Dm.h"
#include "RefuseTrigger.h"
#include "TDataGridModel.h"
#include "TestDataModule.h"

#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One GoMast row as the tests write and read it; the fields map to Gono, BirthDay, bEm, yBirthDay
// and Nai in that order.
struct Member
{
    QString gono;
    QString birthDay;
    QString mark;
    QString yBirthDay;
    double nai = 0;
};

// Refreshed on 2025-06-01, a common year.
const QDate kToday(2025, 6, 1);

// Rows before the pass: 0001 and 0005 carry mark 양, 0002 and 0003 carry 음, 0004 has no birthday
// and 0006 has no mark.
const QList<Member> kBefore = {
    {u"0001"_s, u"1980-05-17"_s, u"양"_s, u"2024-05-17"_s, 45},
    {u"0002"_s, u"1975-08-15"_s, u"음"_s, u"2024-09-17"_s, 50},
    // Lunar 2025-12-20 falls in 2026: last year's lunar date is taken.
    {u"0003"_s, u"1990-12-20"_s, u"음"_s, u"2024-01-30"_s, 35},
    {u"0004"_s, QString(), u"양"_s, u"2020-01-01"_s, 99},
    {u"0005"_s, u"1988-02-29"_s, u"양"_s, u"2024-02-29"_s, 37},
    {u"0006"_s, u"1970-03-03"_s, QString(), u"2010-03-03"_s, 1},
};

// Each expected age is the refresh year minus the birth year plus one, e.g. 0001: 2025 - 1980 + 1
// = 46, 0006: 2025 - 1970 + 1 = 56. For 양 rows yBirthDay is the birth month and day put in 2025;
// for 음 rows it differs from them.
const QList<Member> kAfter = {
    {u"0001"_s, u"1980-05-17"_s, u"양"_s, u"2025-05-17"_s, 46},
    {u"0002"_s, u"1975-08-15"_s, u"음"_s, u"2025-10-06"_s, 51},
    {u"0003"_s, u"1990-12-20"_s, u"음"_s, u"2025-01-19"_s, 36},
    {u"0004"_s, QString(), u"양"_s, u"2020-01-01"_s, 99},         // no birthday: posted unchanged
    {u"0005"_s, u"1988-02-29"_s, u"양"_s, u"2025-02-29"_s, 38},   // kept although 2025 has no 29 Feb
    {u"0006"_s, u"1970-03-03"_s, QString(), u"2010-03-03"_s, 56}, // no calendar mark: age only
};

// Appends and posts one row per member through the data module's GoMast table, the same component
// the pass works on; Nai is set as a float, the other fields as strings.
void addMembers(TDm& dm, const QList<Member>& members)
{
    for (const Member& m : members) {
        dm.DbGomast->append();
        dm.DbGomast->field(u"Gono"_s).setAsString(m.gono);
        dm.DbGomast->field(u"BirthDay"_s).setAsString(m.birthDay);
        dm.DbGomast->field(u"bEm"_s).setAsString(m.mark);
        dm.DbGomast->field(u"yBirthDay"_s).setAsString(m.yBirthDay);
        dm.DbGomast->field(u"Nai"_s).setAsFloat(m.nai);
        dm.DbGomast->post();
    }
}

// What the file holds, read past the component.
QList<Member> stored(TDm& dm)
{
    QList<Member> rows;
    TQuery q(dm.Database);
    // Ordered by Gono so each row lines up by index with kBefore and kAfter, whose entries are in
    // that same order.
    q.setSql(u"SELECT Gono, BirthDay, bEm, yBirthDay, Nai FROM GoMast ORDER BY Gono"_s);
    q.open();
    for (q.first(); !q.eof(); q.next())
        rows << Member{q.field(u"Gono"_s).asString(), q.field(u"BirthDay"_s).asString(),
                       q.field(u"bEm"_s).asString(), q.field(u"yBirthDay"_s).asString(),
                       q.field(u"Nai"_s).asFloat()};
    return rows;
}

void compareMembers(const QList<Member>& actual, const QList<Member>& expected)
{
    // Sizes are compared first so the loop below never indexes past the shorter list.
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        QCOMPARE(actual[i].gono, expected[i].gono);
        QCOMPARE(actual[i].birthDay, expected[i].birthDay);
        QCOMPARE(actual[i].mark, expected[i].mark);
        QCOMPARE(actual[i].yBirthDay, expected[i].yBirthDay);
        QCOMPARE(actual[i].nai, expected[i].nai);
    }
}

} // namespace

class TestBirthdayRefresh : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refreshesEveryMember()
    {
        TestDataModule data;
        TDm& dm = *data.dm;
        addMembers(dm, kBefore);
        // Moves the cursor off the first row before the pass; all six rows are still refreshed, so
        // the pass does not start from the cursor.
        dm.DbGomast->moveTo(3);

        QList<QPair<int, int>> calls;
        const BirthdayRefresh::Outcome outcome = BirthdayRefresh::run(
            dm,
            [&](int done, int total) {
                calls.append({done, total});
            },
            kToday);

        QCOMPARE(outcome.result, BirthdayRefresh::Result::Done);
        // 0004 counts among the six posted even though its values stay the same.
        QCOMPARE(outcome.posted, 6);
        compareMembers(stored(dm), kAfter);
        // Seven calls for six rows: one with 0 done before any row, then one after each row, each
        // with the total of 6.
        QCOMPARE(calls, (QList<QPair<int, int>>{{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}}));
        // The table ends in Browse, not left in an edit state.
        QCOMPARE(dm.DbGomast->state(), TDataSet::State::Browse);

        // A second pass in the same year changes nothing.
        QCOMPARE(BirthdayRefresh::run(dm, {}, kToday).result, BirthdayRefresh::Result::Done);
        compareMembers(stored(dm), kAfter);
    }

    void emptyTableDoesNothing()
    {
        TestDataModule data;
        TDm& dm = *data.dm;
        TDataGridModel model(dm.DsGomast);
        int calls = 0;
        const BirthdayRefresh::Outcome outcome = BirthdayRefresh::run(
            dm, [&](int, int) { ++calls; }, kToday);
        // With no rows the result is Empty, the callback is never called and the grid's data
        // source is left enabled.
        QCOMPARE(outcome.result, BirthdayRefresh::Result::Empty);
        QCOMPARE(outcome.posted, 0);
        QCOMPARE(calls, 0);
        QVERIFY(dm.DsGomast->enabled());
    }

    void engineErrorStopsWithEarlierRowsKept()
    {
        TestDataModule data;
        TDm& dm = *data.dm;
        addMembers(dm, kBefore);
        // Installs a trigger that refuses any UPDATE of the GoMast row with Gono 0003 and raises
        // the given message; 0001 and 0002 come before it in the pass.
        refuseWrites(dm.Database, u"refuse_third"_s, u"GoMast"_s, u"UPDATE"_s, u"OLD.Gono = '0003'"_s,
                     u"기록할 수 없습니다"_s);
        TDataGridModel model(dm.DsGomast);

        const BirthdayRefresh::Outcome outcome = BirthdayRefresh::run(dm, {}, kToday);

        QCOMPARE(outcome.result, BirthdayRefresh::Result::Stopped);
        QCOMPARE(outcome.error, u"기록할 수 없습니다"_s);
        // Only the two rows before 0003 were posted, and the trigger's message comes back
        // unchanged in outcome.error.
        QCOMPARE(outcome.posted, 2);
        // The first two rows refreshed, the rest as before, including 0004 to 0006 which the pass
        // never reached.
        QList<Member> expected = kAfter.mid(0, 2) + kBefore.mid(2);
        compareMembers(stored(dm), expected);
        // The failed row is given up, not left half edited; the grids come back.
        QCOMPARE(dm.DbGomast->state(), TDataSet::State::Browse);
        QCOMPARE(dm.DbGomast->field(u"Gono"_s).asString(), u"0003"_s);
        QVERIFY(dm.DsGomast->enabled());
        // The model shows the refreshed value of the first row, so it read the table again after
        // the stopped pass.
        QCOMPARE(model.index(0, model.columnOfField(u"yBirthDay"_s)).data().toString(), u"2025-05-17"_s);
    }

    void gridsFrozenDuringThePass()
    {
        TestDataModule data;
        TDm& dm = *data.dm;
        addMembers(dm, kBefore);
        TDataGridModel model(dm.DsGomast);
        QTableView view;
        model.bindView(&view);
        const int column = model.columnOfField(u"yBirthDay"_s);
        // These counters tell a single reload of the model apart from updates made row by row.
        int modelResets = 0;
        int cellChanges = 0;
        connect(&model, &QAbstractItemModel::modelReset, this, [&] { ++modelResets; });
        connect(&model, &QAbstractItemModel::dataChanged, this, [&] { ++cellChanges; });

        bool frozenThroughout = true;
        const BirthdayRefresh::Outcome outcome = BirthdayRefresh::run(
            dm, [&](int, int) { frozenThroughout = frozenThroughout && !dm.DsGomast->enabled(); }, kToday);
        QCOMPARE(outcome.result, BirthdayRefresh::Result::Done);
        QVERIFY(frozenThroughout);
        // No repaint was asked for any row while it ran.
        QCOMPARE(cellChanges, 0);
        QCOMPARE(modelResets, 1); // read anew once, when released

        QVERIFY(dm.DsGomast->enabled());
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(model.index(0, column).data().toString(), u"2025-05-17"_s);
        QCOMPARE(model.index(2, column).data().toString(), u"2025-01-19"_s);
        // The grid's current row is the table's again: the pass ends on the last member.
        QCOMPARE(view.currentIndex().row(), dm.DbGomast->recNo());
        // recNo 5 is the sixth and last row, so recNo counts from 0.
        QCOMPARE(dm.DbGomast->recNo(), 5);
    }
};

// QTEST_MAIN provides the application object the QTableView in gridsFrozenDuringThePass needs.
QTEST_MAIN(TestBirthdayRefresh)
#include "tst_birthdayrefresh.moc"

#include "AppState.h"
#include "Database.h"
#include "EngineError.h"
#include "Startup.h"
#include "Table.h"
#include "TestFolder.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

// The table component's cursor semantics on the real schema in a fresh data folder.
class TestTable : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<TDatabase> db;

    void addMember(TTable& t, const QString& gono, const QString& name)
    {
        t.append();
        t.field(u"Gono"_s).setAsString(gono);
        t.field(u"Name"_s).setAsString(name);
        t.post();
    }

    QStringList column(TTable& t, const QString& field)
    {
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.field(field).asString();
        return out;
    }

    // The visits follow the members, as in the data module.
    static void openVisitsOfMembers(TTable& members, TTable& visits)
    {
        visits.setIndexName(u"IGono"_s);
        visits.setMaster(&members, u"Gono"_s);
        members.open();
        visits.open();
    }

    // Member 0001 with 40 visits (Incount 0 to 39), more than a first screen; member 0002 with one (99).
    void memberWithLongDetail(TTable& members, TTable& visits)
    {
        openVisitsOfMembers(members, visits);
        addMember(members, u"0001"_s, u"A"_s);
        addMember(members, u"0002"_s, u"B"_s);
        TTransaction tx(*db);
        for (int i = 0; i < 40; ++i)
            db->exec(u"INSERT INTO Visit (Gono, Incount) VALUES (?, ?)"_s, {u"0001"_s, i});
        db->exec(u"INSERT INTO Visit (Gono, Incount) VALUES (?, ?)"_s, {u"0002"_s, 99});
        tx.commit();
    }

    // "0" to "n - 1".
    static QStringList numbers(int n)
    {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << QString::number(i);
        return out;
    }

    static QString gono(int i) { return u"%1"_s.arg(i, 5, 10, QLatin1Char('0')); }
    // Members "00000" to the number before `rows`, written past the components.
    void membersNumbered(int rows)
    {
        TTransaction tx(*db);
        for (int i = 0; i < rows; ++i)
            db->exec(u"INSERT INTO GoMast (Gono, Name) VALUES (?, ?)"_s, {gono(i), u"m"_s});
        tx.commit();
    }

    // `rows` numbered members in member number order (newest first when `descending`), opened; with
    // `lastStretchRead` the keys at the far end were read too.
    void openNumbered(TTable& t, int rows, bool descending, bool lastStretchRead)
    {
        membersNumbered(rows);
        t.setIndexName(u"IGono"_s);
        t.setDescending(descending);
        t.open();
        if (lastStretchRead) {
            t.last();
            t.first();
        }
    }

private Q_SLOTS:
    void init()
    {
        folder = std::make_unique<TestFolder>();
        QVERIFY(Startup::prepareDataFolder().ok);
        db = std::make_unique<TDatabase>();
        db->open(DataPath);
    }
    void cleanup()
    {
        db.reset();
        folder.reset();
    }

    void postIsReadBackByAnotherComponent()
    {
        TTable t(*db, u"GOMAST"_s); // table names ignore case
        t.open();
        QCOMPARE(t.tableName(), u"GoMast"_s);
        t.append();
        QCOMPARE(t.state(), TDataSet::State::Insert);
        t.field(u"gono"_s).setAsString(u"0001"_s);
        t.field(u"Name"_s).setAsString(u"가나다라마바사아자차카"_s); // 11 syllables, 22 bytes
        t.field(u"Incount"_s).setAsFloat(3);
        t.field(u"RacaNo1"_s).setAsInteger(12);
        t.post();
        QCOMPARE(t.state(), TDataSet::State::Browse);
        QCOMPARE(t.recordCount(), 1);
        QVERIFY(t.field(u"No"_s).asInteger() > 0);

        TTable other(*db, u"Gomast"_s);
        other.open();
        QCOMPARE(other.recordCount(), 1);
        QCOMPARE(other.field(u"Name"_s).asString(), u"가나다라마바사아자차"_s);
        QCOMPARE(other.field(u"Incount"_s).asFloat(), 3.0);
        QCOMPARE(other.field(u"RacaNo1"_s).asInteger(), 12);
        QVERIFY(other.field(u"Juno"_s).isNull());
    }

    // The row under the cursor is read again after a post: with the values, types and nulls any other read
    // of the row gives, and without keeping the file open once the database closes.
    void rowReadAfterPostAsStored()
    {
        TTable t(*db, u"GoMast"_s);
        t.open();
        t.append();
        t.field(u"Gono"_s).setAsString(u"0001"_s);
        t.field(u"Name"_s).setAsString(u"홍길동"_s);
        t.field(u"Incount"_s).setAsFloat(2.5);
        t.field(u"RacaNo1"_s).setAsInteger(12);
        t.post();
        t.edit();
        t.field(u"Incount"_s).setAsFloat(3);
        t.field(u"Name"_s).setAsString(u"김 \"철수\""_s);
        t.post();
        QSqlQuery plain(db->connection());
        QVERIFY(plain.exec(u"SELECT * FROM GoMast"_s));
        QVERIFY(plain.next());
        for (int i = 0; i < t.fieldCount(); ++i) {
            const QVariant ours = t.field(i).value();
            const QVariant stored = plain.value(t.fieldDef(i).name);
            QCOMPARE(ours.metaType(), stored.metaType());
            QCOMPARE(ours.isNull(), stored.isNull());
            QCOMPARE(ours, stored);
        }
        QCOMPARE(t.field(u"Name"_s).asString(), u"김 \"철수\""_s);
        QCOMPARE(t.field(u"Incount"_s).value(), QVariant(3.0));
        plain.finish();
        plain = QSqlQuery();
        if (db->isServer())
            return; // no file of its own
        const QString file = db->databaseFile();
        QVERIFY(QFile::exists(file + u"-wal"_s));
        db->close();                               // the component stays, closed
        QVERIFY(!QFile::exists(file + u"-wal"_s)); // the engine let go of the file
    }

    void writesOutsideEditAreRefused()
    {
        TTable t(*db, u"GoMast"_s);
        t.open();
        addMember(t, u"0001"_s, u"홍길동"_s);
        QVERIFY_THROWS_EXCEPTION(EngineError, t.field(u"Name"_s).setAsString(u"x"_s));
        t.edit();
        QVERIFY_THROWS_EXCEPTION(EngineError, t.field(u"No"_s).setAsInteger(99));
        QVERIFY_THROWS_EXCEPTION(EngineError, t.field(u"Incount"_s).setAsString(u"abc"_s), t.post());
        t.cancel();
        QVERIFY_THROWS_EXCEPTION(EngineError, t.field(u"NoSuchField"_s));
    }

    void navigationFollowsDatasetRules()
    {
        TTable t(*db, u"GoMast"_s);
        t.open();
        t.first();
        QVERIFY(t.eof() && t.bof());
        QCOMPARE(t.recNo(), -1);
        addMember(t, u"0001"_s, u"A"_s);
        addMember(t, u"0002"_s, u"B"_s);
        t.first();
        QVERIFY(t.bof() && !t.eof());
        t.next();
        QCOMPARE(t.field(u"Gono"_s).asString(), u"0002"_s);
        QVERIFY(!t.eof());
        t.next(); // past the last row: eof, still on the last row
        QVERIFY(t.eof());
        QCOMPARE(t.field(u"Gono"_s).asString(), u"0002"_s);
        t.prior();
        QCOMPARE(t.field(u"Gono"_s).asString(), u"0001"_s);
        t.prior();
        QVERIFY(t.bof());
        QCOMPARE(t.field(u"Gono"_s).asString(), u"0001"_s);
        QCOMPARE(column(t, u"Gono"_s), (QStringList{u"0001"_s, u"0002"_s}));
    }

    void orderByIndexIgnoresCaseAndKeepsCurrentRow()
    {
        TTable t(*db, u"GoMast"_s);
        t.open();
        addMember(t, u"0003"_s, u"bob"_s);
        addMember(t, u"0001"_s, u"Carol"_s);
        addMember(t, u"0002"_s, u"alice"_s);
        QCOMPARE(column(t, u"Gono"_s), (QStringList{u"0003"_s, u"0001"_s, u"0002"_s})); // primary: row number
        t.setIndexName(u"iname"_s);
        QCOMPARE(column(t, u"Name"_s), (QStringList{u"alice"_s, u"bob"_s, u"Carol"_s}));
        t.locate(u"Name"_s, u"BOB"_s);
        t.setIndexFieldNames(u"Gono"_s);
        QCOMPARE(t.field(u"Name"_s).asString(), u"bob"_s);
        QCOMPARE(t.recNo(), 2);
        QVERIFY_THROWS_EXCEPTION(EngineError, t.setIndexName(u"INoSuch"_s));
    }

    void searches_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("gono");
        QTest::newRow("locate ignores case") << "locate"
                                             << "KIM" << true << "0005";
        QTest::newRow("locate misses") << "locate"
                                       << "Lee" << false << "0001";
        QTest::newRow("findKey exact") << "findKey"
                                       << "0005" << true << "0005";
        QTest::newRow("findKey misses") << "findKey"
                                        << "0004" << false << "0001";
        QTest::newRow("nearest after") << "nearest"
                                       << "0002" << true << "0005";
        QTest::newRow("nearest exact") << "nearest"
                                       << "0001" << true << "0001";
        QTest::newRow("nearest past the end: last row") << "nearest"
                                                        << "9999" << true << "0009";
    }
    void searches()
    {
        QFETCH(QString, how);
        QFETCH(QString, key);
        QFETCH(bool, found);
        QFETCH(QString, gono);
        TTable t(*db, u"GoMast"_s);
        t.open();
        addMember(t, u"0009"_s, u"park"_s);
        addMember(t, u"0005"_s, u"kim"_s);
        addMember(t, u"0001"_s, u"choi"_s);
        t.setIndexName(u"IGono"_s);
        t.first();
        bool ok = true;
        if (how == u"locate"_s)
            ok = t.locate(u"Name"_s, key);
        else if (how == u"findKey"_s)
            ok = t.findKey({key});
        else
            t.findNearest({key});
        QCOMPARE(ok, found);
        QCOMPARE(t.field(u"Gono"_s).asString(), gono);
    }

    void editCancelAndRemove()
    {
        TTable t(*db, u"GoMast"_s);
        t.open();
        addMember(t, u"0001"_s, u"A"_s);
        addMember(t, u"0002"_s, u"B"_s);
        addMember(t, u"0003"_s, u"C"_s);
        t.first();
        t.edit();
        t.field(u"Name"_s).setAsString(u"changed"_s);
        QCOMPARE(t.field(u"Name"_s).asString(), u"changed"_s);
        t.cancel();
        QCOMPARE(t.field(u"Name"_s).asString(), u"A"_s);
        t.edit();
        t.field(u"Name"_s).setAsString(u"A2"_s);
        t.next(); // leaving the row posts it
        t.first();
        QCOMPARE(t.field(u"Name"_s).asString(), u"A2"_s);

        QSignalSpy deleted(&t, &TDataSet::afterDelete);
        t.next();
        t.remove(); // the next row becomes current
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(t.field(u"Gono"_s).asString(), u"0003"_s);
        t.remove(); // the last row gone: the new last row
        QCOMPARE(t.field(u"Gono"_s).asString(), u"0001"_s);
        QCOMPARE(t.recordCount(), 1);
        t.emptyTable();
        QCOMPARE(t.recordCount(), 0);
        TTable other(*db, u"GoMast"_s);
        other.open();
        QCOMPARE(other.recordCount(), 0);
    }

    void detailFollowsMaster()
    {
        TTable members(*db, u"GoMast"_s);
        TTable visits(*db, u"Visit"_s);
        openVisitsOfMembers(members, visits);
        QCOMPARE(visits.recordCount(), 0); // no member, no rows
        addMember(members, u"0001"_s, u"A"_s);
        addMember(members, u"0002"_s, u"B"_s);
        members.first();
        for (int i = 0; i < 2; ++i) {
            visits.append(); // the row gets the member's number without being told
            visits.field(u"Incount"_s).setAsFloat(1);
            visits.post();
        }
        QCOMPARE(visits.recordCount(), 2);
        QCOMPARE(visits.field(u"Gono"_s).asString(), u"0001"_s);
        members.next();
        QCOMPARE(visits.recordCount(), 0);
        visits.append();
        visits.post();
        QCOMPARE(visits.field(u"Gono"_s).asString(), u"0002"_s);
        members.first();
        QCOMPARE(visits.recordCount(), 2);
        members.close();
        QCOMPARE(visits.recordCount(), 0);
    }

    void transactionRollsBackUnlessCommitted()
    {
        TTable members(*db, u"GoMast"_s);
        TTable visits(*db, u"Visit"_s);
        members.open();
        visits.open();
        addMember(members, u"0001"_s, u"A"_s);
        {
            TTransaction tx(*db);
            members.edit();
            members.field(u"Name"_s).setAsString(u"B"_s);
            members.post();
            visits.append();
            visits.field(u"Gono"_s).setAsString(u"0001"_s);
            visits.post();
            QCOMPARE(visits.recordCount(), 1);
        } // not committed
        QCOMPARE(visits.recordCount(), 0);
        QCOMPARE(members.field(u"Name"_s).asString(), u"A"_s);
        {
            TTransaction tx(*db);
            {
                TTransaction inner(*db);
                visits.append();
                visits.post();
            } // the inner part undone alone
            addMember(members, u"0002"_s, u"C"_s);
            tx.commit();
        }
        QCOMPARE(visits.recordCount(), 0);
        QCOMPARE(members.recordCount(), 2);
    }

    void uniqueKeyRefusedAndEditKept()
    {
        TTable temp(*db, u"Temp"_s);
        temp.open();
        temp.append();
        temp.field(u"Gdate"_s).setAsString(u"2026-12-01"_s);
        temp.post();
        temp.append();
        temp.field(u"Gdate"_s).setAsString(u"2026-12-01"_s);
        QVERIFY_THROWS_EXCEPTION(EngineError, temp.post());
        QCOMPARE(temp.state(), TDataSet::State::Insert);
        temp.cancel();
        QCOMPARE(temp.recordCount(), 1);
    }

    // Past the first stretch of keys the component reads the rest on demand; every operation must agree.
    void largeTableBeyondTheFirstKeys()
    {
        {
            TTransaction tx(*db);
            for (int i = 0; i < 1000; ++i)
                db->exec(u"INSERT INTO GoMast (Gono, Name) VALUES (?, ?)"_s,
                         {u"%1"_s.arg(i, 5, 10, QLatin1Char('0')),
                          u"m%1"_s.arg(999 - i, 4, 10, QLatin1Char('0'))});
            tx.commit();
        }
        TTable t(*db, u"GoMast"_s);
        t.setIndexName(u"IName"_s);
        t.open();
        QCOMPARE(t.recordCount(), 1000);
        QCOMPARE(t.field(u"Name"_s).asString(), u"m0000"_s);
        t.last(); // read on its own, before the list of all keys
        QCOMPARE(t.field(u"Name"_s).asString(), u"m0999"_s);
        t.prior();
        QCOMPARE(t.field(u"Name"_s).asString(), u"m0998"_s);
        t.moveTo(900);
        QCOMPARE(t.field(u"Name"_s).asString(), u"m0900"_s);
        QVERIFY(t.locate(u"Gono"_s, u"00002"_s));
        QCOMPARE(t.recNo(), 997);
        t.remove();
        QCOMPARE(t.recordCount(), 999);
        QCOMPARE(t.field(u"Name"_s).asString(), u"m0998"_s);
        t.findNearest({u"m05"_s});
        QCOMPARE(t.field(u"Name"_s).asString(), u"m0500"_s);
        t.last();
        QCOMPARE(t.field(u"Name"_s).asString(), u"m0999"_s);
        int n = 0;
        for (t.first(); !t.eof(); t.next())
            ++n;
        QCOMPARE(n, 999);
        addMember(t, u"99999"_s, u"m0499x"_s); // a new row lands in its place in the order
        QCOMPARE(t.recNo(), 500);
        QCOMPARE(t.recordCount(), 1000);
    }

    // The first and the last stretch of keys are read apart; where a long list is cut and where the two
    // overlap (a table not much longer than one stretch), every position must still name the right row.
    void stretchesOfKeys_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("stretches apart") << 1000;
        QTest::newRow("stretches overlapping") << 300;
    }
    void stretchesOfKeys()
    {
        QFETCH(int, rows);
        {
            TTransaction tx(*db);
            for (int i = 0; i < rows; ++i)
                db->exec(u"INSERT INTO GoMast (Gono, Name) VALUES (?, ?)"_s,
                         {u"%1"_s.arg(i, 5, 10, QLatin1Char('0')), u"m%1"_s.arg(i, 4, 10, QLatin1Char('0'))});
            tx.commit();
        }
        const auto name = [](int i) { return u"m%1"_s.arg(i, 4, 10, QLatin1Char('0')); };
        TTable t(*db, u"GoMast"_s);
        t.setIndexName(u"IName"_s);
        t.open();
        t.moveTo(rows / 2); // the whole list, then a new order from the middle straight to its end
        t.setIndexName(u"IGono"_s, TTable::AfterOrder::LastRow);
        QCOMPARE(t.recNo(), rows - 1);
        QVERIFY(t.eof());
        QCOMPARE(t.field(u"Name"_s).asString(), name(rows - 1));
        t.prior();
        QCOMPARE(t.field(u"Name"_s).asString(), name(rows - 2));
        t.moveTo(rows - 200);
        QCOMPARE(t.field(u"Name"_s).asString(), name(rows - 200));
        t.first();
        QCOMPARE(t.field(u"Name"_s).asString(), name(0));
        t.setIndexName(u"igono"_s,
                       TTable::AfterOrder::LastRow); // the same order, any case: straight to the end
        QCOMPARE(t.field(u"Name"_s).asString(), name(rows - 1));
        t.first();
        // A row in the first stretch (and in the last one, where they overlap) goes; the positions after
        // it close up in both.
        t.moveTo(100);
        t.remove();
        QCOMPARE(t.recordCount(), rows - 1);
        QCOMPARE(t.field(u"Name"_s).asString(), name(101));
        t.moveTo(rows - 200);
        QCOMPARE(t.field(u"Name"_s).asString(), name(rows - 199));
        t.last();
        QCOMPARE(t.field(u"Name"_s).asString(), name(rows - 1));
        QVERIFY(t.locate(u"Gono"_s, u"%1"_s.arg(rows - 3, 5, 10, QLatin1Char('0'))));
        QCOMPARE(t.recNo(), rows - 4);
        QCOMPARE(column(t, u"Name"_s).size(), rows - 1);
    }

    // A new row that sorts after all the others joins the end of the key list without the list being read
    // again; whatever of the list was read before (all of it, the first stretch, the last one) must still
    // name the right rows around it.
    void newLastRowJoinsTheEnd_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("lastStretchRead");
        QTest::newRow("whole list") << 10 << false;
        QTest::newRow("partial list") << 1000 << false;
        QTest::newRow("partial list, last stretch read") << 1000 << true;
    }
    void newLastRowJoinsTheEnd()
    {
        QFETCH(int, rows);
        QFETCH(bool, lastStretchRead);
        TTable t(*db, u"GoMast"_s);
        openNumbered(t, rows, false, lastStretchRead);
        addMember(t, gono(rows), u"new"_s);
        QCOMPARE(t.recordCount(), rows + 1);
        QCOMPARE(t.recNo(), rows);
        QCOMPARE(t.field(u"Name"_s).asString(), u"new"_s);
        t.prior();
        QCOMPARE(t.field(u"Gono"_s).asString(), gono(rows - 1));
        t.moveTo(rows / 2);
        QCOMPARE(t.field(u"Gono"_s).asString(), gono(rows / 2));
        QVERIFY(t.locate(u"Gono"_s, gono(rows)));
        QCOMPARE(t.recNo(), rows);
        addMember(t, u"0"_s, u"first"_s); // not last: in its place
        QCOMPARE(t.recNo(), 0);
        const QStringList all = column(t, u"Gono"_s);
        QCOMPARE(all.size(), rows + 2);
        QCOMPARE(all.first(), u"0"_s);
        QCOMPARE(all.last(), gono(rows));
        QVERIFY(std::is_sorted(all.cbegin(), all.cend()));
    }

    // The same in a component shown newest first: the new row joins the top of the list.
    void newFirstRowJoinsTheTop_data() { newLastRowJoinsTheEnd_data(); }
    void newFirstRowJoinsTheTop()
    {
        QFETCH(int, rows);
        QFETCH(bool, lastStretchRead);
        TTable t(*db, u"GoMast"_s);
        openNumbered(t, rows, true, lastStretchRead);
        addMember(t, gono(rows), u"new"_s);
        QCOMPARE(t.recordCount(), rows + 1);
        QCOMPARE(t.recNo(), 0);
        QCOMPARE(t.field(u"Name"_s).asString(), u"new"_s);
        t.next();
        QCOMPARE(t.field(u"Gono"_s).asString(), gono(rows - 1));
        t.last();
        QCOMPARE(t.field(u"Gono"_s).asString(), gono(0));
        t.moveTo(rows / 2);
        QCOMPARE(t.field(u"Gono"_s).asString(), gono(rows - rows / 2));
        QVERIFY(t.locate(u"Gono"_s, gono(rows)));
        QCOMPARE(t.recNo(), 0);
        addMember(t, u"0"_s, u"last"_s); // not first: in its place
        QCOMPARE(t.recNo(), rows + 1);
        const QStringList all = column(t, u"Gono"_s);
        QCOMPARE(all.size(), rows + 2);
        QCOMPARE(all.first(), gono(rows));
        QCOMPARE(all.last(), u"0"_s);
        QVERIFY(std::is_sorted(all.crbegin(), all.crend()));
    }

    // A detail of which only the first screen was read (a member with years of visits): the new visit is
    // the last row, and the rows before it are still all there in order.
    void newVisitJoinsALongDetail()
    {
        TTable members(*db, u"GoMast"_s);
        TTable visits(*db, u"Visit"_s);
        memberWithLongDetail(members, visits);
        members.first(); // the change of member reads the first screen of visits only
        QCOMPARE(visits.recordCount(), 40);
        visits.append();
        visits.field(u"Incount"_s).setAsInteger(40);
        visits.post();
        QCOMPARE(visits.recordCount(), 41);
        QCOMPARE(visits.recNo(), 40);
        QCOMPARE(visits.field(u"Gono"_s).asString(), u"0001"_s);
        QCOMPARE(column(visits, u"Incount"_s), numbers(41));
    }

    // A history newest first (the desk's visits): the latest date on top even where it was written earlier,
    // the same day's later visit above the earlier one, a new visit at the top of a long history, and the
    // nearest key searched in the same direction.
    void descendingOrderPutsTheNewestFirst()
    {
        TTable members(*db, u"GoMast"_s);
        TTable visits(*db, u"Visit"_s);
        openVisitsOfMembers(members, visits);
        addMember(members, u"0001"_s, u"A"_s);
        {
            TTransaction tx(*db);
            for (int i = 0; i < 40; ++i)
                db->exec(u"INSERT INTO Visit (Gono, Incount, InDate) VALUES (?, ?, ?)"_s,
                         {u"0001"_s, i, QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate)});
            db->exec(u"INSERT INTO Visit (Gono, Incount, InDate) VALUES (?, ?, ?)"_s,
                     {u"0001"_s, 100, u"2026-01-05"_s});
            tx.commit();
        }
        visits.setIndexName(u"IGono_InDate"_s);
        visits.setDescending(true);
        members.first();
        QStringList expected = numbers(40);
        std::reverse(expected.begin(), expected.end());
        expected.insert(expected.indexOf(u"4"_s), u"100"_s);
        QCOMPARE(column(visits, u"Incount"_s), expected);

        members.first(); // only the first screen read again
        visits.append();
        visits.field(u"Incount"_s).setAsInteger(41);
        visits.field(u"InDate"_s).setAsString(u"2026-12-17"_s);
        visits.post();
        QCOMPARE(visits.recNo(), 0);
        QCOMPARE(column(visits, u"Incount"_s), QStringList{u"41"_s} + expected);

        visits.findNearest({u"0001"_s, u"2026-01-03"_s});
        QCOMPARE(visits.field(u"Incount"_s).asInteger(), 2);
        visits.setDescending(false);
        QCOMPARE(visits.field(u"Incount"_s).asInteger(), 2);
        visits.first();
        QCOMPARE(visits.field(u"Incount"_s).asInteger(), 0);
    }

    // A grid scrolling through the rows has them read with the fields grids show; anything else that reads
    // such a row (a field of another column, an edit, a loop over the rows) gets it whole, and an edit of it
    // keeps the fields the grid never read.
    void rowsReadForAGridAreWholeWhenNeeded()
    {
        {
            TTransaction tx(*db);
            for (int i = 0; i < 1000; ++i)
                db->exec(u"INSERT INTO GoMast (Gono, Name, HandPhone, Memo) VALUES (?, ?, ?, ?)"_s,
                         {u"%1"_s.arg(i, 5, 10, QLatin1Char('0')), u"이름%1"_s.arg(i), u"010-%1"_s.arg(i),
                          u"메모%1"_s.arg(i)});
            tx.commit();
        }
        TTable t(*db, u"GoMast"_s);
        t.showFields({t.fieldIndex(u"Gono"_s), t.fieldIndex(u"Name"_s)});
        t.open();
        const int name = t.fieldIndex(u"Name"_s);
        const int phone = t.fieldIndex(u"HandPhone"_s);
        for (int pos = 0; pos < 1000; ++pos) {
            const QVariant* v = t.gridValueAt(pos, name);
            QVERIFY(v);
            QCOMPARE(v->toString(), u"이름%1"_s.arg(pos));
        }
        for (int pos = 700; pos < 1000; pos += 37) { // rows the grid has read, asked for another field
            const QVariant* v = t.rowValueAt(pos, phone);
            QVERIFY(v);
            QCOMPARE(v->toString(), u"010-%1"_s.arg(pos));
            QCOMPARE(t.gridValueAt(pos, name)->toString(), u"이름%1"_s.arg(pos));
        }
        (void)t.gridValueAt(900, name);
        t.moveTo(901);
        QCOMPARE(t.field(u"Memo"_s).asString(), u"메모901"_s);
        t.edit();
        t.field(u"Name"_s).setAsString(u"바뀐 이름"_s);
        t.post();
        QCOMPARE(
            db->scalar(u"SELECT HandPhone || '/' || Memo || '/' || Name FROM GoMast WHERE Gono = '00901'"_s)
                .toString(),
            u"010-901/메모901/바뀐 이름"_s);
        for (int pos = 0; pos < 1000; ++pos)
            (void)t.gridValueAt(pos, name);
        int n = 0;
        for (t.first(); !t.eof(); t.next()) {
            QCOMPARE(t.field(u"HandPhone"_s).asString(), u"010-%1"_s.arg(n));
            ++n;
        }
        QCOMPARE(n, 1000);
    }

    // A change of order posts what is being edited, as moving to another row does.
    void orderChangePostsEdit()
    {
        TTable t(*db, u"GoMast"_s);
        t.open();
        addMember(t, u"0002"_s, u"B"_s);
        addMember(t, u"0001"_s, u"A"_s);
        t.edit();
        t.field(u"Name"_s).setAsString(u"C"_s);
        t.setIndexName(u"IName"_s);
        QCOMPARE(t.state(), TDataSet::State::Browse);
        QCOMPARE(column(t, u"Name"_s), (QStringList{u"B"_s, u"C"_s}));
    }

    // A member with years of visits: the first screen comes with the change of member, the rest when asked
    // for, all in order.
    void longDetailReadOnDemand()
    {
        TTable members(*db, u"GoMast"_s);
        TTable visits(*db, u"Visit"_s);
        memberWithLongDetail(members, visits);
        members.first();
        QCOMPARE(visits.recordCount(), 40);
        QCOMPARE(column(visits, u"Incount"_s), numbers(40));
        members.next();
        QCOMPARE(column(visits, u"Incount"_s), QStringList{u"99"_s});
        members.first();
        visits.last();
        QCOMPARE(visits.field(u"Incount"_s).asInteger(), 39);

        // Before the rest are read: a row of the first screen removed, a row past it found.
        members.next();
        members.first();
        visits.moveTo(2);
        visits.remove();
        QCOMPARE(visits.recordCount(), 39);
        QCOMPARE(visits.field(u"Incount"_s).asInteger(), 3);
        members.next();
        members.first();
        QVERIFY(visits.locate(u"Incount"_s, 30));
        QCOMPARE(visits.recNo(), 29);
        QStringList counts = numbers(40);
        counts.removeAt(2);
        QCOMPARE(column(visits, u"Incount"_s), counts);
    }

    void packKeepsRowsAndIndexes()
    {
        TTable t(*db, u"Visit"_s);
        t.open();
        for (int i = 0; i < 300; ++i) {
            t.append();
            t.field(u"Gono"_s).setAsString(u"%1"_s.arg(i));
            t.post();
        }
        for (int i = 0; i < 200; ++i) {
            t.first();
            t.remove();
        }
        t.close();
        db->packTable(u"visit"_s);
        if (!db->isServer())
            QCOMPARE(db->scalar(u"PRAGMA freelist_count"_s).toLongLong(), 0);
        QCOMPARE(db->indexNames(u"Visit"_s),
                 (QStringList{u"visit_igono"_s, u"visit_igono_indate"_s, u"visit_iindate"_s}));
        t.open();
        QCOMPARE(t.recordCount(), 100);
        QCOMPARE(t.field(u"Gono"_s).asString(), u"200"_s);
        QVERIFY_THROWS_EXCEPTION(EngineError, db->packTable(u"NoSuchTable"_s));
    }

    void signalsForGrids()
    {
        TTable t(*db, u"GoMast"_s);
        t.open();
        addMember(t, u"0001"_s, u"A"_s);
        QSignalSpy posted(&t, &TDataSet::afterPost);
        QSignalSpy scrolled(&t, &TDataSet::afterScroll);
        QSignalSpy changed(&t, &TDataSet::rowChanged);
        t.edit();
        t.field(u"Tel1"_s).setAsString(u"02-123-4567"_s);
        t.post(); // not an order field: the row changes in place
        QCOMPARE(posted.count(), 1);
        QCOMPARE(changed.count(), 1);
        t.first();
        QVERIFY(scrolled.count() >= 1);
    }
};

QTEST_GUILESS_MAIN(TestTable)
#include "tst_table.moc"

/*
 * Tests the shared data module TDm through a TestDataModule that each test creates afresh in a
 * test folder. The tests cover which tables it opens and in what order, master-detail linking,
 * number formats and resident-number masks, and how query text becomes bound parameters. They also
 * cover boolean words, a transaction after a refused statement, reading query rows on demand, and
 * whether a post survives its process being killed. The kill test starts this same program again
 * as a child: main checks an environment variable and, when it holds a folder, runs postAndWait
 * instead of the suite.
 */
#include "AppState.h"
#include "DisplayFormat.h"
#include "Dm.h"
#include "EngineError.h"
#include "Startup.h"
#include "TestDataModule.h"

#include "ProgramFolder.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

// The shared data module, its queries and the durability of a post.
class TestDataModuleSuite : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDataModule> data;
    TestFolder* folder = nullptr;
    TDm* dm = nullptr;

    // Appends and posts one GoMast row with only its number and name set, giving the detail tables
    // members to follow.
    void addMember(const QString& gono, const QString& name)
    {
        dm->DbGomast->append();
        dm->DbGomast->field(u"Gono"_s).setAsString(gono);
        dm->DbGomast->field(u"Name"_s).setAsString(name);
        dm->DbGomast->post();
    }

private Q_SLOTS:
    void init()
    {
        data = std::make_unique<TestDataModule>();
        folder = &data->folder;
        dm = data->dm.get();
    }
    void cleanup()
    {
        dm = nullptr;
        folder = nullptr;
        data.reset();
    }

    void opensEveryComponentInOrder()
    {
        // The name Dm must point to the very instance this test created.
        QCOMPARE(Dm, dm);
        QStringList names;
        for (TTable* t : dm->tables()) {
            QVERIFY(t->active());
            names << t->tableName();
        }
        QCOMPARE(names,
                 (QStringList{u"GoMast"_s,  u"Setup"_s,    u"User"_s,     u"Damdang"_s, u"Visit"_s,
                              u"Program"_s, u"Registry"_s, u"Gubun"_s,    u"Daesang"_s, u"ProramTime"_s,
                              u"Week"_s,    u"Sangmast"_s, u"Inout"_s,    u"Inout2"_s,  u"Program2"_s,
                              u"Inout3"_s,  u"Raca2"_s,    u"RacaUsed"_s, u"Account"_s, u"GAEJUNG"_s,
                              u"Temp"_s,    u"UserList"_s, u"Raca1"_s}));
        // Once open, the Setup table is expected to hold exactly one row.
        QCOMPARE(dm->DbSetUp->recordCount(), 1);
        QCOMPARE(ImagePath, folder->file(u"Images/"_s));
    }

    void imagePath_data()
    {
        QTest::addColumn<QString>("dataPath");
        QTest::addColumn<QString>("imagePath");
        // The cases fit a rule where only a last folder named Data, in any letter case, is swapped
        // for Images. Any other name, including one that merely contains Data, only gets a
        // trailing slash.
        QTest::newRow("Data") << "/srv/range/Data"
                              << "/srv/range/Images/";
        QTest::newRow("DATA") << "/srv/range/DATA"
                              << "/srv/range/Images/";
        QTest::newRow("other name") << "/srv/range/tables"
                                    << "/srv/range/tables/";
        QTest::newRow("Data inside the name") << "/srv/Database"
                                              << "/srv/Database/";
    }
    void imagePath()
    {
        QFETCH(QString, dataPath);
        QFETCH(QString, imagePath);
        QCOMPARE(ImagePathFor(dataPath), imagePath);
    }

    void detailTablesFollowTheMember()
    {
        addMember(u"0001"_s, u"A"_s);
        addMember(u"0002"_s, u"B"_s);
        dm->DbGomast->first();
        // Each detail row is appended while the first member is current and takes that member's
        // Gono without it being set. After next(), each detail table shows none of these rows;
        // back on the first member, each shows one again.
        for (TTable* detail : {dm->DbVisit, dm->DbRegistry, dm->DbInout, dm->DbInout3, dm->DbRacaUsed}) {
            detail->append();
            detail->post();
            QCOMPARE(detail->field(u"Gono"_s).asString(), u"0001"_s);
        }
        dm->DbGomast->next();
        for (TTable* detail : {dm->DbVisit, dm->DbRegistry, dm->DbInout, dm->DbInout3, dm->DbRacaUsed})
            QCOMPARE(detail->recordCount(), 0);
        dm->DbGomast->first();
        for (TTable* detail : {dm->DbVisit, dm->DbRegistry, dm->DbInout, dm->DbInout3, dm->DbRacaUsed})
            QCOMPARE(detail->recordCount(), 1);
    }

    void reportNumbersShowAsWholeAmounts()
    {
        // The two rows of 2026-12-01 sum to 1234567.4 + 1.2 = 1234568.6, which shows as 1,234,569.
        // The lone 2026-12-02 row of -2500.6 shows as -2,501, so the sum column is shown rounded
        // to whole amounts with thousands separators.
        for (const auto& [date, pay] :
             {std::pair{u"2026-12-01"_s, 1234567.4}, std::pair{u"2026-12-01"_s, 1.2},
              std::pair{u"2026-12-02"_s, -2500.6}}) {
            dm->DbInout2->append();
            dm->DbInout2->field(u"GDate"_s).setAsString(date);
            dm->DbInout2->field(u"OutPay"_s).setAsFloat(pay);
            dm->DbInout2->post();
        }
        dm->QrAnalyze->setSql(u"SELECT Gdate, SUM(outpay) as sumpay FROM Inout2 WHERE (gDate >= :sDate) AND "
                              "(gDate <= :eDate) GROUP BY gDate"_s);
        dm->QrAnalyze->setParam(u"sDate"_s, u"2026-12-01"_s);
        dm->QrAnalyze->setParam(u"eDate"_s, u"2026-12-31"_s);
        dm->QrAnalyze->open();
        QCOMPARE(dm->QrAnalyze->recordCount(), 2);
        QCOMPARE(dm->QrAnalyze->field(u"sumpay"_s).displayText(), u"1,234,569"_s);
        dm->QrAnalyze->next();
        // Reading SUMPAY for a column the statement names sumpay expects field lookup to ignore
        // letter case.
        QCOMPARE(dm->QrAnalyze->field(u"SUMPAY"_s).displayText(), u"-2,501"_s);
        QCOMPARE(dm->QrAnalyze->field(u"Gdate"_s).displayText(), u"2026-12-02"_s);
    }

    // Resident numbers show masked wherever a value is shown (grids through the row text, a field's
    // display text, a query's column) and are stored masked, the whole number sealed beside; the member's
    // status shows in words.
    void residentNumbersMaskedAndStatusInWords()
    {
        dm->DbGomast->append();
        dm->DbGomast->field(u"Gono"_s).setAsString(u"000001"_s);
        dm->DbGomast->field(u"Juno"_s).setAsString(u"800315-1234567"_s);
        dm->DbGomast->field(u"Status"_s).setAsString(u"True"_s);
        dm->DbGomast->post();
        dm->DbDamdang->append();
        // Thirteen digits without a hyphen: the mask puts the hyphen after the sixth digit, giving
        // 750101-2 followed by six stars.
        dm->DbDamdang->field(u"Juno"_s).setAsString(u"7501012345678"_s);
        dm->DbDamdang->post();

        TTable* members = dm->DbGomast;
        const int juno = members->fieldIndex(u"Juno"_s);
        QCOMPARE(members->field(u"Juno"_s).asString(), u"800315-1******"_s);
        QCOMPARE(members->field(u"Juno"_s).displayText(), u"800315-1******"_s);
        QCOMPARE(members->displayText(members->recNo(), juno), u"800315-1******"_s);
        // Status keeps its stored text, while the row text for the grid turns it into a word.
        QCOMPARE(members->field(u"Status"_s).asString(), u"True"_s);
        QCOMPARE(members->displayText(members->recNo(), members->fieldIndex(u"Status"_s)), u"유효"_s);
        // A grid cell's value: the stored text itself where it is shown as stored, the shown text elsewhere.
        const int row = members->recNo();
        QCOMPARE(members->displayValue(row, juno), QVariant(u"800315-1******"_s));
        QCOMPARE(members->displayValue(row, members->fieldIndex(u"Status"_s)), QVariant(u"유효"_s));
        QCOMPARE(members->displayValue(row, members->fieldIndex(u"Gono"_s)), QVariant(u"000001"_s));
        // Name was never set, so its display value converts to an empty string.
        QCOMPARE(members->displayValue(row, members->fieldIndex(u"Name"_s)).toString(), QString());
        QCOMPARE(dm->DbDamdang->field(u"Juno"_s).displayText(), u"750101-2******"_s);

        // ORDER BY 1 DESC puts the member's number, which starts with 8, before the one from
        // Damdang, which starts with 7. Row 0 therefore comes from Gomast and row 1 from Damdang.
        dm->QrAnalyze->setSql(u"SELECT G.Juno, G.Name FROM Gomast G UNION ALL SELECT Juno, DamdangName FROM "
                              "Damdang ORDER BY 1 DESC"_s);
        dm->QrAnalyze->open();
        QCOMPARE(dm->QrAnalyze->field(u"Juno"_s).displayText(), u"800315-1******"_s);
        QCOMPARE(dm->QrAnalyze->displayText(1, 0), u"750101-2******"_s);
        QCOMPARE(dm->QrAnalyze->field(u"Juno"_s).asString(), u"800315-1******"_s);
    }

    void maskResidentNumber_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // The cases fit this rule: trim blanks, put a hyphen after six bare digits, keep the first
        // eight characters and add six stars. A bare six-character birth date is left as it is,
        // and empty stays empty.
        QTest::newRow("with hyphen") << u"800315-1234567"_s << u"800315-1******"_s;
        QTest::newRow("digits only") << u"8003152234567"_s << u"800315-2******"_s;
        QTest::newRow("blanks around") << u" 800315-1234567 "_s << u"800315-1******"_s;
        QTest::newRow("cut short after the sex digit") << u"800315-1"_s << u"800315-1******"_s;
        QTest::newRow("birth date only") << u"800315"_s << u"800315"_s;
        QTest::newRow("not a number") << u"abcdefgh-12345"_s << u"abcdefgh******"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void maskResidentNumber()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(MaskResidentNumber(stored), shown);
    }

    // The history tables' grids show no field names: the reports' captions fill what the schema leaves,
    // the codes they hide stay hidden, and a caption of the schema is kept.
    void historyColumnsAllHaveKoreanCaptions()
    {
        for (TTable* t :
             {dm->DbVisit, dm->DbRegistry, dm->DbInout, dm->DbInout3, dm->DbInout2, dm->DbRacaUsed}) {
            for (const FieldDef& f : t->fieldDefs()) {
                if (f.hidden)
                    continue;
                const QString caption = f.displayCaption();
                // A caption counts as Korean when any of its characters is at U+AC00 or above,
                // where the Hangul syllables block begins.
                const bool korean = std::any_of(caption.cbegin(), caption.cend(),
                                                [](QChar c) { return c.unicode() >= 0xac00; });
                QVERIFY2(korean, qPrintable(t->tableName() + u'.' + f.name + u" shows "_s + caption));
            }
        }
        QCOMPARE(dm->DbRegistry->fieldDef(dm->DbRegistry->fieldIndex(u"ProgramCode"_s)).caption, u"코드"_s);
        // These code columns are expected to be hidden, which also exempts them from the caption
        // check above.
        for (const auto& [table, field] :
             {std::pair{dm->DbRegistry, u"GubunCode"_s}, std::pair{dm->DbRegistry, u"DamdangNo"_s},
              std::pair{dm->DbInout, u"SangCode"_s}, std::pair{dm->DbRacaUsed, u"GMonth"_s}})
            QVERIFY2(table->fieldDef(table->fieldIndex(field)).hidden, qPrintable(field));
        QCOMPARE(dm->DbInout3->fieldDef(dm->DbInout3->fieldIndex(u"GDate"_s)).caption, u"판매일"_s);
        QCOMPARE(dm->DbRacaUsed->fieldDef(dm->DbRacaUsed->fieldIndex(u"Gtime"_s)).caption, u"시간"_s);
    }

    void translation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("parameters");
        // The quoted constant and :sDate each become a question mark. The parameter list holds
        // sDate for the first and an empty name for the constant, so constants are bound as values
        // in statement order.
        QTest::newRow("string constant and parameter")
            << "SELECT * FROM inout WHERE (gDate >= :sDate) AND (Gjong = \"매출\")"
            << "SELECT * FROM inout WHERE (gDate >= ?) AND (Gjong = ?)" << QStringList{u"sDate"_s, QString()};
        // Bare True and False become 1 and 0. In the last case, G.True follows a dot, so it is a
        // name and stays as written.
        QTest::newRow("booleans") << "UPDATE Raca1 SET Status = False WHERE Status = TRUE"
                                  << "UPDATE Raca1 SET Status = 0 WHERE Status = 1" << QStringList{};
        // Two double quotes inside a constant stand for one quote, so the whole constant still
        // becomes a single parameter.
        QTest::newRow("doubled quote inside a constant") << "SELECT 1 WHERE a = \"say \"\"hi\"\"\""
                                                         << "SELECT 1 WHERE a = ?" << QStringList{QString()};
        QTest::newRow("colon inside a constant stays data")
            << "SELECT 1 WHERE t = \"10:30\" AND g = :P0"
            << "SELECT 1 WHERE t = ? AND g = ?" << QStringList{QString(), u"P0"_s};
        QTest::newRow("qualified names untouched")
            << "SELECT R.Gono, G.True FROM Registry R"
            << "SELECT R.Gono, G.True FROM Registry R" << QStringList{};
    }
    void translation()
    {
        QFETCH(QString, text);
        QFETCH(QString, sql);
        QFETCH(QStringList, parameters);
        const TranslatedSql t = TranslateLocalSql(text);
        QCOMPARE(t.sql, sql);
        QCOMPARE(t.parameters, parameters);
    }

    void valuesNeverChangeTheStatement()
    {
        addMember(u"0001"_s, u"A"_s);
        addMember(u"0002"_s, u"B"_s);
        dm->QrTotal->setSql(u"SELECT Count(*) as CNT FROM GoMast WHERE Name = :P0"_s);
        // The quote and the OR inside the bound value stay data, so no name matches and the count
        // is 0.
        dm->QrTotal->setParam(u"P0"_s, u"x' OR '1'='1"_s);
        dm->QrTotal->open();
        QCOMPARE(dm->QrTotal->field(u"CNT"_s).asInteger(), 0);
        // An empty constant is empty text: NULL would make the whole expression NULL.
        dm->QrTotal->setSql(u"SELECT Count(*) as CNT FROM GoMast WHERE replace(Gono, '1', '') = '000'"_s);
        dm->QrTotal->open();
        QCOMPARE(dm->QrTotal->field(u"CNT"_s).asInteger(), 1);
        dm->QrTotal->setSql(u"UPDATE GoMast SET Cloth = \"대여\" WHERE Gono = :gono"_s);
        dm->QrTotal->setParam(u"gono"_s, u"0002"_s);
        // execSql returns the number of rows changed, here the one member numbered 0002.
        QCOMPARE(dm->QrTotal->execSql(), 1);
        dm->QrTotal->setSql(u"DELETE FROM GoMast WHERE Gono = :missing"_s);
        // A :missing parameter that was never given a value makes execSql throw instead of running
        // the statement.
        QVERIFY_THROWS_EXCEPTION(EngineError, dm->QrTotal->execSql());
    }

    // True and False as the screens write them work on the engine's own booleans (on the server a number
    // is refused for a boolean column).
    void booleanWordsOnEitherEngine()
    {
        // Rows 1 and 2 are bound as true and false. The update turns one row to false, after which
        // both rows count as False.
        dm->Database.exec(u"INSERT INTO Raca1 (RacaNo, Status) VALUES (?, ?), (?, ?)"_s, {1, true, 2, false});
        dm->QrTotal->setSql(u"UPDATE Raca1 SET Status = False WHERE Status = True"_s);
        QCOMPARE(dm->QrTotal->execSql(), 1);
        dm->QrTotal->setSql(u"SELECT Count(*) as CNT FROM Raca1 WHERE Status = False"_s);
        dm->QrTotal->open();
        QCOMPARE(dm->QrTotal->field(u"CNT"_s).asInteger(), 2);
    }

    // A refused statement inside a transaction whose caller goes on: SQLite undoes that statement alone and
    // the commit keeps the rest; the server ends the whole transaction, and its commit says so instead of
    // reporting the rest as saved.
    void commitAfterARefusedStatement()
    {
        TDatabase& db = dm->Database;
        db.begin();
        db.exec(u"INSERT INTO Raca1 (RacaNo, Status) VALUES (1, ?)"_s, {true});
        QVERIFY_THROWS_EXCEPTION(EngineError, db.exec(u"INSERT INTO NoSuchTable VALUES (1)"_s));
        if (db.isServer()) {
            QVERIFY_THROWS_EXCEPTION(EngineError, db.commit());
            // Rolling back after the refused commit brings the transaction depth back to zero on
            // the server.
            db.rollback();
        } else {
            db.commit();
        }
        QCOMPARE(db.transactionDepth(), 0);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM Raca1"_s).toInt(), db.isServer() ? 0 : 1);
        // The connection goes on as before.
        db.exec(u"INSERT INTO Raca1 (RacaNo, Status) VALUES (2, ?)"_s, {true});
        QCOMPARE(db.scalar(u"SELECT count(*) FROM Raca1"_s).toInt(), db.isServer() ? 1 : 2);
    }

    void queryReadsForwardOnDemand()
    {
        TTransaction tx(dm->Database);
        // All 1000 inserts share one transaction, so setting up the rows costs a single commit.
        for (int i = 0; i < 1000; ++i)
            dm->Database.exec(u"INSERT INTO Visit (Gono, InDate) VALUES (?, '2026-12-01')"_s, {i});
        tx.commit();
        dm->QrAnalyze->setSql(u"SELECT * FROM Visit ORDER BY No"_s);
        dm->QrAnalyze->open();
        // Opening reads only a first part of the rows. Walking with next() fetches the rest, so
        // the full count, and the last Gono of 999 (inserted as a number, read back as text), are
        // known only after the loop.
        QVERIFY(dm->QrAnalyze->fetchedCount() < 1000);
        QVERIFY(dm->QrAnalyze->canFetchMore());
        int n = 0;
        for (dm->QrAnalyze->first(); !dm->QrAnalyze->eof(); dm->QrAnalyze->next())
            ++n;
        QCOMPARE(n, 1000);
        QCOMPARE(dm->QrAnalyze->recordCount(), 1000);
        QCOMPARE(dm->QrAnalyze->field(u"Gono"_s).asString(), u"999"_s);
    }

    // Read on demand: the count at once, any row read with its block, in the statement's order from any
    // starting point, and the same rows as reading forward gives.
    void queryReadsAnyRowOnDemand()
    {
        TTransaction tx(dm->Database);
        // 7919 and 3000 share no factor, so (i * 7919) % 3000 gives each value from 0 to 2999
        // exactly once, in scattered order; for example, i = 1 gives 1919. The filter keeps the
        // 2900 values from 100 up, and sorting them in descending order puts 2999 - pos at row
        // pos.
        for (int i = 0; i < 3000; ++i)
            dm->Database.exec(u"INSERT INTO Visit (Incount, InDate) VALUES (?, '2026-12-01')"_s,
                              {(i * 7919) % 3000});
        tx.commit();
        TQuery& q = *dm->QrAnalyze;
        q.setReadOnDemand(true);
        q.setSql(u"SELECT * FROM Visit WHERE Incount >= :low ORDER BY Incount DESC"_s);
        q.setParam(u"low"_s, 100);
        q.open();
        // With read on demand, the count of 2900 is known as soon as the query opens, and
        // fetchedCount reports all of it, so nothing is left to fetch.
        QCOMPARE(q.recordCount(), 2900);
        QCOMPARE(q.fetchedCount(), 2900);
        QVERIFY(!q.canFetchMore());
        const int gono = q.fieldIndex(u"Incount"_s);
        // Out of order: the end, the start, the middle, back near the end, one past the end. Opening reads
        // the first rows of the first block only: more comes reading on (63, 64, 100) or, once the statement
        // has gone elsewhere, by reading the block again (the second opening: 2899, then 100).
        const auto check = [&](std::initializer_list<int> positions) {
            for (const int pos : positions) {
                const QVariant* v = q.rowValueAt(pos, gono);
                QVERIFY2(v, qPrintable(QString::number(pos)));
                QCOMPARE(v->toInt(), 2999 - pos);
            }
        };
        check({0, 63, 64, 100, 2899, 0, 1500, 1499, 2700, 257, 256, 255});
        q.close();
        q.open();
        check({2899, 100, 63, 255, 256});
        // rowValueAt returns a pointer, which is null for a row past the end.
        QCOMPARE(q.rowValueAt(2900, gono), nullptr);
        q.moveTo(2000);
        // Row 2000 holds 2999 - 2000 = 999.
        QCOMPARE(q.field(u"Incount"_s).asInteger(), 999);
        int n = 0;
        for (q.first(); !q.eof(); q.next())
            ++n;
        QCOMPARE(n, 2900);
        q.close();
        q.setReadOnDemand(false);
    }

    // Rows read on past a block's first row carry the values, types and nulls Qt itself gives for them.
    void queryOnDemandRowsAsStored()
    {
        TTransaction tx(dm->Database);
        // The rows mix what Qt hands back: a zero-padded six-digit Gono, a null Name on every
        // third row (i % 3 == 0), and an Incount that is an integer when i is a multiple of 5 and
        // i + 0.5 otherwise. Type, null and value are therefore compared separately.
        for (int i = 0; i < 600; ++i)
            dm->Database.exec(u"INSERT INTO Visit (Gono, Name, Incount, InDate) VALUES (?, ?, ?, ?)"_s,
                              {u"%1"_s.arg(i, 6, 10, QChar(u'0')),
                               i % 3 ? QVariant(u"홍길동 %1"_s.arg(i)) : QVariant(),
                               i % 5 ? QVariant(i + 0.5) : QVariant(i), u"2026-12-01"_s});
        tx.commit();
        TQuery& q = *dm->QrAnalyze;
        q.setReadOnDemand(true);
        q.setSql(u"SELECT Gono, Name, Incount, InDate, No FROM Visit ORDER BY No"_s);
        q.open();
        // A plain QSqlQuery on the same connection supplies the reference value for each row and
        // column.
        QSqlQuery plain(dm->Database.connection());
        QVERIFY(plain.exec(u"SELECT Gono, Name, Incount, InDate, No FROM Visit ORDER BY No"_s));
        int row = 0;
        for (; plain.next(); ++row) {
            for (int c = 0; c < 5; ++c) {
                const QVariant* ours = q.rowValueAt(row, c);
                QVERIFY2(ours, qPrintable(u"%1, %2"_s.arg(row).arg(c)));
                const QVariant stored = plain.value(c);
                QCOMPARE(ours->metaType(), stored.metaType());
                QCOMPARE(ours->isNull(), stored.isNull());
                QCOMPARE(*ours, stored);
            }
        }
        QCOMPARE(row, 600);
        QCOMPARE(q.rowValueAt(600, 0), nullptr);
        q.close();
        q.setReadOnDemand(false);
    }

    // A post is on disk when it returns: a child process posts a visit and is killed at once.
    void postSurvivesTheProcessBeingKilled()
    {
        // The parent's module is closed before the child opens the same folder, and dm is cleared
        // because it no longer points to a live module.
        data->dm.reset();
        dm = nullptr;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The variable carries the folder and also tells main to run as the child.
        env.insert(u"DRIVANA_POST_CHILD"_s, folder->path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        // Waits up to 60 seconds for the child either to print or to end. A child that ends
        // without printing fails the comparison below.
        QTRY_VERIFY_WITH_TIMEOUT(child.bytesAvailable() > 0 || child.state() == QProcess::NotRunning, 60000);
        QCOMPARE(child.readAll().trimmed(), QByteArray("posted"));
        child.kill();
        QVERIFY(child.waitForFinished());

        TDatabase db;
        // A new connection reads what the killed child left behind.
        db.open(DataPath);
        QCOMPARE(db.scalar(u"SELECT count(*) FROM Visit WHERE Gono = 'killed'"_s).toInt(), 1);
        if (db.isServer()) {
            // Every commit waits for the server's log to reach its disk.
            QCOMPARE(db.scalar(u"SHOW synchronous_commit"_s).toString(), u"on"_s);
            return;
        }
        QString error;
        // On SQLite, the database file must still pass its check after the kill.
        QVERIFY2(TDatabase::checkFile(db.databaseFile(), &error), qPrintable(error));
    }
};

// The child of the durability test: post one row, say so, and wait to be killed.
static int postAndWait(const QString& programFolder)
{
    ProgramFolder::setPath(programFolder);
    // If the data folder cannot be prepared, the child exits with code 2 and no output, which the
    // parent sees as a missing "posted".
    if (!Startup::prepareDataFolder().ok)
        return 2;
    TDm dm;
    // Clears Visit's master link, so the row is posted on its own with the Gono set below.
    dm.DbVisit->setMaster(nullptr, {});
    dm.DbVisit->append();
    dm.DbVisit->field(u"Gono"_s).setAsString(u"killed"_s);
    dm.DbVisit->post();
    // Flushed at once, so the parent's wait ends as soon as the post has returned.
    fputs("posted\n", stdout);
    fflush(stdout);
    // Blocks on the parent's open pipe until the parent kills this process.
    (void)std::getchar();
    return 0;
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Set only when the durability test starts this program as its child.
    const QString child = qEnvironmentVariable("DRIVANA_POST_CHILD");
    if (!child.isEmpty())
        return postAndWait(child);
    TestDataModuleSuite t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_datamodule.moc"

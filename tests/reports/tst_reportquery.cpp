/*
 * Tests how ReportQuery::build turns a ReportCatalogue entry, a ReportRequest and today's date
 * into SQL text with named parameters. It also tests what ReportRunner::run puts in QrAnalyze and
 * what buildRecipients puts in DmQuery, on a small member register. requestOf fixes the period to
 * January 2026 and turns each Cond into a filter through makeFilter and filterLabel. column then
 * reads one field of every row back. The clock is fixed to 2026-06-10 so reports counted from
 * today give the same rows each time.
 */
#include "Clock.h"
#include "Dm.h"
#include "EngineError.h"
#include "ReportQuery.h"
#include "ReportRunner.h"
#include "TestDataModule.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Kind = ReportFilter::Kind;

namespace {

// One user condition, with the bounds as typed, before makeFilter cleans them.
struct Cond
{
    QString field;
    Kind kind;
    QString low;
    QString high;
};

// sort and direction stay empty unless given, and an entry may ignore both.
ReportRequest requestOf(int number, const QList<Cond>& conditions = {}, const QString& sort = {},
                        const QString& direction = {})
{
    ReportRequest r;
    r.number = number;
    r.sDate = u"2026-01-01"_s;
    r.eDate = u"2026-01-31"_s;
    for (const Cond& c : conditions) {
        const ReportFilter f = ReportQuery::makeFilter(c.field, c.kind, c.low, c.high);
        // Removing first makes a repeated field replace its earlier condition. The new one goes to
        // the end of the collection.
        r.conditions.remove(c.field);
        r.conditions.add(c.field, f, ReportQuery::filterLabel(f));
    }
    r.sortField = sort;
    r.sortDirection = direction;
    return r;
}

// Walks the data set from first to eof, so the cursor is left at eof.
QStringList column(TDataSet& ds, const QString& field)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.field(field).asString();
    return out;
}

} // namespace

// Registers Cond with Qt's metatype system so QList<Cond> can be a QTest data column.
Q_DECLARE_METATYPE(Cond)

// How a report's statement is put together from its base query, the user's conditions and ordering, and
// what the statements give on a small register.
class TestReportQuery : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDataModule> data;
    TDm* dm = nullptr;

    // Every member's membership spans 2026. The postcode and last visit date stay empty unless
    // given.
    void member(const QString& gono, const QString& name, double mipay, const QString& dmyn,
                const QString& post1 = {}, const QString& lastDate = {})
    {
        dm->Database.exec(
            u"INSERT INTO Gomast (Gono, Name, MiPay, Dmyn, Post1, StartDate, EndDate, LastDate) "
            "VALUES (?, ?, ?, ?, ?, '2026-01-01', '2026-12-31', ?)"_s,
            {gono, name, mipay, dmyn, post1, lastDate});
    }

private Q_SLOTS:
    void init()
    {
        data = std::make_unique<TestDataModule>();
        dm = data->dm.get();
        Clock::setFixed(QDateTime(QDate(2026, 6, 10), QTime(9, 0)));
    }
    void cleanup()
    {
        dm = nullptr;
        data.reset();
    }

    void build_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QList<Cond>>("conditions");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("sql");
        // build compares the parameters by name, P0 upward, with the expected values in order.
        QTest::addColumn<QVariantList>("values"); // P0, P1, ...

        // The text bound " 가 " is trimmed to "가". The number bounds keep only their digits:
        // "1,000원" gives 1000.0 and "-2.000" gives 2000.0.
        const Cond name{u"Name"_s, Kind::Text, u" 가 "_s, u"나"_s};
        const Cond mipay{u"MiPay"_s, Kind::Number, u"1,000원"_s, u"-2.000"_s};
        // The double space after FROM belongs to the entry's base text, and the text is compared
        // exactly.
        QTest::newRow("L1 bare") << 101 << QList<Cond>{} << QString() << u"SELECT * FROM  Gomast"_s
                                 << QVariantList{};
        QTest::newRow("L1 one") << 101 << QList<Cond>{name} << QString()
                                << u"SELECT * FROM  Gomast WHERE (Name >= :P0) AND (Name <= :P1)"_s
                                << QVariantList{u"가"_s, u"나"_s};
        // The sort field comes first and build is always called with DESC, giving "ORDER BY Name
        // DESC".
        QTest::newRow("L1 two, sorted") << 101 << QList<Cond>{name, mipay} << u"Name"_s
                                        << u"SELECT * FROM  Gomast WHERE (Name >= :P0) AND (Name <= :P1) AND "
                                           u"(MiPay >= :P2) AND (MiPay <= "
                                           ":P3) ORDER BY Name DESC"_s
                                        << QVariantList{u"가"_s, u"나"_s, 1000.0, 2000.0};
        // Entry 102 has its own WHERE, and the conditions are joined to it with AND.
        QTest::newRow("L2 two")
            << 102 << QList<Cond>{name, mipay} << QString()
            << u"SELECT * FROM  Gomast WHERE Mipay > 0 AND (Name >= :P0) AND (Name <= :P1) AND "
               "(MiPay >= :P2) AND (MiPay <= :P3)"_s
            << QVariantList{u"가"_s, u"나"_s, 1000.0, 2000.0};
        // A high bound of only spaces adds no upper test, so just P0 is bound.
        QTest::newRow("L1 open high")
            << 101 << QList<Cond>{{u"Name"_s, Kind::Text, u"가"_s, u"  "_s}} << QString()
            << u"SELECT * FROM  Gomast WHERE (Name >= :P0)"_s << QVariantList{u"가"_s};
        // "원" has no digits, so the low test is dropped and the remaining high bound takes P0.
        QTest::newRow("L2 open low, no digits")
            << 102 << QList<Cond>{{u"MiPay"_s, Kind::Number, u"원"_s, u"500"_s}} << QString()
            << u"SELECT * FROM  Gomast WHERE Mipay > 0 AND (MiPay <= :P0)"_s << QVariantList{500.0};
        // Entry 106 keeps its own grouping and order and binds sDate and eDate instead of any P
        // parameter.
        QTest::newRow("F ignores")
            << 106 << QList<Cond>{name} << u"Name"_s
            << u"SELECT Gono, Name, SUM(outpay) as Sumpay FROM inout  WHERE (gDate >= :sDate) "
               "AND ( gDate <= :eDate) AND (Gjong = \"매출\") GROUP BY Gono, Name ORDER BY "
               "sumpay"_s
            << QVariantList{};
        QTest::newRow("S ignores") << 601 << QList<Cond>{name} << u"Name"_s << u"Select * from Temp"_s
                                   << QVariantList{};
    }
    void build()
    {
        QFETCH(int, number);
        QFETCH(QList<Cond>, conditions);
        QFETCH(QString, sort);
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        // Today's date is passed in separately from the request's period.
        const BuiltQuery q =
            ReportQuery::build(*ReportCatalogue::find(number), requestOf(number, conditions, sort, u"DESC"_s),
                               QDate(2026, 6, 10));
        QCOMPARE(q.sql, sql);
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(q.params.value(u"P"_s + QString::number(i)), values[i]);
        // No parameter is bound beyond the expected ones.
        QVERIFY(!q.params.contains(u"P"_s + QString::number(values.size())));
    }

    void conditionLabelAndReplacement()
    {
        // An open high bound leaves the label ending at "<= ".
        const ReportFilter f = ReportQuery::makeFilter(u"MiPay"_s, Kind::Number, u"1,000원"_s, QString());
        QCOMPARE(ReportQuery::filterLabel(f), u"(\"1000 <= 조건 <= \")"_s);
        TMyCollection c;
        c.add(u"성명"_s, {}, u"a"_s);
        c.add(u"미수금액"_s, {}, u"b"_s);
        // After the remove and re-add, "성명" sits after "미수금액".
        c.remove(u"성명"_s);
        c.add(u"성명"_s, {}, u"c"_s);
        QCOMPARE(c.count(), 2);
        QCOMPARE(c.item(0).FilterLabel, u"b"_s);
        QCOMPARE(c.item(1).FilterLabel, u"c"_s);
    }

    // Bounds reach the engine as values: a quote in a bound is a character to compare, not SQL; a field
    // name that is not a column name is refused.
    void boundsAreValues()
    {
        // A name holding a quote and a second statement.
        member(u"1"_s, u"김'; DELETE FROM Gomast; --"_s, 0, u"발송함"_s);
        ReportRunner::run(*dm, requestOf(101, {{u"Name"_s, Kind::Text, u"김'; DELETE FROM Gomast; --"_s,
                                                u"김'; DELETE FROM Gomast; --"_s}}));
        // One row found and one row still stored: the bound was compared as text and nothing was
        // executed.
        QCOMPARE(dm->QrAnalyze->recordCount(), 1);
        QCOMPARE(dm->Database.scalar(u"SELECT count(*) FROM Gomast"_s).toInt(), 1);
        // A sort field that is not a column name makes run throw EngineError.
        QVERIFY_THROWS_EXCEPTION(
            EngineError, ReportRunner::run(*dm, requestOf(101, {}, u"Name; DROP TABLE Gomast"_s, u"ASC"_s)));
    }

    void listConditionsSortAndCaptions()
    {
        member(u"1"_s, u"가나"_s, 500, u"발송함"_s);
        member(u"2"_s, u"다라"_s, 1500, u"발송함"_s);
        member(u"3"_s, u"마바"_s, 0, u"발송함"_s);
        member(u"4"_s, u"사아"_s, 2500, u"발송함"_s);
        TQuery& q = *dm->QrAnalyze;

        // With no sort, the rows come in insertion order.
        ReportRunner::run(*dm, requestOf(101));
        QCOMPARE(column(q, u"Gono"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
        QCOMPARE(q.fieldDef(q.fieldIndex(u"Gono"_s)).displayCaption(), u"회원번호"_s);
        // The "No" column is kept but hidden.
        QVERIFY(q.fieldDef(q.fieldIndex(u"No"_s)).hidden);
        // Row 3 holds MiPay 2500, shown as "2,500".
        QCOMPARE(q.displayText(3, q.fieldIndex(u"MiPay"_s)), u"2,500"_s);

        // An open high bound keeps every row above the low one.
        ReportRunner::run(*dm, requestOf(102, {{u"MiPay"_s, Kind::Number, u"1,000원"_s, QString()}},
                                         u"MiPay"_s, u"DESC"_s));
        // Entry 102 keeps MiPay > 0: members 1, 2 and 4. The ≥ 1000 bound leaves 2 and 4, and DESC
        // gives 4, 2.
        QCOMPARE(column(q, u"Gono"_s), (QStringList{u"4"_s, u"2"_s}));
        ReportRunner::run(*dm,
                          requestOf(101, {{u"Name"_s, Kind::Text, u"나"_s, u"바"_s}}, u"Gono"_s, u"DESC"_s));
        // Between "나" and "바" lie "다라" (2) and "마바" (3). "가나" sorts below and "사아" above, and DESC
        // by number gives 3, 2.
        QCOMPARE(column(q, u"Gono"_s), (QStringList{u"3"_s, u"2"_s}));
    }

    // A condition on the masked resident number compares what the grid shows: the digits before the stars,
    // as far as the bound goes, with or without the hyphen stored.
    void maskedResidentNumberCondition_data()
    {
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("the cell as shown")
            << u"800315-1******"_s << u"800315-1******"_s << QStringList{u"1"_s};
        // Members 1 (800315) and 3 (851120) fall inside the eighties; member 2 is born in 1990.
        QTest::newRow("born in the eighties") << u"800101"_s << u"891231"_s << QStringList{u"1"_s, u"3"_s};
        // With an open high bound, 851120 and 900505 qualify.
        QTest::newRow("from 1985 on") << u"850101"_s << QString() << QStringList{u"2"_s, u"3"_s};
        // Member 2 is stored without the hyphen yet matches "900505-2".
        QTest::newRow("women of 1990") << u"900101-2"_s << u"901231-2"_s << QStringList{u"2"_s};
    }
    void maskedResidentNumberCondition()
    {
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QStringList, found);
        member(u"1"_s, u"가"_s, 0, u"발송함"_s);
        member(u"2"_s, u"나"_s, 0, u"발송함"_s);
        member(u"3"_s, u"다"_s, 0, u"발송함"_s);
        dm->Database.exec(u"UPDATE Gomast SET Juno = '800315-1234567' WHERE Gono = '1'"_s);
        // Stored without the hyphen, unlike the other two.
        dm->Database.exec(u"UPDATE Gomast SET Juno = '9005052234567' WHERE Gono = '2'"_s);
        dm->Database.exec(u"UPDATE Gomast SET Juno = '851120-1234567' WHERE Gono = '3'"_s);
        ReportRunner::run(*dm, requestOf(101, {{u"Juno"_s, Kind::Text, low, high}}, u"Gono"_s, u"ASC"_s));
        QCOMPARE(column(*dm->QrAnalyze, u"Gono"_s), found);
    }

    void recipientsKeepTheMailingFlagAndConditions()
    {
        member(u"1"_s, u"가"_s, 100, u"발송함"_s, u"300-000"_s);
        member(u"2"_s, u"나"_s, 100, u"발송안함"_s, u"100-000"_s);
        member(u"3"_s, u"다"_s, 0, u"발송함"_s, u"200-000"_s);
        member(u"4"_s, u"라"_s, 100, u"발송함"_s, u"100-000"_s);
        // The report itself lists every member, whatever the mailing flag.
        ReportRunner::run(*dm, requestOf(101));
        QCOMPARE(dm->QrAnalyze->recordCount(), 4);
        QVERIFY(ReportRunner::buildRecipients(*dm, requestOf(101)));
        // Member 2 is not mailed and is left out. The rest come in postcode order: 100-000,
        // 200-000, 300-000.
        QCOMPARE(column(*dm->DmQuery, u"Gono"_s), (QStringList{u"4"_s, u"3"_s, u"1"_s}));
        QVERIFY(ReportRunner::buildRecipients(*dm, requestOf(102)));
        // Entry 102 also drops member 3, whose MiPay is 0.
        QCOMPARE(column(*dm->DmQuery, u"Gono"_s), (QStringList{u"4"_s, u"1"_s}));
        QVERIFY(
            ReportRunner::buildRecipients(*dm, requestOf(101, {{u"Name"_s, Kind::Text, u"나"_s, u"다"_s}})));
        // Of "나" and "다", only "다" is mailed.
        QCOMPARE(column(*dm->DmQuery, u"Gono"_s), (QStringList{u"3"_s}));

        // Closed first so the check below shows that the call did not reopen it.
        dm->DmQuery->close();
        // Entry 401 gives no recipient list: the call returns false and DmQuery stays closed.
        QVERIFY(!ReportRunner::buildRecipients(*dm, requestOf(401)));
        QVERIFY(!dm->DmQuery->active());
    }

    // Today is 2026-06-10: a visit three days ago is recent enough, four days ago is not.
    void report103ThreeDayEdge()
    {
        member(u"1"_s, u"셋"_s, 0, u"발송함"_s, {}, u"2026-06-07"_s);
        member(u"2"_s, u"넷"_s, 0, u"발송함"_s, {}, u"2026-06-06"_s);
        ReportRunner::run(*dm, requestOf(103));
        // Only the member last seen on 06-06 is listed.
        QCOMPARE(column(*dm->QrAnalyze, u"Gono"_s), QStringList{u"2"_s});
        QVERIFY(ReportRunner::buildRecipients(*dm, requestOf(103)));
        QCOMPARE(column(*dm->DmQuery, u"Gono"_s), QStringList{u"2"_s});
    }

    void fixedReportsIgnoreConditionsAndSort()
    {
        // Member 1 sells 300 + 50 = 350 and member 2 sells 100.
        for (const auto& [gono, pay] : {std::pair{u"1"_s, 300}, {u"2"_s, 100}, {u"1"_s, 50}})
            dm->Database.exec(
                u"INSERT INTO Inout (Gono, Name, GDate, Gjong, OutPay) VALUES (?, ?, '2026-01-05', "
                "'매출', ?)"_s,
                {gono, gono, pay});
        // A deposit row of 999 that the report's "매출" test must leave out.
        dm->Database.exec(
            u"INSERT INTO Inout (Gono, Name, GDate, Gjong, OutPay) VALUES ('2', '2', '2026-01-05', "
            "'입금', 999)"_s);
        ReportRunner::run(*dm, requestOf(106));
        const QStringList plain = column(*dm->QrAnalyze, u"Sumpay"_s);
        // Ordered by the sum: 100 before 350.
        QCOMPARE(plain, (QStringList{u"100"_s, u"350"_s}));
        QCOMPARE(dm->QrAnalyze->fieldDef(2).displayCaption(), u"합계금액"_s);
        ReportRunner::run(*dm,
                          requestOf(106, {{u"Gono"_s, Kind::Text, u"1"_s, u"1"_s}}, u"Gono"_s, u"DESC"_s));
        // The Gono condition and the DESC sort change nothing.
        QCOMPARE(column(*dm->QrAnalyze, u"Sumpay"_s), plain);
    }

    void report205ByProgramAndPeriod()
    {
        member(u"1"_s, u"가"_s, 0, u"발송함"_s);
        dm->Database.exec(
            u"INSERT INTO Registry (Gono, Name, GDate, ProgramCode, ProgramName) VALUES ('1', '가', "
            "'2026-01-10', '0001', '골프')"_s);
        ReportRequest r = requestOf(205);
        // Entry 205 picks its rows by program code as well as by period.
        r.programCode = u"0001"_s;
        ReportRunner::run(*dm, r);
        QCOMPARE(dm->QrAnalyze->recordCount(), 1);
        QCOMPARE(dm->QrAnalyze->fieldDef(dm->QrAnalyze->fieldIndex(u"Handphone"_s)).displayCaption(),
                 u"이동전화"_s);
        QVERIFY(ReportRunner::buildRecipients(*dm, r));
        QCOMPARE(dm->DmQuery->recordCount(), 1);
        // The only registration falls in January, so the February period finds none.
        r.sDate = u"2026-02-01"_s;
        r.eDate = u"2026-02-28"_s;
        ReportRunner::run(*dm, r);
        QCOMPARE(dm->QrAnalyze->recordCount(), 0);
    }

    // Every entry's statement runs on the empty tables with the parameters its entry gives.
    void everyReportOpens()
    {
        for (const ReportCatalogue::Report& report : ReportCatalogue::reports()) {
            ReportRequest r = requestOf(report.number);
            // Given to every entry, since some need a program code.
            r.programCode = u"0001"_s;
            try {
                ReportRunner::run(*dm, r);
                ReportRunner::buildRecipients(*dm, r);
            } catch (const EngineError& e) {
                QFAIL(qPrintable(QString::number(report.number) + u": "_s + e.message()));
            }
            QVERIFY(dm->QrAnalyze->active());
            // Captions as people read them: brackets closed, words spelt right.
            const TQuery& q = *dm->QrAnalyze;
            for (int f = 0; f < q.fieldCount(); ++f) {
                const QString caption = q.fieldDef(f).displayCaption();
                QVERIFY2(caption.count(u'(') == caption.count(u')'), qPrintable(caption));
                QVERIFY2(!caption.contains(u"전호"_s), qPrintable(caption));
            }
        }
        // The catalogue holds 27 entries.
        QCOMPARE(ReportCatalogue::reports().size(), 27);
    }
};

QTEST_GUILESS_MAIN(TestReportQuery)
#include "tst_reportquery.moc"

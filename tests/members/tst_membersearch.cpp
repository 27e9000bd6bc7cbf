/*
 * Tests the queries and helpers behind member search and postcode lookup, without any screen.
 * member adds a member and then edits in its phone numbers. found runs openContaining on the typed
 * text after cleaned and lists the Gono of every row in the order returned. Names containing %, _
 * and a quote check that typed text is matched literally as a bound value, and the postcode tests
 * check lookup by place, the address line and place-name detection.
 */
#include "MemberFixture.h"

#include "IniFile.h"
#include "MemberNumber.h"
#include "MemberSearch.h"
#include "PostcodeLookup.h"
#include "ProgramFolder.h"

using namespace Qt::StringLiterals;

// Search conditions with bound substring patterns, numbers by width, the kept condition, postcode rows.
class TestMemberSearch : public QObject
{
    Q_OBJECT
    MemberFixture f;

    // The edit changes the row that addMember has just added and left current.
    void member(const QString& gono, const QString& name, const QString& tel, const QString& hand)
    {
        f.addMember(gono, name);
        f.dm->DbGomast->edit();
        f.dm->DbGomast->field(u"Tel1"_s).setAsString(tel);
        f.dm->DbGomast->field(u"HandPhone"_s).setAsString(hand);
        f.dm->DbGomast->post();
    }

    QStringList found(MemberSearch::Condition c, const QString& typed)
    {
        TQuery q(f.dm->Database);
        // cleaned trims the text and drops quotes, so " 길'동 " is searched as 길동.
        MemberSearch::openContaining(q, c, MemberSearch::cleaned(typed));
        QStringList out;
        // Results are compared as ordered lists, so rows come back in Gono order: 000001 before
        // 000003, although 000003 was added first and 김 sorts before 홍.
        for (q.first(); !q.eof(); q.next())
            out << q.field(u"Gono"_s).asString();
        return out;
    }

private Q_SLOTS:
    void init() { QVERIFY(f.open()); }
    void cleanup() { f.close(); }

    void substringSearch_data()
    {
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("gonos");
        QTest::newRow("part of a name")
            << int(MemberSearch::Name) << u"길동"_s << QStringList{u"000001"_s, u"000003"_s};
        QTest::newRow("a quote is dropped")
            << int(MemberSearch::Name) << u" 길'동 "_s << QStringList{u"000001"_s, u"000003"_s};
        // "100%" matches only 세일100%, because the percent sign is taken as a character, not as a
        // wildcard.
        QTest::newRow("percent taken literally")
            << int(MemberSearch::Name) << u"100%"_s << QStringList{u"000004"_s};
        // "a_b" must not match aXb, which a wildcard underscore would match.
        QTest::newRow("underscore taken literally")
            << int(MemberSearch::Name) << u"a_b"_s << QStringList{u"000005"_s};
        // The quoted statement text is searched for as a value, and no name contains it, so
        // nothing matches.
        QTest::newRow("statement text is only a value")
            << int(MemberSearch::Name) << u"x' OR 1=1 --"_s << QStringList();
        // 555 appears only in 000003's home phone, and 1234 appears in the mobiles of 000001 and
        // 000002.
        QTest::newRow("home telephone")
            << int(MemberSearch::HomePhone) << u"555"_s << QStringList{u"000003"_s};
        QTest::newRow("mobile") << int(MemberSearch::Mobile) << u"1234"_s
                                << QStringList{u"000001"_s, u"000002"_s};
    }
    void substringSearch()
    {
        QFETCH(int, condition);
        QFETCH(QString, typed);
        QFETCH(QStringList, gonos);
        member(u"000003"_s, u"김길동"_s, u"02-555-1000"_s, u"010-9999-0000"_s);
        member(u"000001"_s, u"홍길동"_s, u"02-111-2222"_s, u"010-1234-5678"_s);
        member(u"000002"_s, u"이영희"_s, u"031-222-3333"_s, u"011-1234-0000"_s);
        member(u"000004"_s, u"세일100%"_s, QString(), QString());
        member(u"000005"_s, u"a_b"_s, QString(), QString());
        member(u"000006"_s, u"aXb"_s, QString(), QString());
        QCOMPARE(found(MemberSearch::Condition(condition), typed), gonos);
    }

    // The query's field captions are the grid headings, in order.
    void resultHasTheGridsCaptions()
    {
        member(u"000001"_s, u"홍길동"_s, QString(), QString());
        TQuery q(f.dm->Database);
        MemberSearch::openContaining(q, MemberSearch::Name, u"홍"_s);
        QStringList captions;
        for (const FieldDef& d : q.fieldDefs())
            captions << d.displayCaption();
        QCOMPARE(captions, (QStringList{u"고객번호"_s, u"성명"_s, u"자택전화"_s, u"이동전화"_s}));
    }

    // An empty expected number marks a refused entry, compared through value_or(QString()).
    void typedNumberByWidth_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("readEnd");
        QTest::addColumn<QString>("number"); // empty: refused
        QTest::newRow("width 6") << u"123"_s << 6 << u"000123"_s;
        QTest::newRow("leading zeros typed") << u"000123"_s << 6 << u"000123"_s;
        QTest::newRow("no width") << u"123"_s << 0 << u"123"_s;
        // A number wider than the width is kept as typed, not cut down.
        QTest::newRow("wider than the width") << u"1234567"_s << 6 << u"1234567"_s;
        QTest::newRow("not a number") << u"12a"_s << 6 << QString();
        // A minus sign is refused, not read as a negative number.
        QTest::newRow("negative") << u"-5"_s << 6 << QString();
    }
    void typedNumberByWidth()
    {
        QFETCH(QString, typed);
        QFETCH(int, readEnd);
        QFETCH(QString, number);
        QCOMPARE(MemberNumber::fromTyped(typed, readEnd).value_or(QString()), number);
    }

    void conditionIsKept()
    {
        // With nothing saved the condition reads as HomePhone. Number is stored under GoFind as
        // the text "3", and an unknown value such as 7 reads back as HomePhone.
        QCOMPARE(MemberSearch::savedCondition(), MemberSearch::HomePhone);
        MemberSearch::saveCondition(MemberSearch::Number);
        QCOMPARE(MemberSearch::savedCondition(), MemberSearch::Number);
        TIniFile ini(ProgramFolder::drivanaIni());
        QCOMPARE(ini.readString(u"GoFind"_s, u"0"_s), u"3"_s);
        ini.writeString(u"GoFind"_s, u"0"_s, u"7"_s);
        QCOMPARE(MemberSearch::savedCondition(), MemberSearch::HomePhone);
    }

    void postcodeRowsForAPlace()
    {
        TTable zip(f.dm->Database, u"Zipcode"_s);
        zip.open();
        const auto add = [&zip](const QString& code, const QString& dong, const QString& ri) {
            zip.append();
            zip.field(u"Zipcode"_s).setAsString(code);
            zip.field(u"Sido"_s).setAsString(u"서울"_s);
            zip.field(u"Gugun"_s).setAsString(u"강남구"_s);
            zip.field(u"Dong"_s).setAsString(dong);
            zip.field(u"Ri"_s).setAsString(ri);
            zip.field(u"abulk"_s).setAsString(u"대량처"_s);
            zip.post();
        };
        add(u"135-081"_s, u"역삼1동"_s, QString());
        add(u"135-082"_s, u"역삼2동"_s, u"리"_s);
        add(u"135-100"_s, u"청담동"_s, QString());

        TQuery q(f.dm->Database);
        // "역삼" matches the two 역삼 towns and leaves 135-081 current. Field 7 carries the caption
        // 대량발송처.
        PostcodeLookup::open(q, u"역삼"_s);
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(q.field(u"Zipcode"_s).asString(), u"135-081"_s);
        QCOMPARE(q.fieldDef(7).displayCaption(), u"대량발송처"_s);
        // "%" returns no rows, so a percent sign is not a wildcard here either.
        PostcodeLookup::open(q, u"%"_s);
        QCOMPARE(q.recordCount(), 0);

        // Empty parts keep their blanks.
        QCOMPARE(PostcodeLookup::addressLine(u"서울"_s, u"강남구"_s, u"역삼1동"_s, QString(), QString()),
                 u"서울 강남구 역삼1동  "_s);
        // A town name counts as a place name, while postcode digits and empty text do not.
        QVERIFY(PostcodeLookup::isPlaceName(u"역삼"_s));
        QVERIFY(!PostcodeLookup::isPlaceName(u"135-081"_s));
        QVERIFY(!PostcodeLookup::isPlaceName(QString()));
    }
};

// Only data is touched, so no widget application is created.
QTEST_GUILESS_MAIN(TestMemberSearch)
#include "tst_membersearch.moc"

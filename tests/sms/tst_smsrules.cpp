/*
 * Tests the rules of sending without a real service: byte counts and the counter text,
 * placeholders and date reading in SmsText, the send list built from grid rows, the advertising
 * frame and night hours, and the BulkSend loop. The loop runs over ScriptedService, which answers
 * from a queue of codes and logs every call, while Dialogs is given queued Yes/No answers and
 * records what it showed. init clears that record before each test, so each one checks only its
 * own dialogs. Byte counts follow CP949, where a Hangul syllable takes two bytes, as the counter
 * rows show.
 */
#include "Advertising.h"
#include "BulkSend.h"
#include "Cp949.h"
#include "Dialogs.h"
#include "Helpers.h"
#include "SendList.h"
#include "SmsText.h"
#include "SuremResult.h"
#include "TestFolder.h"

#include <QTest>

#include <deque>

using namespace Qt::StringLiterals;

namespace {

SmsRecipient row(int n, const QString& name, const QString& phone, const QString& birthday = {})
{
    SmsRecipient r;
    r.row = n;
    r.name = name;
    const PhoneParts p = SplitPhoneNumber(phone);
    r.hp1 = p.area;
    r.hp2 = p.exchange;
    r.hp3 = p.line;
    r.birthday = birthday;
    // Every row starts as Ready, the state BulkSend leaves unsent rows in.
    r.result = SendList::Ready;
    return r;
}

// A service answering each send from a list of codes (1 once they run out) and noting the calls.
class ScriptedService : public SmsService
{
public:
    // Consumed from the front, one code per send; once empty, every send answers 1.
    std::deque<int> sendCodes;
    int closeCode = 0;
    QStringList log;

    bool available() const override { return true; }
    int connect(int& handle) override
    {
        // Handles count up from 1 across connects, so the connection opened after a refused number
        // is handle 2.
        handle = ++m_handles;
        log << u"connect"_s;
        return 0;
    }
    int close(int handle) override
    {
        log << u"close %1"_s.arg(handle);
        return closeCode;
    }
    int userLogin(const QString&, const QString&, Login&) override { return 1; }
    int cashCheck(const QString&, int&, int&) override { return 1; }
    int send(int handle, const Message& m, int& balanceAfter) override
    {
        // Logs "send handle count/sequence/index phone", for example "send 2 1/1/3 C" for the
        // third record on a new connection with one message left.
        log << u"send %1 %2/%3/%4 %5"_s.arg(handle)
                   .arg(m.connectionCount)
                   .arg(m.sequence)
                   .arg(m.index)
                   .arg(m.to[0] + m.to[1] + m.to[2]);
        const int code = sendCodes.empty() ? 1 : sendCodes.front();
        if (!sendCodes.empty())
            sendCodes.pop_front();
        // The balance reported falls by 20 per index: 980 at index 1, 940 at index 3.
        balanceAfter = 1000 - 20 * m.index;
        return code;
    }
    int unitSend(const Message&) override { return 1; }

private:
    int m_handles = 0;
};

} // namespace

// The rules of a message: its length in bytes, the placeholders, the send list built from the grid, the
// advertising rules, and the send loop over a service that refuses some numbers.
class TestSmsRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Dialogs keeps its record across tests, so it is cleared before each one.
    void init() { Dialogs::clearShown(); }

    void counter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("serviceMax");
        QTest::addColumn<QString>("counter");
        // 40 Hangul at two bytes each fill the 80 exactly; 41 make 82, shown over the limit on a
        // library.
        QTest::newRow("40 Hangul") << QString(40, u'가') << 80 << u"80/80"_s;
        QTest::newRow("ascii") << u"abc"_s << 80 << u"3/80"_s;
        QTest::newRow("long on a library") << QString(41, u'가') << 80 << u"82/80"_s;
        // On a gateway the counter shows 80 as the limit until the text passes 80 bytes, and 2000
        // only after that.
        QTest::newRow("short on a gateway") << u"abc"_s << 2000 << u"3/80"_s;
        QTest::newRow("long on a gateway") << QString(41, u'가') << 2000 << u"82/2000"_s;
    }
    void counter()
    {
        QFETCH(QString, text);
        QFETCH(int, serviceMax);
        QFETCH(QString, counter);
        QCOMPARE(SmsText::counterText(text, serviceMax), counter);
    }

    void personalise()
    {
        QCOMPARE(SmsText::personalise(u"{{성명}}님 생일 {{생일}}"_s, u"홍길동"_s,
                                      SmsText::monthDayText(u"2026-03-05"_s), {}),
                 u"홍길동님 생일 03월05일"_s);
        // Every occurrence, and a value that looks like a placeholder is not replaced again.
        QCOMPARE(SmsText::personalise(u"{{성명}} {{성명}} {{만료}}"_s, u"{{만료}}"_s, {}, u"12월31일"_s),
                 u"{{만료}} {{만료}} 12월31일"_s);
        QCOMPARE(SmsText::monthDayText(u"2026-13-01"_s), QString());
        QCOMPARE(SmsText::monthDayText(QString()), QString());
        // Tabs, line breaks and a NUL inside the name are removed, as well as the blanks at both
        // ends.
        QCOMPARE(SmsText::clean(u" 홍\t길\r\n동\u0000 "_s), u"홍길동"_s);
    }

    // Birthdays and expiry dates of the grid: the usual form read directly, anything else as every date
    // field reads it, and what is no date gives nothing.
    void monthDay_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("monthDay");
        QTest::newRow("plain") << u"2026-03-05"_s << u"03월05일"_s;
        QTest::newRow("last day") << u"2026-12-31"_s << u"12월31일"_s;
        QTest::newRow("leap day") << u"2024-02-29"_s << u"02월29일"_s;
        // Dates are checked against the calendar, so 29 February is valid only in a leap year.
        QTest::newRow("no leap day") << u"2026-02-29"_s << QString();
        QTest::newRow("month 13") << u"2026-13-01"_s << QString();
        QTest::newRow("month 0") << u"2026-00-10"_s << QString();
        QTest::newRow("day 0") << u"2026-01-00"_s << QString();
        QTest::newRow("year 0") << u"0000-01-01"_s << QString();
        // Blanks around and inside are tolerated, but month and day need two digits each and
        // dashes are the only separator.
        QTest::newRow("blanks around") << u" 2026-03-05 "_s << u"03월05일"_s;
        QTest::newRow("blank inside") << u"2026- 03-05"_s << u"03월05일"_s;
        QTest::newRow("short form") << u"2026-3-5"_s << QString();
        QTest::newRow("other separator") << u"2026/03/05"_s << QString();
        QTest::newRow("letters") << u"abcd-ef-gh"_s << QString();
        QTest::newRow("sign in the year") << u"+026-03-05"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void monthDay()
    {
        QFETCH(QString, date);
        QTEST(SmsText::monthDayText(date), "monthDay");
    }

    // Duplicates keep the first row; unchecked rows are left out; an over-long personalised message
    // names its row and nothing is sent.
    void sendList()
    {
        QList<SmsRecipient> rows{row(1, u"홍길동"_s, u"010-1234-5678"_s),
                                 row(2, u"김철수"_s, u"010 1234 5678"_s),
                                 row(3, u"이영희"_s, u"02-123-4567"_s), row(4, u"박"_s, u"01099998888"_s)};
        rows[2].checked = false;
        SendList::Built b = SendList::build(rows, u"{{성명}}님"_s, 80);
        QCOMPARE(b.overlongRow, 0);
        QCOMPARE(b.records.size(), 2);
        // num is the grid row, not the position in the list, so the second record has 4.
        QCOMPARE(b.records[0].num, 1);
        QCOMPARE(b.records[0].message, u"홍길동님"_s);
        QCOMPARE(b.records[0].phone, u"01012345678"_s);
        QCOMPARE(b.records[1].num, 4);

        // 70 bytes with the placeholder fits the box; a long name pushes row 2 past 80.
        const QString templ = u"{{성명}}"_s + QString(31, u'가');
        // Braces are one byte each and Hangul two: 4 + 4 for the placeholder and 62 for the 31
        // syllables.
        QCOMPARE(Cp949::byteLength(templ), 70);
        rows[1].name = u"아주아주긴이름의회원"_s;
        // Row 2 gets ten Hangul, 20 bytes, so 20 + 62 = 82 > 80, while row 1's 6 + 62 = 68 fits; a
        // single overlong row empties the whole list.
        b = SendList::build(rows, templ, 80);
        QCOMPARE(b.overlongRow, 2);
        QVERIFY(b.records.isEmpty());
        QCOMPARE(SendList::overlongText(2), u"[2] 번 회원 메세지 길이 초과 "_s);

        // The frame of an advertisement counts towards the limit.
        b = SendList::build(rows.mid(0, 1), QString(30, u'가'), 80,
                            {u"(광고)드리바나 "_s, u"\n무료수신거부 0801234567"_s});
        // The frame counts 15 bytes before and 24 after, 39 in all; with 60 bytes of text that
        // makes 99, over 80.
        QCOMPARE(b.overlongRow, 1);
        // 15 Hangul give 30 + 39 = 69, which fits and is sent inside the frame.
        b = SendList::build(rows.mid(0, 1), QString(15, u'가'), 80,
                            {u"(광고)드리바나 "_s, u"\n무료수신거부 0801234567"_s});
        QCOMPARE(b.records.value(0).message,
                 u"(광고)드리바나 "_s + QString(15, u'가') + u"\n무료수신거부 0801234567"_s);
    }

    // The name sent is at most the ten bytes the service takes, whatever came in.
    void hostileNames()
    {
        const QList<SmsRecipient> rows{row(1, QString(5000, u'가'), u"010-1234-5678"_s)};
        const SendList::Built b = SendList::build(rows, u"안내"_s, 80);
        // Five Hangul are ten bytes, so the 5000-character name is cut to its first five
        // syllables.
        QCOMPARE(b.records.value(0).name, QString(5, u'가'));
    }

    void advertising_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("business");
        QTest::addColumn<QString>("optOut");
        QTest::addColumn<bool>("isAd");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("framed");
        const QString ok;
        QTest::newRow("plain notice")
            << false << 3 << u"안내"_s << u"드리바나"_s << QString() << false << ok << u"안내"_s;
        QTest::newRow("marked") << true << 0 << u"할인"_s << u"드리바나"_s << u"080-123-4567"_s << true << ok
                                << u"(광고)드리바나 할인\n무료수신거부 080-123-4567"_s;
        // Theme 6 makes an advertisement even when the box is not marked.
        QTest::newRow("theme 안내&홍보") << false << 6 << u"할인"_s << u"드리바나"_s << u"0801234567"_s
                                         << true << ok << u"(광고)드리바나 할인\n무료수신거부 0801234567"_s;
        // A message that already starts with the mark gets no second prefix, only the opt-out
        // suffix.
        QTest::newRow("typed mark kept")
            << false << 0 << u"(광고)드리바나 할인"_s << u"드리바나"_s << u"0801234567"_s << true << ok
            << u"(광고)드리바나 할인\n무료수신거부 0801234567"_s;
        // An opt-out number of blanks counts as missing; once refused, nothing is framed.
        QTest::newRow("no opt-out number") << true << 0 << u"할인"_s << u"드리바나"_s << u"  "_s << true
                                           << Advertising::NoOptOutText << QString();
        QTest::newRow("no business name") << true << 0 << u"할인"_s << QString() << u"0801234567"_s << true
                                          << Advertising::NoNameText << QString();
    }
    void advertising()
    {
        QFETCH(bool, marked);
        QFETCH(int, theme);
        QFETCH(QString, message);
        QFETCH(QString, business);
        QFETCH(QString, optOut);
        QFETCH(bool, isAd);
        QFETCH(QString, refusal);
        QFETCH(QString, framed);
        QCOMPARE(Advertising::isAdvertisement(marked, theme, message), isAd);
        if (!isAd) {
            QCOMPARE(message, framed);
            return;
        }
        QCOMPARE(Advertising::refusal(business, optOut), refusal);
        if (refusal.isEmpty()) {
            const SendList::Frame f = Advertising::frameFor(message, business, optOut);
            QCOMPARE(f.prefix + message + f.suffix, framed);
        }
    }

    void night_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<bool>("night");
        QTest::addColumn<QDateTime>("morning");
        const QDate d(2026, 12, 17);
        QTest::newRow("20:59") << QDateTime(d, QTime(20, 59)) << false << QDateTime();
        // Night runs from 21:00 to 07:59; the next morning is 08:00 of the following day in the
        // evening and of the same day after midnight.
        QTest::newRow("21:00") << QDateTime(d, QTime(21, 0)) << true << QDateTime(d.addDays(1), QTime(8, 0));
        QTest::newRow("23:59") << QDateTime(d, QTime(23, 59)) << true << QDateTime(d.addDays(1), QTime(8, 0));
        QTest::newRow("00:30") << QDateTime(d, QTime(0, 30)) << true << QDateTime(d, QTime(8, 0));
        QTest::newRow("07:59") << QDateTime(d, QTime(7, 59)) << true << QDateTime(d, QTime(8, 0));
        QTest::newRow("08:00") << QDateTime(d, QTime(8, 0)) << false << QDateTime();
    }
    void night()
    {
        QFETCH(QDateTime, at);
        QFETCH(bool, night);
        QFETCH(QDateTime, morning);
        QCOMPARE(Advertising::atNight(at), night);
        if (night)
            QCOMPARE(Advertising::nextMorning(at), morning);
    }

    // The send loop: a refused number is failed, and on Yes the rest go on a new connection whose count
    // is what is left; on No the send stops there.
    void sendLoop_data()
    {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("shown");
        const int Completed = int(BulkSend::Outcome::Completed);
        const int Interrupted = int(BulkSend::Outcome::Interrupted);
        // 79 counts as success just as 1 does, and all three go out on one connection with count
        // 3.
        QTest::newRow("all sent") << QList<int>{1, 79, 1} << QList<bool>{}
                                  << QStringList{u"connect"_s, u"send 1 3/1/1 A"_s, u"send 1 3/2/2 B"_s,
                                                 u"send 1 3/3/3 C"_s, u"close 1"_s}
                                  << QStringList{u"성공"_s, u"성공"_s, u"성공"_s} << Completed
                                  << QStringList{};
        // The refused second number is marked failed; after Yes the connection closes and a new
        // one sends the third with count 1, sequence 1 and index 3.
        QTest::newRow("skip a number")
            << QList<int>{1, 11, 1} << QList<bool>{true}
            << QStringList{u"connect"_s, u"send 1 3/1/1 A"_s, u"send 1 3/2/2 B"_s, u"close 1"_s,
                           u"connect"_s, u"send 2 1/1/3 C"_s, u"close 2"_s}
            << QStringList{u"성공"_s, u"실패"_s, u"성공"_s} << Completed
            << QStringList{u"전화번호 이상\r\r계속 진행 할까요?"_s};
        QTest::newRow("stop at a number") << QList<int>{11} << QList<bool>{false}
                                          << QStringList{u"connect"_s, u"send 1 3/1/1 A"_s, u"close 1"_s}
                                          << QStringList{u"실패"_s, u"준비"_s, u"준비"_s} << Interrupted
                                          << QStringList{u"전화번호 이상\r\r계속 진행 할까요?"_s};
        // 67 stops the loop without a question: the second row fails, the third stays Ready, and
        // only the service's message is shown.
        QTest::newRow("service failure")
            << QList<int>{1, 67} << QList<bool>{}
            << QStringList{u"connect"_s, u"send 1 3/1/1 A"_s, u"send 1 3/2/2 B"_s, u"close 1"_s}
            << QStringList{u"성공"_s, u"실패"_s, u"준비"_s} << Interrupted << QStringList{u"잔액부족"_s};
        QTest::newRow("unknown code")
            << QList<int>{99} << QList<bool>{} << QStringList{u"connect"_s, u"send 1 3/1/1 A"_s, u"close 1"_s}
            << QStringList{u"실패"_s, u"준비"_s, u"준비"_s} << Interrupted
            << QStringList{u"알수 없는 오류"_s};
    }
    void sendLoop()
    {
        QFETCH(QList<int>, codes);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, results);
        QFETCH(int, outcome);
        QFETCH(QStringList, shown);
        TestFolder folder;
        ScriptedService service;
        service.sendCodes.assign(codes.begin(), codes.end());
        for (bool a : answers)
            Dialogs::queueConfirm(a);
        QList<SmsSendRecord> records;
        // Rows start as SendList::Ready, which is why unsent rows read "준비" in the expected
        // results.
        QStringList rowResults(3, SendList::Ready);
        for (int i = 0; i < 3; ++i) {
            SmsSendRecord r;
            r.num = i + 1;
            // Only hp3 is set, giving each record a one-letter phone that the call log shows.
            r.hp3 = QString(QChar(u'A' + i));
            records << r;
        }
        // Only the first callback is given; it gets the 1-based row and its result text, and the
        // others stay empty.
        BulkSend send(service, {[&](int row, const QString& r) { rowResults[row - 1] = r; }, {}, {}, {}});
        const BulkSend::Result r = send.run(records);
        QCOMPARE(service.log, calls);
        QCOMPARE(rowResults, results);
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(Dialogs::shownTexts(), shown);
        // Every queued answer must have been used, so the rows with Yes or No prove the question
        // was put.
        QCOMPARE(Dialogs::pendingAnswers(), 0);
        // A failure of the service itself interrupts the send under its own title, as an error.
        if (outcome == int(BulkSend::Outcome::Interrupted) && answers.isEmpty()) {
            QCOMPARE(Dialogs::shown().last().title, u"진행 중단"_s);
            QCOMPARE(Dialogs::shown().last().kind, Dialogs::Kind::Error);
        }
    }

    // A stop asked between messages leaves the rest unsent, as a No does.
    void stopBetweenMessages()
    {
        TestFolder folder;
        ScriptedService service;
        QList<SmsSendRecord> records(5);
        int asked = 0;
        // The stop callback answers true from its third call on, so two messages are sent before
        // the stop.
        BulkSend send(service, {{}, {}, [&] { return ++asked > 2; }, {}});
        const BulkSend::Result r = send.run(records);
        QCOMPARE(int(r.outcome), int(BulkSend::Outcome::Interrupted));
        QCOMPARE(r.processed, 2);
        // A stop still closes the connection that was opened.
        QCOMPARE(service.log.last(), u"close 1"_s);
    }
};

QTEST_GUILESS_MAIN(TestSmsRules)
#include "tst_smsrules.moc"

/*
 * Tests the text message client library wrapper without a real service. The areas covered are the
 * mapping from result code to operator text and flags, the message count a balance buys, and
 * finding the library beside the program or under the name in Install.ini. They also cover the
 * exact byte arguments each entry point receives and the decoding of out-values, including ones
 * the library leaves unterminated. Each test opens a TestFolder and a FakeSurem, which records
 * calls with their byte arguments and replies with the answers set through answer(), consumed in
 * the order given.
 */
#include "FakeSurem.h"
#include "IniFile.h"
#include "SmsSettings.h"
#include "SuremLibrary.h"
#include "SuremResult.h"
#include "TestFolder.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The text message service's client library as the screens reach it: found and loaded through the
// program's own loader, every call with its arguments as the library receives them, and the result codes
// with the texts the operator sees.
class TestSuremLibrary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Success and number-problem flags are derived from the code rather than listed. Only 1 and 79
    // count as success, even though both show the unknown-error text. Only 0, 11, 78 and 80 count
    // as number problems. For example, row 79 expects "알수 없는 오류", success true and numberProblem
    // false.
    void resultText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("numberProblem");
        // The texts are char16_t literals so that QString::fromUtf16 turns them into the expected
        // QString without any codec.
        const struct
        {
            int code;
            const char16_t* text;
        } table[] = {
            {0, u"전화번호 중복"},
            {11, u"전화번호 이상"},
            {21, u"서버 접속 실패"},
            {22, u"서버 전송 실패"},
            {23, u"결과 수신 실패"},
            {41, u"타 회사 가입고객 또는 미 가입고객"},
            {67, u"잔액부족"},
            {68, u"고객사 코드 이상"},
            {73, u"미등록 회원 또는 기본료미납"},
            {77, u"호출할 메시지의 내용이 없음."},
            {78, u"국번 또는 전화번호 뒤 4자리 이상"},
            {80, u"이동통사 번호 이상"},
            {82, u"\"700\",\"800\" 금지업체"},
            {84, u"예약일자 이상"},
            {85, u"호출 URL이 없음"},
            {88, u"데이터 포맷 오류, 비밀번호 맞지 않음 ,기타 오류"},
            {-1, u"접속 실패"},
            {-2, u"잘못된 패킷 사이즈 전송"},
            {-3, u"잘못된 패킷 사이즈 수신"},
            {99, u"알수 없는 오류"},
            {-4, u"알수 없는 오류"},
            {1, u"알수 없는 오류"},
            {79, u"알수 없는 오류"},
        };
        // Each row is tagged with its code, such as "-2", so a failing row names the code at once.
        for (const auto& row : table)
            QTest::addRow("%d", row.code)
                << row.code << QString::fromUtf16(row.text) << (row.code == 1 || row.code == 79)
                << (row.code == 0 || row.code == 11 || row.code == 78 || row.code == 80);
    }
    void resultText()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(bool, success);
        QFETCH(bool, numberProblem);
        // All three lookups take the same code, so one row pins the text and both flags together.
        QCOMPARE(SuremResult::text(code), text);
        QCOMPARE(SuremResult::succeeded(code), success);
        QCOMPARE(SuremResult::isNumberProblem(code), numberProblem);
    }

    // The expected count is the balance divided by the price, rounded down. So 1000/30 gives 33
    // and 10/20 gives 0. A zero price must give 0 rather than a division by zero.
    void messagesAllowed_data()
    {
        QTest::addColumn<int>("balance");
        QTest::addColumn<int>("price");
        QTest::addColumn<int>("count");
        QTest::newRow("20 each") << 1000 << 20 << 50;
        QTest::newRow("rounded down") << 1000 << 30 << 33;
        QTest::newRow("free") << 1000 << 0 << 0;
        QTest::newRow("nothing left") << 10 << 20 << 0;
    }
    void messagesAllowed()
    {
        QFETCH(int, balance);
        QFETCH(int, price);
        QFETCH(int, count);
        QCOMPARE(SuremResult::messagesAllowed(balance, price), count);
    }

    // Missing, the screen has no library; once the file is beside the program the next screen loads it,
    // and a screen opened after another closed loads it again.
    void missingThenPresent()
    {
        TestFolder folder;
        {
            // No library file exists yet, so load() fails. connect() still answers, returning -1,
            // the code the table maps to "접속 실패". installAs() then puts the fake's file in place
            // for the passes below.
            FakeSurem fake(u"libsurem.so"_s, false);
            SuremLibrary lib(u"libsurem.so"_s);
            QVERIFY(!lib.load());
            QVERIFY(!lib.available());
            int handle = 0;
            QCOMPARE(lib.connect(handle), -1);
            QVERIFY(FakeSurem::installAs(u"libsurem.so"_s));
        }
        // Two passes stand for two screens opened one after the other. Each builds and destroys
        // its own SuremLibrary, and the second pass proves that unloading did not spoil a later
        // load.
        for (int screen = 0; screen < 2; ++screen) {
            FakeSurem fake(u"libsurem.so"_s, false);
            SuremLibrary lib(u"libsurem.so"_s);
            QVERIFY(lib.load());
            QVERIFY(lib.available());
            int handle = 0;
            QCOMPARE(lib.connect(handle), 0);
            // The handle 7 comes from the fake. The single recorded call shows that each pass sees
            // only its own connect.
            QCOMPARE(handle, 7);
            QCOMPARE(fake.calls().size(), 1);
        }
    }

    // Install.ini may name another file; a relative name is beside the program.
    void installIniNamesTheFile()
    {
        TestFolder folder;
        QVERIFY(QDir(folder.path()).mkpath(u"sms"_s));
        // The fake's file lies in a subfolder, so the relative name from Install.ini must resolve
        // against the program folder.
        FakeSurem fake(u"sms/libother.so"_s);
        TIniFile(folder.file(u"Install.ini"_s))
            .writeString(u"Sms"_s, u"SuremLibrary"_s, u"sms/libother.so"_s);
        SuremLibrary lib(SmsSettings::suremLibrary());
        QVERIFY(lib.load());
        QVERIFY(lib.available());
    }

    // Texts go as CP949 bytes in the order of the entry points; the out-values come back decoded.
    void callsAndArguments()
    {
        TestFolder folder;
        FakeSurem fake;
        // The login is answered with 79, a success code, which shows the wrapper passes the code
        // through unchanged. The hex-encoded name and the p1 to p3 values arrive as the business
        // name and the callback parts checked below.
        fake.answer(u"UserLogin"_s, 79,
                    {u"name="_s + QString::fromLatin1(FakeSurem::hex(u"드리바나골프"_s)), u"p1=303231"_s,
                     u"p2=313233"_s, u"p3=34353637"_s, u"balance=5000"_s, u"price=25"_s});
        fake.answer(u"UserCashCheck"_s, 1, {u"balance=400"_s, u"price=20"_s});
        fake.answer(u"SMSSend"_s, 1, {u"balance=4975"_s});
        SuremLibrary lib(u"libsurem.so"_s);
        QVERIFY(lib.load());

        SmsService::Login login;
        QCOMPARE(lib.userLogin(u"range1"_s, u"비번"_s, login), 79);
        QCOMPARE(login.businessName, u"드리바나골프"_s);
        QCOMPARE(login.callback, (SmsService::Parts{u"021"_s, u"123"_s, u"4567"_s}));
        QCOMPARE(login.balance, 5000);
        QCOMPARE(login.price, 25);

        int balance = 0;
        int price = 0;
        QCOMPARE(lib.cashCheck(u"range1"_s, balance, price), 1);
        QCOMPARE(balance, 400);
        QCOMPARE(price, 20);

        SmsService::Message m;
        m.connectionCount = 3;
        m.sequence = 2;
        m.index = 5;
        m.userId = u"range1"_s;
        m.businessName = u"드리바나골프"_s;
        m.to = {u"010"_s, u"1234"_s, u"5678"_s};
        m.name = u"홍길동"_s;
        m.callback = {u"02"_s, u"123"_s, u"4567"_s};
        m.text = u"안녕하세요 ♥"_s;
        m.date = u"20261217"_s;
        m.time = u"103000"_s;
        int after = 0;
        QCOMPARE(lib.send(9, m, after), 1);
        QCOMPARE(after, 4975);
        QCOMPARE(lib.unitSend(m), 1);

        const QList<FakeSurem::Call> calls = fake.calls();
        QCOMPARE(calls.size(), 4);
        QCOMPARE(calls[0].name, u"UserLogin"_s);
        QCOMPARE(calls[0].args, (QList<QByteArray>{"range1", Cp949::encode(u"비번"_s)}));
        // Cash check sends the user ID followed by two values that no caller supplies.
        QCOMPARE(calls[1].args, (QList<QByteArray>{"range1", "QD-R4M-KT", "0"}));
        // The send order is handle, count, sequence and index, then the IDs and the two fixed
        // values. After those come the receiver's parts, the name, the callback's parts, the text,
        // the date and the time. Every text is CP949.
        const QList<QByteArray> send{"9",         "3",
                                     "2",         "5",
                                     "range1",    Cp949::encode(u"드리바나골프"_s),
                                     "QD-R4M-KT", Cp949::encode(u"오다빅스시스템"_s),
                                     "010",       "1234",
                                     "5678",      Cp949::encode(u"홍길동"_s),
                                     "02",        "123",
                                     "4567",      Cp949::encode(u"안녕하세요 ♥"_s),
                                     "20261217",  "103000"};
        QCOMPARE(calls[2].args, send);
        // Unit send orders its arguments differently: the callback comes before the name and the
        // receiver, and a trailing "1" is added.
        const QList<QByteArray> unit{"range1",    Cp949::encode(u"드리바나골프"_s),
                                     "QD-R4M-KT", Cp949::encode(u"오다빅스시스템"_s),
                                     "02",        "123",
                                     "4567",      Cp949::encode(u"홍길동"_s),
                                     "010",       "1234",
                                     "5678",      Cp949::encode(u"안녕하세요 ♥"_s),
                                     "20261217",  "103000",
                                     "1"};
        QCOMPARE(calls[3].args, unit);
    }

    // A library that fills an out-buffer to its last byte without the closing zero gives a cut text, and
    // a text with a zero inside reaches it cut at the zero.
    void hostileBuffers()
    {
        TestFolder folder;
        FakeSurem fake;
        // The "full=" answers make the fake fill the named out-buffer to its last byte with no
        // closing zero.
        fake.answer(u"UserLogin"_s, 1, {u"full=name"_s});
        fake.answer(u"UserLogin"_s, 1, {u"full=p3"_s});
        SuremLibrary lib(u"libsurem.so"_s);
        QVERIFY(lib.load());
        SmsService::Login login;
        QCOMPARE(lib.userLogin(u"id"_s, u"pw"_s, login), 1);
        // The decoded name stops at the buffer's 32 bytes instead of reading past it. The third
        // callback part likewise stops at 10.
        QCOMPARE(login.businessName, QString(32, u'A'));
        QCOMPARE(lib.userLogin(QStringView(u"i\0d", 3).toString(), u"pw"_s, login), 1);
        QCOMPARE(login.callback[2], QString(10, u'A'));
        // The ID with a zero inside reaches the library as "i" alone.
        QCOMPARE(fake.calls().at(1).args.at(0), QByteArray("i"));
    }
};

// There are no widgets here, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestSuremLibrary)
#include "tst_suremlibrary.moc"

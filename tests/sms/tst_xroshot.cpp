#include "Clock.h"
#include "Cp949.h"
#include "Dialogs.h"
#include "DiskFull.h"
#include "GuiTest.h"
#include "IniFile.h"
#include "SmsFixture.h"
#include "SuremPages.h"
#include "TFrmXroshot.h"
#include "XroshotBatches.h"
#include "XroshotLibrary.h"
#include "XroshotPages.h"
#include "XroshotResult.h"
#include "XroshotSend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

XroshotBatches::Recipient person(const QString& name, const QString& mobile, const QString& other = {})
{
    XroshotBatches::Recipient r;
    r.name = XroshotBatches::entryName(name);
    r.mobile = mobile;
    r.other = other;
    return r;
}

} // namespace

// The second service: its texts, the batches a send goes in, and the screen over a fake library of ours that
// reports each batch through the callback from a thread of its own.
class TestXroshot : public QObject
{
    Q_OBJECT
private:
    SmsFixture f;

    void connectScreen(TFrmXroshot& frm)
    {
        child<QLineEdit>(&frm, u"edUserId"_s)->setText(u"range1"_s);
        child<QLineEdit>(&frm, u"edPassword"_s)->setText(u"pw"_s);
        frm.btnConnectClick();
    }

    void script(const QByteArray& lines)
    {
        QFile s(ProgramFolder::file(u"xroshot-script.txt"_s));
        QVERIFY(s.open(QIODevice::Append));
        s.write(lines);
    }

    // The arguments of each fn_x_submit_2 call so far, texts decoded.
    QList<QStringList> submissions()
    {
        QFile calls(ProgramFolder::file(u"xroshot-script.txt.log"_s));
        QList<QStringList> out;
        if (!calls.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : calls.readAll().split('\n')) {
            if (!line.startsWith("fn_x_submit_2\t"))
                continue;
            QStringList args;
            const QList<QByteArray> fields = line.split('\t');
            for (qsizetype i = 1; i < fields.size(); ++i)
                args << QString::fromLatin1(fields[i]);
            // Texts are logged as the hex of their bytes.
            for (const int text : {3, 8, 9, 10, 13, 14, 15})
                args[text] = Cp949::decode(QByteArray::fromHex(fields[text + 1]));
            out << args;
        }
        return out;
    }

    // Three members with a mobile number, the second also with another; the screen connected and the list
    // read.
    void readyToSend(TFrmXroshot& frm)
    {
        for (int i = 0; i < 3; ++i)
            f.addMember(u"%1"_s.arg(i, 4, 10, QChar(u'0')), u"회원%1"_s.arg(i),
                        u"010-1234-%1"_s.arg(5670 + i));
        f.dm->Database.exec(u"UPDATE Gomast SET Tel1 = '02-345-6789' WHERE Gono = '0001'"_s);
        f.dm->DmQuery->close();
        f.dm->DmQuery->setSql(u"SELECT Name, Tel1, HandPhone FROM Gomast ORDER BY Gono"_s);
        f.dm->DmQuery->open();
        frm.setBatchPause(0);
        QVERIFY(showActive(&frm));
        connectScreen(frm);
        frm.btnReadClick();
        QCOMPARE(child<QLabel>(&frm, u"lbCount"_s)->text(), u"3"_s);
    }

    void fillVoice(TFrmXroshot& frm, const QString& subject, const QString& callback, const QString& text)
    {
        child<QLineEdit>(&frm, u"edVoiceSubject"_s)->setText(subject);
        child<QLineEdit>(&frm, u"edVoiceCallback"_s)->setText(callback);
        child<QPlainTextEdit>(&frm, u"memVoice"_s)->setPlainText(text);
    }

private Q_SLOTS:
    void init()
    {
        f.open();
        QVERIFY(QFile::copy(QStringLiteral(FAKE_XROSHOT_PATH), ProgramFolder::file(u"libx_msggate_r.so"_s)));
        const QString script = ProgramFolder::file(u"xroshot-script.txt"_s);
        qputenv("FAKE_XROSHOT_SCRIPT", QFile::encodeName(script));
        QFile(script).open(QIODevice::WriteOnly);
        Dialogs::clearShown();
    }
    void cleanup() { f.close(); }

    void texts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("service");
        QTest::newRow("0") << 0 << u"알수 없는 에러(F)"_s << u"(XR)성공"_s;
        QTest::newRow("1") << 1 << u"성공(F)"_s << u"(XR)잘못된 메시지 종류"_s;
        QTest::newRow("7") << 7 << u"FTP/HTTP 전송 에러(F)"_s << u"(XR)크로샷 머니 부족"_s;
        QTest::newRow("16") << 16 << u"첨부파일 없음(F)"_s << u"(XR)등록안된 ID(BIND)"_s;
        QTest::newRow("17") << 17 << u"알수 없는 에러(F)"_s << u"(XR)잘못된 비밀번호(BIND)"_s;
        QTest::newRow("20") << 20 << u"알수 없는 에러(F)"_s << u"(XR)이미 등록되어 있는 가입자"_s;
        QTest::newRow("153") << 153 << u"기타 에러(F)"_s << u"(XR)알수 없는 에러"_s;
        QTest::newRow("-1") << -1 << u"알수 없는 에러(F)"_s << u"(XR)알수 없는 에러"_s;
    }
    void texts()
    {
        QFETCH(int, code);
        QFETCH(QString, library);
        QFETCH(QString, service);
        QCOMPARE(XroshotResult::libraryText(code), library);
        QCOMPARE(XroshotResult::serviceText(code), service);
    }

    // 250 short entries make 100, 100 and 50; long names split by bytes before 100; a voice message takes
    // the chosen kind of number and falls back to the other; rows without a number are skipped.
    void batches()
    {
        QList<XroshotBatches::Recipient> rows;
        for (int i = 0; i < 250; ++i)
            rows << person(u"김"_s, u"01012345678"_s);
        XroshotBatches::Built b = XroshotBatches::build(rows, XroshotBatches::Kind::Text, true);
        QCOMPARE(b.batches.size(), 3);
        QCOMPARE(b.batches[0].count, 100);
        QCOMPARE(b.batches[2].count, 50);
        QCOMPARE(b.entries, 250);
        QCOMPARE(b.batches[0].text.left(14), u"김:01012345678;"_s);

        rows.clear();
        for (int i = 0; i < 120; ++i)
            rows << person(QString(10, u'가'), u"01012345678"_s); // 33 bytes an entry: 100 fill 3,300
        b = XroshotBatches::build(rows, XroshotBatches::Kind::Text, true);
        QCOMPARE(b.batches[0].count, 100);
        QCOMPARE(Cp949::byteLength(b.batches[0].text), 3300);
        rows[0] = person(QString(11, u'가'), u"01012345678"_s);
        b = XroshotBatches::build(rows, XroshotBatches::Kind::Text, true);
        QCOMPARE(b.batches[0].count, 99);

        const QList<XroshotBatches::Recipient> mixed{person(u"가"_s, u"01011112222"_s, u"0212345678"_s),
                                                     person(u"나"_s, QString(), u"0312345678"_s),
                                                     person(u"다"_s, u"01033334444"_s)};
        QCOMPARE(XroshotBatches::build(mixed, XroshotBatches::Kind::Text, true).batches[0].text,
                 u"가:01011112222;다:01033334444;"_s);
        QCOMPARE(XroshotBatches::build(mixed, XroshotBatches::Kind::Voice, true).batches[0].text,
                 u"가:0212345678;나:0312345678;다:01033334444;"_s);
        QCOMPARE(XroshotBatches::build(mixed, XroshotBatches::Kind::Voice, false).batches[0].text,
                 u"가:01011112222;나:0312345678;다:01033334444;"_s);

        rows.clear();
        for (int i = 0; i < 10001; ++i)
            rows << person(u"김"_s, u"01012345678"_s);
        QVERIFY(XroshotBatches::build(rows, XroshotBatches::Kind::Text, true).tooMany);
    }

    // A refused batch is tried again while the failures counted since the start (or the last skip) are at
    // most 3; the fourth failure skips it and the count starts again for the next.
    void retryRule()
    {
        QFile s(ProgramFolder::file(u"xroshot-script.txt"_s));
        QVERIFY(s.open(QIODevice::Append));
        for (int i = 0; i < 5; ++i)
            s.write("fn_x_submit_2\t6\n");
        s.close();
        XroshotLibrary lib(u"libx_msggate_r.so"_s);
        QVERIFY(lib.load());
        QStringList log;
        const int accepted = XroshotSend::run(lib, {}, {{u"a:010;"_s, 1}, {u"b:010;"_s, 1}},
                                              {[&](const QString& line) { log << line; }, {}, {}});
        QCOMPARE(accepted, 1);
        QCOMPARE(log, QStringList(4, u"발송 [1] : 크로샷 응답 없음(F)"_s)
                          << u"발송 [2] : 크로샷 응답 없음(F)"_s);
        QFile calls(ProgramFolder::file(u"xroshot-script.txt.log"_s));
        QVERIFY(calls.open(QIODevice::ReadOnly));
        QStringList batches;
        for (const QByteArray& line : calls.readAll().split('\n'))
            if (line.startsWith("fn_x_submit_2"))
                batches << QString::fromLatin1(line.split('\t').value(8));
        QCOMPARE(batches, (QStringList{u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"2"_s, u"2"_s}));
    }

    void recipients()
    {
        f.addMember(u"0001"_s, u"홍 길;동"_s, u"010-123-4567"_s);
        f.addMember(u"0002"_s, u" : "_s, u"0101234567"_s);
        f.addMember(u"0003"_s, u"짧은"_s, u"01234567"_s);
        f.addMember(u"0004"_s, u"다른"_s, u"0212345678"_s);
        TQuery q(f.dm->Database);
        q.setSql(u"SELECT Name, Tel1, HandPhone FROM Gomast ORDER BY Gono"_s);
        q.open();
        const QList<XroshotBatches::Recipient> rows = XroshotBatches::recipientsFrom(q);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].name, u"홍길동"_s);
        QCOMPARE(rows[0].mobile, u"0101234567"_s);
        QCOMPARE(rows[1].name, u"성명없음"_s);
        QCOMPARE(rows[1].row, 2);
    }

    // Connecting logs the account; an account of the accepted kind can send. A text send goes in batches,
    // a refused batch is tried again (up to the failure count), and the results arrive through the
    // callback from the library's own thread into the counters and the log.
    void connectAndSend()
    {
        for (int i = 0; i < 3; ++i)
            f.addMember(u"%1"_s.arg(i, 4, 10, QChar(u'0')), u"회원%1"_s.arg(i),
                        u"010-1234-%1"_s.arg(5670 + i));
        f.dm->DmQuery->close();
        f.dm->DmQuery->setSql(u"SELECT Name, Tel1, HandPhone FROM Gomast ORDER BY Gono"_s);
        f.dm->DmQuery->open();
        QFile s(ProgramFolder::file(u"xroshot-script.txt"_s));
        QVERIFY(s.open(QIODevice::Append));
        s.write("fn_x_user_info\t1\tcode=0\tnumber=58313030\tname=" + Cp949::encode(u"드리바나"_s).toHex() +
                "\n");
        s.write("fn_x_submit_2\t3\n");
        s.write("fn_x_submit_2\t1\tcb=0\tcharge=60\n");
        s.close();

        TFrmXroshot frm;
        frm.setBatchPause(0);
        QVERIFY(showActive(&frm));
        connectScreen(frm);
        const QString log = child<QPlainTextEdit>(&frm, u"memLog"_s)->toPlainText();
        QVERIFY2(log.contains(u"로그인   : (XR)성공"_s), qPrintable(log));
        QVERIFY(log.contains(u"  발송용이름   = 드리바나"_s));
        QVERIFY(log.contains(u"  현재잔액      = 5000"_s));
        QCOMPARE(child<QPushButton>(&frm, u"btnConnect"_s)->text(), u"접속 완료"_s);
        auto* send = child<QPushButton>(&frm, u"btnSendText"_s);
        QVERIFY(send->isEnabled());

        frm.btnReadClick();
        QCOMPARE(child<QLabel>(&frm, u"lbCount"_s)->text(), u"3"_s);
        child<QTableWidget>(&frm, u"sgList"_s)->item(1, 1)->setCheckState(Qt::Unchecked);
        frm.btnSendTextClick();
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{u"문자제목이 입력되지 않았습니다.\r문자제목을 입력하세요"_s});
        child<QLineEdit>(&frm, u"edSubject"_s)->setText(u"안내"_s);
        child<QLineEdit>(&frm, u"edCallback"_s)->setText(u"021234567"_s);
        child<QPlainTextEdit>(&frm, u"memText"_s)->setPlainText(u"내일 휴장합니다"_s);
        Dialogs::clearShown();
        frm.btnSendTextClick();
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"전송요청을 완료하였습니다...."_s});
        QTRY_COMPARE(child<QLabel>(&frm, u"lbSuccess"_s)->text(), u"2"_s);
        QCOMPARE(child<QLabel>(&frm, u"lbSent"_s)->text(), u"2"_s);
        const QString after = child<QPlainTextEdit>(&frm, u"memLog"_s)->toPlainText();
        QVERIFY2(after.contains(u"발송 [1] : 크로샷 데이타 전송 에러(F)"_s), qPrintable(after));
        QVERIFY(after.contains(u"  발송회차 = 001  부과요금 = 60"_s));
        QVERIFY(!send->isEnabled());
        frm.reject();
        QCOMPARE(TIniFile(ProgramFolder::drivanaIni()).readString(u"stel"_s, u"0"_s), u"021234567"_s);
    }

    // The voice message's checks, in their order and with their own texts.
    void voiceChecks_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("callback");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no subject") << QString() << QString() << QString()
                                    << u"메세지 제목이 입력되지 않았습니다.\r메세지 제목을 입력하세요"_s;
        QTest::newRow("no callback") << u"안내"_s << QString() << QString()
                                     << u"회신번호가 입력되지 않았습니다.\r회신번호를 입력하세요"_s;
        QTest::newRow("no text") << u"안내"_s << u"021234567"_s << u"  "_s
                                 << u"전송할 내용이 입력되지 않았습니다.\r전송할 내용를 입력하세요"_s;
        QTest::newRow("1,001 bytes")
            << u"안내"_s << u"021234567"_s << QString(500, u'가') + u"a"_s
            << u"전송할 내용이 1000바이트를 초과 하였습니다.\r전송할 내용의 입력 글자수를 줄이세요"_s;
    }
    void voiceChecks()
    {
        QFETCH(QString, subject);
        QFETCH(QString, callback);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        TFrmXroshot frm;
        readyToSend(frm);
        fillVoice(frm, subject, callback, text);
        Dialogs::clearShown();
        frm.btnSendVoiceClick();
        QCOMPARE(Dialogs::shownTexts(), QStringList{shown});
        QVERIFY(submissions().isEmpty());
        QVERIFY(child<QPushButton>(&frm, u"btnSendVoice"_s)->isEnabled());
    }

    // A voice message goes as kind 2 with the voice text only and the chosen number of answer keys, to the
    // other number where "전화번호" is chosen (the mobile one where there is none); its counter shows bytes
    // of 1,000. Unlike a text send it does not start the success counter again; a reserved time in the past
    // has its own words.
    void voiceSend()
    {
        TFrmXroshot frm;
        readyToSend(frm);
        QVERIFY(child<QRadioButton>(&frm, u"rbTel"_s)->isChecked());
        fillVoice(frm, u"휴장 안내"_s, u"0311234567"_s, u"내일은 휴장합니다"_s);
        QCOMPARE(child<QLabel>(&frm, u"lbVoiceCounter"_s)->text(), u"17/1,000 Byte"_s);
        child<QCheckBox>(&frm, u"chkAnswer"_s)->setChecked(true);
        child<QComboBox>(&frm, u"cbAnswers"_s)->setCurrentIndex(2);
        Dialogs::clearShown();
        frm.btnSendVoiceClick();
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"전송요청을 완료하였습니다...."_s});
        QTRY_COMPARE(child<QLabel>(&frm, u"lbSuccess"_s)->text(), u"3"_s);
        QVERIFY(!child<QPushButton>(&frm, u"btnSendVoice"_s)->isEnabled());
        QList<QStringList> sent = submissions();
        QCOMPARE(sent.size(), 1);
        const QStringList& voice = sent.first();
        QCOMPARE(voice[0], u"2"_s);           // kind
        QCOMPARE(voice[8], u"휴장 안내"_s);   // subject
        QCOMPARE(voice[10], u"0311234567"_s); // callback number
        QCOMPARE(voice[11], u"3"_s);          // answer keys
        QCOMPARE(voice[12], u"3"_s);          // entries
        QCOMPARE(voice[13], u"회원0:01012345670;회원1:023456789;회원2:01012345672;"_s);
        QCOMPARE(voice[14], QString());              // no text message
        QCOMPARE(voice[15], u"내일은 휴장합니다"_s); // the voice text

        // Connected again, a second voice send adds to the successes; the mobile numbers are chosen now.
        connectScreen(frm);
        child<QRadioButton>(&frm, u"rbMobile"_s)->setChecked(true);
        child<QCheckBox>(&frm, u"chkAnswer"_s)->setChecked(false);
        frm.btnSendVoiceClick();
        QTRY_COMPARE(child<QLabel>(&frm, u"lbSuccess"_s)->text(), u"6"_s);
        sent = submissions();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1][11], u"0"_s);
        QCOMPARE(sent[1][13], u"회원0:01012345670;회원1:01012345671;회원2:01012345672;"_s);

        // A text send starts the count again.
        connectScreen(frm);
        child<QLineEdit>(&frm, u"edSubject"_s)->setText(u"안내"_s);
        child<QLineEdit>(&frm, u"edCallback"_s)->setText(u"021234567"_s);
        child<QPlainTextEdit>(&frm, u"memText"_s)->setPlainText(u"휴장"_s);
        frm.btnSendTextClick();
        QTRY_COMPARE(child<QLabel>(&frm, u"lbSuccess"_s)->text(), u"3"_s);
        sent = submissions();
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[2][0], u"1"_s);
        QCOMPARE(sent[2][11], u"0"_s);
        QCOMPARE(sent[2][14], u"휴장"_s);
        QCOMPARE(sent[2][15], QString());

        connectScreen(frm);
        child<QCheckBox>(&frm, u"chkVoiceReserve"_s)->setChecked(true);
        Clock::setFixed(Clock::now().addDays(1));
        Dialogs::clearShown();
        frm.btnSendVoiceClick();
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{u"예약시간이 과거 시간으로 지정 되었습니다.\r예약 시간을  다시 지정하세요"_s});
        QCOMPARE(submissions().size(), 3);
    }

    // "정보 변경", "결과 확인", "요금 조회": a page that posts the partner code, the user ID (escaped) and
    // the domain to the service's path, opened in the browser; no ID, no site and a full disk are each said.
    void formPages()
    {
        TFrmXroshot frm;
        QList<QUrl> opened;
        SuremPages::setOpener([&](const QUrl& url) { opened << url; });
        const auto restore = qScopeGuard([] { SuremPages::setOpener({}); });
        const QString temp = ProgramFolder::file(u"temp"_s);
        QVERIFY(QDir().mkpath(temp));
        const QByteArray tmpBefore = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp));
        const auto tmpBack = qScopeGuard([&] {
            if (tmpBefore.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmpBefore);
        });

        frm.openPage(int(XroshotPages::Page::Result));
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"아이디를 입력하세요"_s});
        child<QLineEdit>(&frm, u"edUserId"_s)->setText(u"a\"><script>x</script>"_s);
        Dialogs::clearShown();
        frm.openPage(int(XroshotPages::Page::Result));
        QCOMPARE(Dialogs::shownTexts(), QStringList{SuremPages::NoSiteText});
        QVERIFY(opened.isEmpty());

        TIniFile install(ProgramFolder::file(u"Install.ini"_s));
        install.writeString(u"Sms"_s, u"XroshotSite"_s, u"http://127.0.0.1:9/"_s);
        install.writeString(u"Sms"_s, u"XroshotDomain"_s, u"range.example"_s);
        Dialogs::clearShown();
        frm.openPage(int(XroshotPages::Page::Charge));
        QVERIFY(Dialogs::shownTexts().isEmpty());
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().isLocalFile());
        QFile page(opened.first().toLocalFile());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        page.close();
        QVERIFY2(html.contains(u"action=\"http://127.0.0.1:9/duzevuz/htm/charge/\""_s), qPrintable(html));
        QVERIFY(html.contains(u"name=\"code\" value=\" 57128841\""_s));
        QVERIFY(html.contains(u"name=\"userid\" value=\"a&quot;&gt;&lt;script&gt;x&lt;/script&gt;\""_s));
        QVERIFY(html.contains(u"name=\"domain\" value=\"range.example\""_s));
        QVERIFY(!html.contains(u"<script>"_s));

        // A full disk keeps the page written before and says why; nothing is opened.
        {
            DiskFull full;
            QVERIFY(full.isSet());
            frm.openPage(int(XroshotPages::Page::Member));
        }
        QCOMPARE(opened.size(), 1);
        QCOMPARE(Dialogs::shownTexts().size(), 1);
        QVERIFY2(Dialogs::shownTexts().first().startsWith(u"파일을 저장할 수 없습니다."_s),
                 qPrintable(Dialogs::shownTexts().first()));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(page.readAll()), html);
        QCOMPARE(QDir(temp).entryList(QDir::Files | QDir::Hidden), QStringList{u"xroshot-page.html"_s});
    }

    // An account on another payment method cannot send.
    void otherAccountKind()
    {
        QFile s(ProgramFolder::file(u"xroshot-script.txt"_s));
        QVERIFY(s.open(QIODevice::Append));
        s.write("fn_x_money_status\t1\tkind=1\tmethod=23\tcode=0\n");
        s.close();
        TFrmXroshot frm;
        connectScreen(frm);
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"전화요금 합산 청구 등록 후 이용하세요"_s});
        QVERIFY(!child<QPushButton>(&frm, u"btnSendText"_s)->isEnabled());
    }

    // A refused bind is shown; a reserved time in the past is refused before the subject is looked at.
    void refusals()
    {
        QFile s(ProgramFolder::file(u"xroshot-script.txt"_s));
        QVERIFY(s.open(QIODevice::Append));
        s.write("fn_x_bind\t2\n");
        s.close();
        f.addMember(u"0001"_s, u"회원"_s, u"010-1234-5678"_s);
        f.dm->DmQuery->close();
        f.dm->DmQuery->setSql(u"SELECT Name, Tel1, HandPhone FROM Gomast"_s);
        f.dm->DmQuery->open();
        TFrmXroshot frm;
        connectScreen(frm);
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"로그인 : 크로샷에 인증 실패(F)"_s});
        frm.btnReadClick();
        child<QCheckBox>(&frm, u"chkReserve"_s)->setChecked(true);
        Clock::setFixed(Clock::now().addDays(1));
        Dialogs::clearShown();
        frm.btnSendTextClick();
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{u"예약시간을 과거시간으로 지정하셨습니다.\r에약시간을 다시 지정하세요"_s});
    }
};

QTEST_MAIN(TestXroshot)
#include "tst_xroshot.moc"

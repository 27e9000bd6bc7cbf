#include "../members/ScreenKeys.h"
#include "Advertising.h"
#include "Dialogs.h"
#include "GuiTest.h"
#include "IniFile.h"
#include "LoopbackHttp.h"
#include "MinisignTool.h"
#include "RecipientModel.h"
#include "SmsFixture.h"
#include "TFrmSurem.h"
#include "TFrmSuremOnece.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace Qt::StringLiterals;

// The bulk and the single message screens over the fake client library, driven with keys and clicks as
// the operator would.
class TestSmsScreens : public QObject
{
    Q_OBJECT
private:
    SmsFixture f;

    // Logs in with keys: the user ID, the password and Enter in the password box.
    static void logIn(TFrmSurem& frm)
    {
        auto* id = child<QLineEdit>(&frm, u"edUserId"_s);
        id->setFocus();
        typeText(id, u"range1"_s);
        QTest::keyClick(id, Qt::Key_Return);
        auto* pw = child<QLineEdit>(&frm, u"edPassword"_s);
        QCOMPARE(QApplication::focusWidget(), pw);
        typeText(pw, u"secret"_s);
        QTest::keyClick(pw, Qt::Key_Return);
    }

    static QStringList results(const TFrmSurem& frm)
    {
        QStringList out;
        for (const SmsRecipient& r : frm.recipients()->recipients())
            out << r.result;
        return out;
    }

private Q_SLOTS:
    void init()
    {
        f.open();
        Dialogs::clearShown();
    }
    void cleanup() { f.close(); }

    // Recipients load from the list with their dates; a member whose number does not split is left out.
    // The login fills the sender, a personalised message goes to each number once, and each row shows its
    // result.
    void bulkSend()
    {
        f.addMember(u"0001"_s, u" 홍길동 "_s, u"010-1234-5678"_s, u"2026-03-05"_s, u"2026-12-31"_s);
        f.addMember(u"0002"_s, QString(), u"010 9999 0000"_s);
        f.addMember(u"0003"_s, u"김철수"_s, u"12345"_s);
        f.addMember(u"0004"_s, u"이중복"_s, u"01012345678"_s);
        f.fake->answer(u"UserLogin"_s, 1,
                       {u"name="_s + QString::fromLatin1(FakeSurem::hex(u"드리바나"_s)), u"p1=303231"_s,
                        u"p2=313233"_s, u"p3=34353637"_s, u"balance=1000"_s, u"price=20"_s});
        TFrmSurem frm;
        auto list = f.recipientList();
        frm.LoadRecipients(*list);
        QCOMPARE(frm.recipients()->rowCount(), 3);
        const SmsRecipient first = frm.recipients()->recipients().first();
        QCOMPARE(first.name, u"홍길동"_s);
        QCOMPARE(first.birthday, u"03월05일"_s);
        QCOMPARE(first.expiry, u"12월31일"_s);
        QCOMPARE(frm.recipients()->recipients().at(1).name, u"회원"_s);
        QCOMPARE(child<QLineEdit>(&frm, u"edTotal"_s)->text(), u"3"_s);
        QCOMPARE(child<QLabel>(&frm, u"lbDll"_s)->text(), u"DLL OK"_s);
        QVERIFY(showActive(&frm));

        logIn(frm);
        QCOMPARE(child<QLineEdit>(&frm, u"edSangho"_s)->text(), u"드리바나"_s);
        QCOMPARE(child<QLineEdit>(&frm, u"edCount"_s)->text(), u"50"_s);
        QVERIFY(!child<QPushButton>(&frm, u"btnLogin"_s)->isEnabled());
        auto* send = child<QPushButton>(&frm, u"btnSend"_s);
        QVERIFY(send->isEnabled());

        auto* memo = child<QPlainTextEdit>(&frm, u"memMessage"_s);
        memo->setFocus();
        typeText(memo, u"{{성명}}님 생일 {{생일}}"_s);
        QCOMPARE(child<QLabel>(&frm, u"lbCounter"_s)->text(), u"24/80"_s);
        QTest::mouseClick(send, Qt::LeftButton);

        const QList<FakeSurem::Call> sends = f.fake->calls(u"SMSSend"_s);
        QCOMPARE(sends.size(), 2);
        QCOMPARE(sends[0].text(15), u"홍길동님 생일 03월05일"_s);
        QCOMPARE(sends[0].text(11), u"홍길동"_s);
        QCOMPARE(sends[1].text(15), u"회원님 생일 "_s);
        QCOMPARE(sends[0].text(16), u"20260302"_s);
        QCOMPARE(sends[0].text(17), u"102800"_s); // 28.8 minutes after the login, to the minute
        QCOMPARE(sends[0].text(12) + sends[0].text(13) + sends[0].text(14), u"0211234567"_s);
        QCOMPARE(results(frm), (QStringList{u"성공"_s, u"성공"_s, u"준비"_s}));
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"전송 요청 완료"_s});
        QCOMPARE(f.fake->calls(u"SMSClose"_s).size(), 1);
        QVERIFY(send->isEnabled());
        QVERIFY(!child<QPushButton>(&frm, u"btnStop"_s)->isEnabled());

        // Sent rows are unchecked: a second send goes only to the row still checked (the duplicate number,
        // skipped last time, is a send of its own now).
        Dialogs::clearShown();
        QTest::mouseClick(send, Qt::LeftButton);
        QCOMPARE(f.fake->calls(u"SMSSend"_s).size(), 3);
        QCOMPARE(results(frm).last(), u"성공"_s);
    }

    // The box takes 80 bytes: 40 Hangul fill it, one more letter is cut off with the message.
    void messageLimit()
    {
        TFrmSurem frm;
        QVERIFY(showActive(&frm));
        auto* memo = child<QPlainTextEdit>(&frm, u"memMessage"_s);
        memo->setFocus();
        typeText(memo, QString(40, u'가'));
        QCOMPARE(child<QLabel>(&frm, u"lbCounter"_s)->text(), u"80/80"_s);
        QVERIFY(Dialogs::shownTexts().isEmpty());
        typeText(memo, u"a"_s);
        QCOMPARE(memo->toPlainText(), QString(40, u'가'));
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"더 이상 입력 할 수 없습니다."_s});
        QCOMPARE(memo->textCursor().position(), 40);
    }

    // A name that makes one row's message too long stops the send before anything goes out.
    void overlongStopsAll()
    {
        f.addMember(u"0001"_s, u"홍"_s, u"010-1234-5678"_s);
        f.addMember(u"0002"_s, u"아주아주긴이름의회원"_s, u"010-1234-5679"_s);
        TFrmSurem frm;
        auto list = f.recipientList();
        frm.LoadRecipients(*list);
        QVERIFY(showActive(&frm));
        logIn(frm);
        child<QPlainTextEdit>(&frm, u"memMessage"_s)->setPlainText(u"{{성명}}"_s + QString(31, u'가'));
        Dialogs::clearShown();
        frm.btnSendClick();
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"[2] 번 회원 메세지 길이 초과 "_s});
        QVERIFY(f.fake->calls(u"SMSConnect"_s).isEmpty());
    }

    // "중지" during a long send ends it as a No would: the rest stay checked with "준비".
    void stopButton()
    {
        for (int i = 0; i < 30; ++i)
            f.addMember(u"%1"_s.arg(i, 4, 10, QChar(u'0')), u"회원"_s, u"010-1234-%1"_s.arg(1000 + i));
        TFrmSurem frm;
        auto list = f.recipientList();
        frm.LoadRecipients(*list);
        QVERIFY(showActive(&frm));
        logIn(frm);
        child<QPlainTextEdit>(&frm, u"memMessage"_s)->setPlainText(u"안내"_s);
        auto* stop = child<QPushButton>(&frm, u"btnStop"_s);
        QVERIFY(!stop->isEnabled());
        // The operator presses it once three messages have gone; the click is handled between messages.
        connect(child<QLineEdit>(&frm, u"edSent"_s), &QLineEdit::textChanged, stop,
                [stop](const QString& sent) {
                    if (sent == u"3"_s)
                        QTimer::singleShot(0, stop, [stop] { QTest::mouseClick(stop, Qt::LeftButton); });
                });
        Dialogs::clearShown();
        frm.btnSendClick();
        const int sent = int(f.fake->calls(u"SMSSend"_s).size());
        QCOMPARE(sent, 3);
        QCOMPARE(Dialogs::shownTexts().first(), u"전송 요청 중단됨"_s);
        QCOMPARE(results(frm).count(u"준비"_s), 30 - sent);
        QCOMPARE(f.fake->calls(u"UserCashCheck"_s).size(), 1);
        QVERIFY(!stop->isEnabled());
    }

    // An advertisement carries the mark, the name and the opt-out line; it is refused without an opt-out
    // number, and at night it is put off to 08:00 when the operator agrees.
    void advertisement()
    {
        f.close();
        f.open(QDateTime(QDate(2026, 3, 2), QTime(21, 30)));
        f.addMember(u"0001"_s, u"홍길동"_s, u"010-1234-5678"_s);
        TFrmSurem frm;
        auto list = f.recipientList();
        frm.LoadRecipients(*list);
        QVERIFY(showActive(&frm));
        f.fake->answer(u"UserLogin"_s, 1,
                       {u"name="_s + QString::fromLatin1(FakeSurem::hex(u"드리바나"_s)), u"balance=1000"_s,
                        u"price=20"_s});
        logIn(frm);
        child<QCheckBox>(&frm, u"chkAd"_s)->setChecked(true);
        child<QPlainTextEdit>(&frm, u"memMessage"_s)->setPlainText(u"봄맞이 할인"_s);
        Dialogs::clearShown();
        frm.btnSendClick();
        QCOMPARE(Dialogs::shownTexts(), QStringList{Advertising::NoOptOutText});

        typeText(child<QLineEdit>(&frm, u"edOptOut"_s), u"080-123-4567"_s);
        Dialogs::clearShown();
        Dialogs::queueConfirm(false);
        frm.btnSendClick();
        QCOMPARE(Dialogs::shownTexts(), QStringList{Advertising::NightText});
        QVERIFY(f.fake->calls(u"SMSSend"_s).isEmpty());

        Dialogs::queueConfirm(true);
        frm.btnSendClick();
        const QList<FakeSurem::Call> sends = f.fake->calls(u"SMSSend"_s);
        QCOMPARE(sends.size(), 1);
        QCOMPARE(sends[0].text(15), u"(광고)드리바나 봄맞이 할인\n무료수신거부 080-123-4567"_s);
        QCOMPARE(sends[0].text(16), u"20260303"_s);
        QCOMPARE(sends[0].text(17), u"080000"_s);
        frm.reject();
        QCOMPARE(TIniFile(ProgramFolder::drivanaIni()).readString(u"SMSAD"_s, u"REJECTTEL"_s),
                 u"080-123-4567"_s);
    }

    // The saved messages: refused without a theme, saved under one, taken with a double click, deleted.
    void messageLibrary()
    {
        TFrmSurem frm;
        QVERIFY(showActive(&frm));
        auto* memo = child<QPlainTextEdit>(&frm, u"memMessage"_s);
        memo->setPlainText(u"생일 축하합니다"_s);
        frm.btnSaveMessageClick();
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"저장할 테마를 선택하세요."_s});
        auto* theme = child<QComboBox>(&frm, u"cbTheme"_s);
        QCOMPARE(theme->currentText(), QString());
        QCOMPARE(theme->placeholderText(), u"선택"_s);
        theme->setCurrentIndex(0);
        Q_EMIT theme->activated(0);
        Dialogs::clearShown();
        frm.btnSaveMessageClick();
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"저장할 테마를 선택하세요."_s});

        theme->setCurrentIndex(3);
        Q_EMIT theme->activated(3);
        frm.btnSaveMessageClick();
        auto* grid = child<QTableView>(&frm, u"DBGrid1"_s);
        QCOMPARE(grid->model()->rowCount(), 1);
        memo->clear();
        Q_EMIT grid->doubleClicked(grid->model()->index(0, 0));
        QCOMPARE(memo->toPlainText(), u"생일 축하합니다"_s);

        // Another theme lists none of it; all themes list it.
        theme->setCurrentIndex(5);
        Q_EMIT theme->activated(5);
        QCOMPARE(grid->model()->rowCount(), 0);
        theme->setCurrentIndex(0);
        Q_EMIT theme->activated(0);
        QCOMPARE(grid->model()->rowCount(), 1);
        grid->setCurrentIndex(grid->model()->index(0, 0));
        frm.btnDeleteMessageClick();
        QCOMPARE(grid->model()->rowCount(), 0);

        // The library table refused by the engine: its error shown under "에러 발생!" with the error icon.
        Dm->Database.exec(u"ALTER TABLE Emoticon RENAME TO EmoticonGone"_s);
        theme->setCurrentIndex(3);
        Dialogs::clearShown();
        frm.btnSaveMessageClick();
        Dm->Database.exec(u"ALTER TABLE EmoticonGone RENAME TO Emoticon"_s);
        QVERIFY(!Dialogs::shown().isEmpty());
        for (const Dialogs::Shown& box : Dialogs::shown()) {
            QCOMPARE(box.title, u"에러 발생!"_s);
            QCOMPARE(box.kind, Dialogs::Kind::Error);
        }
    }

    // Without the library the bulk screen cannot log in; the download dialog said there is no server.
    void withoutLibrary()
    {
        // A name of its own: the process may still hold the fake under the usual one.
        TIniFile(ProgramFolder::file(u"Install.ini"_s))
            .writeString(u"Sms"_s, u"SuremLibrary"_s, u"libmissing.so"_s);
        QString said;
        auto watch = whenModalShown([&](QWidget* d) {
            said = child<QLabel>(d, u"lbText"_s)->text();
            QVERIFY(!child<QPushButton>(d, u"btnDownload"_s)->isEnabled());
            d->close();
        });
        TFrmSurem frm;
        QVERIFY(said.contains(u"다운로드 서버가 설정되지 않아"_s));
        QCOMPARE(child<QLabel>(&frm, u"lbDll"_s)->text(), u"DLL 실패"_s);
        QVERIFY(!child<QPushButton>(&frm, u"btnLogin"_s)->isEnabled());
        QVERIFY(!child<QPushButton>(&frm, u"btnCash"_s)->isEnabled());
    }

    // A missing library comes from the download server with its signature and is loaded; one whose
    // signature does not hold is thrown away and the screen goes on without it.
    void downloadedLibrary_data()
    {
        QTest::addColumn<bool>("tampered");
        QTest::newRow("signed") << false;
        QTest::newRow("tampered") << true;
    }
    void downloadedLibrary()
    {
        QFETCH(bool, tampered);
        const QString name = tampered ? u"libfetched2.so"_s : u"libfetched1.so"_s;
        const QString www = f.data->folder.file(u"www"_s);
        const QString served = www + u"/upfile/"_s + name;
        QVERIFY(QDir().mkpath(www + u"/upfile"_s));
        QVERIFY(QFile::copy(QStringLiteral(FAKE_SUREM_PATH), served));
        MinisignTool signer(f.data->folder.path());
        QVERIFY(signer.isValid());
        QVERIFY(signer.sign(served));
        if (tampered) {
            QFile lib(served);
            QVERIFY(lib.open(QIODevice::Append));
            lib.write("x");
        }
        LoopbackHttp server(www);
        QVERIFY(server.isRunning());
        TIniFile ini(ProgramFolder::file(u"Install.ini"_s));
        ini.writeString(u"Sms"_s, u"SuremLibrary"_s, name);
        ini.writeString(u"Download"_s, u"Server"_s, server.base());
        ini.writeString(u"Download"_s, u"PublicKey"_s, signer.publicKeyLine());

        auto watch = whenModalShown([](QWidget* d) {
            auto* button = child<QPushButton>(d, u"btnDownload"_s);
            QVERIFY(button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        });
        TFrmSurem frm;
        QCOMPARE(child<QLabel>(&frm, u"lbDll"_s)->text(), tampered ? u"DLL 실패"_s : u"DLL OK"_s);
        QCOMPARE(QFile::exists(ProgramFolder::file(name)), !tampered);
        QCOMPARE(Dialogs::shownTexts().size(), tampered ? 1 : 0);
    }

    // The member desk's single message: the current member's split number and name, the checks in order,
    // the unit send with the fixed date and time, the balance lowered and the result in the status bar.
    void singleMessage()
    {
        f.addMember(u"0001"_s, u"홍길동 "_s, u"010-1234-5678"_s, {}, {}, u"발송안함"_s);
        f.dm->DbGomast->refresh();
        f.dm->DbGomast->first();
        TIniFile(ProgramFolder::drivanaIni()).writeString(u"SUREM"_s, u"USERID"_s, u"range1"_s);
        f.fake->answer(u"UserCashCheck"_s, 1, {u"balance=100"_s, u"price=20"_s});
        auto watch = whenModalShown<TFrmSuremOnece>([&](TFrmSuremOnece* frm) {
            QCOMPARE(child<QLineEdit>(frm, u"edRecv1"_s)->text(), u"010"_s);
            QCOMPARE(child<QLineEdit>(frm, u"edRecv3"_s)->text(), u"5678"_s);
            QCOMPARE(child<QLineEdit>(frm, u"edName"_s)->text(), u"홍길동"_s);
            auto* memo = child<QPlainTextEdit>(frm, u"memMessage"_s);
            memo->setPlainText(u"안녕하세요"_s);
            frm->btnSendClick();
            QCOMPARE(Dialogs::shownTexts(), QStringList{u"상호를 입력하세요"_s});
            child<QLineEdit>(frm, u"edSangho"_s)->setText(u"드리바나"_s);
            Dialogs::clearShown();
            frm->btnSendClick();
            QCOMPARE(Dialogs::shownTexts(), QStringList{u"발신전화 번호를 올바르게 입력하세요"_s});
            auto* s1 = child<QLineEdit>(frm, u"edSend1"_s);
            s1->setFocus();
            typeText(s1, u"02a"_s);
            QCOMPARE(s1->text(), u"02"_s); // digits only
            child<QLineEdit>(frm, u"edSend2"_s)->setText(u"123"_s);
            child<QLineEdit>(frm, u"edSend3"_s)->setText(u"4567"_s);
            Dialogs::clearShown();
            frm->btnSendClick();
            QVERIFY(Dialogs::shownTexts().isEmpty());
            QCOMPARE(child<QLineEdit>(frm, u"edBalance"_s)->text(), u"80"_s);
            QCOMPARE(child<QLabel>(frm, u"lbResult"_s)->text(), u"[홍길동] 성공"_s);

            // This member takes no advertisements.
            child<QCheckBox>(frm, u"chkAd"_s)->setChecked(true);
            frm->btnSendClick();
            QCOMPARE(Dialogs::shownTexts(), QStringList{Advertising::MemberRefusedText});
            frm->reject();
        });
        TFrmSuremOnece::OpenForMember(*f.dm, nullptr);
        const QList<FakeSurem::Call> units = f.fake->calls(u"SMSUnitSend"_s);
        QCOMPARE(units.size(), 1);
        QCOMPARE(units[0].text(0), u"range1"_s);
        QCOMPARE(units[0].text(7), u"홍길동"_s);
        QCOMPARE(units[0].text(11), u"안녕하세요"_s);
        QCOMPARE(units[0].text(12), u"00000000"_s);
        QCOMPARE(units[0].text(13), u"000000"_s);
        const TIniFile ini(ProgramFolder::drivanaIni());
        QCOMPARE(ini.readString(u"SUREM"_s, u"SANGHO"_s), u"드리바나"_s);
        QCOMPARE(ini.readString(u"SUREM"_s, u"PHONE1"_s), u"02"_s);
    }
};

QTEST_MAIN(TestSmsScreens)
#include "tst_smsscreens.moc"

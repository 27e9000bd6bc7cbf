/*
 * Drives the check-in screens against a CheckInFixture database, with a recording voice player and
 * a fixed clock. Each test gets a fresh fixture in init and has the recording player installed as
 * current, and cleanup detaches the player before dropping the fixture. Popups are built from a
 * CheckIn::Outcome and checked for their text, their colours, a mask that follows the picture, and
 * the ways they close. The desk test wires CustomerHooks to a CardReader and to the phone lookup
 * form. It registers handlers for modal dialogs before pressing the key that opens them, so each
 * dialog is answered as it appears.
 */
#include "CardReader.h"
#include "CheckInFixture.h"
#include "Dialogs.h"
#include "GuiTest.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "ScreenKeys.h"
#include "TFrmCustomer.h"
#include "TFrmForgottenCard.h"
#include "TFrmMessage.h"
#include "TFrmVisit.h"
#include "TFrmVisit2.h"
#include "VisitPicture.h"
#include "VoicePlayer.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Replaces the sound output so tests can assert which files were requested; only the file name is
// kept, so the sound folder's path never enters the comparisons.
struct RecordingPlayer : VoicePlayer
{
    // Appended in call order and cleared in init, so each test starts with an empty list.
    QStringList played;
    void play(const QString& file) override { played << QFileInfo(file).fileName(); }
};

} // namespace

// The popups and the greeting as a person meets them, and the desk's ways into a check-in: a card typed
// by a keyboard reader and the member without a card found by phone.
class TestCheckInScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<CheckInFixture> f;
    RecordingPlayer player;

    // Creates zero-length files under the program folder's sound directory; the prompt tests care
    // only about which names exist, not their contents.
    void soundFiles(const QStringList& names)
    {
        // mkpath also succeeds when the folder already exists, so repeated data rows don't fail
        // here.
        QVERIFY(QDir().mkpath(ProgramFolder::file(u"sound"_s)));
        for (const QString& name : names) {
            QFile file(ProgramFolder::file(u"sound/"_s + name));
            // Opening for writing creates the file, and the handle closes when it leaves scope at
            // the end of each iteration.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    // Writes the sound switch as section SOUND, key 0, the same entry voicePrompt reads back after
    // toggling the checkbox.
    static void soundSetting(bool on)
    {
        TIniFile(ProgramFolder::file(u"Drivana.ini"_s)).writeBool(u"SOUND"_s, u"0"_s, on);
    }

    // A refused outcome, left unaccepted, with a red second line, cloth rented and the
    // out-of-period prompt; the timer and voice tests share it.
    static CheckIn::Outcome refusedWithCloth()
    {
        CheckIn::Outcome out;
        out.line1 = u"김민준 회원님"_s;
        out.line2 = u"이용할 수 없는 기간입니다."_s;
        out.line2Red = true;
        out.clothRented = true;
        out.prompt = VoicePrompt::OutOfPeriod;
        return out;
    }

private Q_SLOTS:
    // A new fixture per test keeps members, visits and settings from leaking between tests, and
    // the dialog log is emptied so shownTexts holds only this test's messages.
    void init()
    {
        f = std::make_unique<CheckInFixture>();
        QVERIFY(f->dm);
        player.played.clear();
        VoicePlayer::setCurrent(&player);
        Dialogs::clearShown();
    }
    // Reverses init in the opposite order: the player is detached first, then the fixture is
    // destroyed.
    void cleanup()
    {
        VoicePlayer::setCurrent(nullptr);
        f.reset();
    }

    void periodPopup()
    {
        CheckIn::Outcome out;
        out.accepted = true;
        out.line1 = u"김민준 회원님 3일 남았습니다."_s;
        out.line2 = u"개인라카 : 12 [2024-05-14]"_s;
        out.line2Red = true;
        out.line3 = u"클럽라카 : 40 [2024-12-31]"_s;
        out.clothRented = true;
        TFrmVisit frm(out);
        QVERIFY(showActive(&frm));
        QCOMPARE(frm.windowTitle(), u"방문 체크"_s);
        QCOMPARE(frm.size(), QSize(470, 299));
        QCOMPARE(child<QLabel>(&frm, u"lblName"_s)->text(), out.line1);
        auto* msg1 = child<QLabel>(&frm, u"lblMsg1"_s);
        auto* msg2 = child<QLabel>(&frm, u"lblMsg2"_s);
        QCOMPARE(msg1->text(), out.line2);
        QCOMPARE(msg2->text(), out.line3);
        // Only the red channel is pinned for the red line, while the plain third line must be
        // exactly white.
        QCOMPARE(msg1->palette().color(QPalette::WindowText).red(), 255);
        QCOMPARE(msg2->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(child<QLabel>(&frm, u"lblCloth"_s)->text(), u"의류 대여"_s);
        // Shaped by the picture: its corners lie outside, its middle inside.
        QVERIFY(!frm.mask().isEmpty());
        QCOMPARE(frm.mask(), VisitPicture::shapeOf(child<QLabel>(&frm, u"Image1"_s)->pixmap()));
        // The hidden field holds the focus, so Enter closes.
        auto* edit = child<QLineEdit>(&frm, u"Edit1"_s);
        QCOMPARE(QApplication::focusWidget(), edit);
        // The edit lies outside the form's rectangle, so it can't be seen, yet it receives the
        // Return key.
        QVERIFY(!frm.rect().intersects(edit->geometry()));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!frm.isVisible());
    }

    void couponPopup()
    {
        CheckIn::Outcome out;
        out.accepted = true;
        out.line1 = u"이서연 회원님 환영합니다."_s;
        out.remainingLine = u"잔여횟수는 0 회 입니다."_s;
        out.clothRented = true;
        TFrmVisit2 frm(out);
        QVERIFY(showActive(&frm));
        QCOMPARE(frm.windowTitle(), u"쿠폰 회원 방문체크"_s);
        QCOMPARE(child<QLabel>(&frm, u"lblCount"_s)->text(), out.remainingLine);
        QCOMPARE(child<QLabel>(&frm, u"lblCloth"_s)->text(), u"의류대여"_s);
        // The coupon popup closes on a double-click on its picture; (100, 100) is a point inside
        // that label.
        QTest::mouseDClick(child<QLabel>(&frm, u"Image1"_s), Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(!frm.isVisible());
    }

    // The timer closes the popup once two whole seconds have passed since it came up, not before.
    void closesAfterTwoSeconds()
    {
        const QDateTime shown(QDate(2024, 5, 15), QTime(10, 0, 0));
        // A fixed clock lets the test step time by exact milliseconds instead of waiting.
        Clock::setFixed(shown);
        TFrmVisit frm(refusedWithCloth());
        frm.show();
        // At 1999 ms the popup is one millisecond short of two seconds and must stay open.
        Clock::setFixed(shown.addMSecs(1999));
        // The timer slot is called directly, so only the fixed clock decides whether the popup
        // closes.
        frm.Timer1Timer();
        QVERIFY(frm.isVisible());
        Clock::setFixed(shown.addSecs(2));
        frm.Timer1Timer();
        QVERIFY(!frm.isVisible());
        // A close by the timer counts as Accepted.
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        // The real timer ticks every second.
        QCOMPARE(child<QTimer>(&frm, u"Timer1"_s)->interval(), 1000);
    }

    // Three cases: sound on with the prompt's file present plays that one file; sound off plays
    // nothing; sound on with the prompt's file absent plays nothing and shows no message.
    void voicePrompt_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("played");
        // OK.wav is present but isn't played, because only the outcome's prompt file is chosen.
        QTest::newRow("on") << true << QStringList{u"NO3.wav"_s, u"OK.wav"_s} << QStringList{u"NO3.wav"_s};
        QTest::newRow("off") << false << QStringList{u"NO3.wav"_s} << QStringList();
        QTest::newRow("file missing") << true << QStringList{u"OK.wav"_s} << QStringList();
    }
    void voicePrompt()
    {
        QFETCH(bool, setting);
        QFETCH(QStringList, files);
        QFETCH(QStringList, played);
        soundFiles(files);
        soundSetting(setting);
        {
            TFrmVisit frm(refusedWithCloth());
            auto* chk = child<QCheckBox>(&frm, u"chkSound"_s);
            QCOMPARE(chk->text(), u"음성 알림"_s);
            QCOMPARE(chk->isChecked(), setting);
            frm.show();
            // Compared right after show, so the prompt is played by the time the popup appears.
            QCOMPARE(player.played, played);
            QVERIFY(Dialogs::shownTexts().isEmpty());
            // Flipping the box is what must be stored; the read below uses the old setting as its
            // default, so an entry that was never written fails the comparison.
            chk->setChecked(!setting);
        }
        // The switch is kept for the next popup.
        QCOMPARE(TIniFile(ProgramFolder::file(u"Drivana.ini"_s)).readBool(u"SOUND"_s, u"0"_s, setting),
                 !setting);
    }

    // Every pixel of the top-left pixel's colour lies outside the shape, the rest inside.
    void pictureShape()
    {
        // Each of the three picture kinds is rendered at the popup size of 470 by 299 and probed
        // at its corners, edge midpoints, centre and a point near a corner.
        for (const auto kind :
             {VisitPicture::Kind::Period, VisitPicture::Kind::Coupon, VisitPicture::Kind::Greeting}) {
            const QPixmap picture = VisitPicture::background(kind, QSize(470, 299));
            const QRegion shape = VisitPicture::shapeOf(picture);
            const QImage image = picture.toImage();
            for (const QPoint p : {QPoint(0, 0), QPoint(469, 0), QPoint(0, 298), QPoint(469, 298),
                                   QPoint(235, 150), QPoint(235, 0), QPoint(0, 150), QPoint(3, 3)}) {
                // The top-left pixel's colour is the background key: every probed pixel of that
                // colour must be outside the shape.
                const bool outside = image.pixel(p) == image.pixel(0, 0);
                QCOMPARE(shape.contains(p), !outside);
            }
            // These two checks stop a picture whose pixels all match the corner from passing the
            // loop with an empty shape.
            QVERIFY(!shape.contains(QPoint(0, 0)));
            QVERIFY(shape.contains(QPoint(235, 150)));
        }
    }

    // The greeting closes three ways (Escape, a click on the picture, the close button), each on
    // its own form.
    void greeting()
    {
        TFrmMessage frm(u"최유나님의"_s, u"생일[2024-05-12] 을 축하드립니다."_s);
        QVERIFY(showActive(&frm));
        QCOMPARE(child<QLabel>(&frm, u"Label1"_s)->text(), u"최유나님의"_s);
        QCOMPARE(child<QLabel>(&frm, u"Label2"_s)->text(), u"생일[2024-05-12] 을 축하드립니다."_s);
        QCOMPARE(frm.mask(), VisitPicture::shapeOf(child<QLabel>(&frm, u"Image1"_s)->pixmap()));
        QTest::keyClick(&frm, Qt::Key_Escape);
        QVERIFY(!frm.isVisible());
        TFrmMessage clicked(u"a"_s, u"b"_s);
        QVERIFY(showActive(&clicked));
        QTest::mouseClick(child<QLabel>(&clicked, u"Image1"_s), Qt::LeftButton, {}, QPoint(60, 30));
        QVERIFY(!clicked.isVisible());
        TFrmMessage closed(u"a"_s, u"b"_s);
        QVERIFY(showActive(&closed));
        QCOMPARE(child<QPushButton>(&closed, u"btnClose"_s)->text(), u"닫기"_s);
        child<QPushButton>(&closed, u"btnClose"_s)->click();
        QVERIFY(!closed.isVisible());
    }

    // On the desk: a keyboard reader's card in the member grid checks that member in (the greeting first,
    // then the popup), Enter alone checks in the current member, and F6 finds a member by phone.
    void deskCheckIns()
    {
        // Three coupon members with five uses each, whose phone numbers are written with dashes,
        // with no separators and with spaces; the lookups below match all three forms by their
        // last four digits.
        f->member(
            u"000123"_s, u"이서연"_s, u"쿠폰회원"_s,
            {{u"Jancount"_s, 5}, {u"HandPhone"_s, u"010-1234-5678"_s}, {u"yBirthDay"_s, u"2024-05-15"_s}});
        f->member(u"000124"_s, u"박지훈"_s, u"쿠폰회원"_s,
                  {{u"Jancount"_s, 5}, {u"HandPhone"_s, u"01099995678"_s}});
        f->member(u"000125"_s, u"김민준"_s, u"쿠폰회원"_s,
                  {{u"Jancount"_s, 5}, {u"HandPhone"_s, u"010 2222 1111"_s}});
        // A keyboard-type reader with no port takes characters 1 to 6 as the card number, so the
        // six-character card typed below is read whole.
        f->setup({{u"Reader"_s, u"KBTYPE"_s},
                  {u"Port"_s, u"NONE"_s},
                  {u"ReadStart"_s, 1},
                  {u"ReadEnd"_s, 6},
                  {u"PrinterUse"_s, true},
                  {u"BirthChk"_s, 0}});
        f->reload();
        // The grid starts on the third member, so the typed card has to move the check-in to
        // another member.
        QVERIFY(f->go(u"000125"_s));

        // Shared by the hook lambdas, which capture it by value.
        auto reader = std::make_shared<CardReader>(*f->dm);
        CustomerHooks h;
        h.checkIn = [] { TFrmVisit::RunCheckIn(QApplication::activeWindow(), {}); };
        h.readerActivated = [reader](const CustomerHooks::ReaderDesk& d) {
            reader->activate({d.bringToFront, d.checkIn, {}, d.covered});
        };
        h.readerClosed = [reader] { reader->close(); };
        // Grid key presses go to the reader, which collects the typed card and decides what Enter
        // does.
        h.readerKey = [reader](int key, const QString& text) { return reader->gridKey(key, text); };
        h.findByPhone = [] { return TFrmForgottenCard::Run(QApplication::activeWindow()); };
        TFrmCustomer desk(h);
        QVERIFY(showActive(&desk));
        auto* grid = child<QTableView>(&desk, u"DBGridCust"_s);
        // QTRY retries while pending events give the grid its focus.
        QTRY_COMPARE(QApplication::focusWidget(), grid);

        QStringList seen;
        // The handler is set before the key that opens the dialog. It arms the coupon popup's
        // handler while the greeting is still open, so that handler is ready when Escape moves on
        // to the popup.
        const auto greeting = whenModalShown<TFrmMessage>([&](TFrmMessage* m) {
            seen << child<QLabel>(m, u"Label1"_s)->text();
            whenModalShownLater<TFrmVisit2>([&](TFrmVisit2* v) {
                seen << child<QLabel>(v, u"lblName"_s)->text() << child<QLabel>(v, u"lblCount"_s)->text();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
            QTest::keyClick(m, Qt::Key_Escape);
        });
        // Six typed digits followed by Return make one card read.
        typeText(grid, u"000123"_s);
        QTest::keyClick(grid, Qt::Key_Return);
        // The order proves the greeting came before the popup, and the count shows one use taken:
        // five became four.
        QCOMPARE(seen, (QStringList{u"이서연님의"_s, u"이서연 회원님 환영합니다."_s,
                                    u"잔여횟수는 4 회 입니다."_s}));
        QCOMPARE(f->visits(u"000123"_s), 1);
        // Once both modals close, focus is back on the grid, ready for the next card.
        QCOMPARE(desk.focusWidget(), grid);
        QVERIFY(showActive(&desk));

        // Enter alone: the member the grid stands on.
        QVERIFY(f->go(u"000125"_s));
        // With no digits typed, Return checks in the member the grid is on.
        const auto popup = whenModalShown<TFrmVisit2>([&](TFrmVisit2* v) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            v->close();
        });
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(f->visits(u"000125"_s), 1);

        // F6 with two members ending in 5678: the list, the second picked with the arrow.
        QCOMPARE(child<QPushButton>(&desk, u"btnPhone"_s)->text(), u"뒷번호6"_s);
        // The answer to the input prompt is queued before F6, so the prompt returns it without
        // typing.
        Dialogs::queueInput(u"5678"_s);
        const auto picker = whenModalShown<TFrmForgottenCard>([&](TFrmForgottenCard* list) {
            auto* members = child<QTableWidget>(list, u"grdMembers"_s);
            // Row 0 holds the member whose number has no separators, and row 1 the member with
            // dashes; row 1's column 2 shows four uses left after the card check-in above.
            seen = {members->item(0, 0)->text(), members->item(1, 0)->text(), members->item(1, 2)->text()};
            // Her birthday is today: the greeting comes first again.
            whenModalShownLater<TFrmMessage>([](TFrmMessage* m) {
                whenModalShownLater<TFrmVisit2>(
                    [](TFrmVisit2*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
                QTest::keyClick(m, Qt::Key_Escape);
            });
            // Down then Return picks the second row.
            QTest::keyClick(members, Qt::Key_Down);
            QTest::keyClick(members, Qt::Key_Return);
        });
        QTest::keyClick(grid, Qt::Key_F6);
        QCOMPARE(seen, (QStringList{u"박지훈"_s, u"이서연"_s, u"잔여 4회"_s}));
        QCOMPARE(f->visits(u"000123"_s), 2);

        // One match checks in at once; none says so; anything but four digits is refused.
        Dialogs::queueInput(u"1111"_s);
        // A single match for 1111 opens the popup directly, with no list.
        const auto single = whenModalShown<TFrmVisit2>(
            [](TFrmVisit2*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
        QTest::keyClick(grid, Qt::Key_F6);
        QCOMPARE(f->visits(u"000125"_s), 2);
        // The log is emptied so that the messages of the next two lookups can be checked by their
        // place in it.
        Dialogs::clearShown();
        Dialogs::queueInput(u"4321"_s);
        QTest::keyClick(grid, Qt::Key_F6);
        Dialogs::queueInput(u"12a4"_s);
        QTest::keyClick(grid, Qt::Key_F6);
        QCOMPARE(Dialogs::shownTexts().mid(1, 1),
                 QStringList{u"휴대폰 번호가 4321(으)로 끝나는 회원이 없습니다."_s});
        QCOMPARE(Dialogs::shownTexts().last(), u"휴대폰 번호 끝 4자리를 숫자로 입력하세요."_s);
        // Four visits in all, two for each of two members; the lookups that find no member or are
        // refused add none.
        QCOMPARE(f->scalar(u"SELECT COUNT(*) FROM Visit"_s).toInt(), 4);
    }
};

QTEST_MAIN(TestCheckInScreens)
#include "tst_checkinscreens.moc"

/*
 * Drives the member screens with simulated keys and mouse input: the member search dialog,
 * postcode maintenance with its input dialog, photo capture, and the photo box that follows the
 * current member. Each test opens the fixture with a number width of 6. PictureCamera feeds the
 * capture screen a fixed two-colour frame, so the saved crop can be checked by pixel colour. Modal
 * dialogs are answered either by whenModalShown callbacks or by answers queued in Dialogs before
 * the key that opens them, and Dialogs also records the messages shown so tests can compare their
 * texts.
 */
#include "MemberFixture.h"
#include "ScreenKeys.h"

#include "AppState.h"
#include "CameraSource.h"
#include "Dialogs.h"
#include "IniFile.h"
#include "MemberPhoto.h"
#include "MemberSearch.h"
#include "ProgramFolder.h"
#include "TFrmCapture.h"
#include "TFrmGoFind.h"
#include "TFrmZipcode.h"
#include "TFrmZipcodeInput.h"
#include "TPhotoView.h"

#include <QAbstractItemModel>
#include <QButtonGroup>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// A camera that shows a fixed picture: what the capture screen does with a frame, without a device.
class PictureCamera : public CameraSource
{
public:
    // This picture is emitted on connect and returned by currentFrame.
    QImage picture;
    // The index is -1 until the screen picks a device; the capture test expects 1 once the screen
    // is constructed.
    int index = -1;
    bool connected = false;
    bool* disconnectedAtEnd = nullptr; // set when the screen lets the camera go

    // The destructor reports true only if the camera is not connected when destroyed. The flag is
    // set before the camera is moved into the screen, so the test can read it after the screen has
    // destroyed the camera.
    ~PictureCamera() override
    {
        if (disconnectedAtEnd)
            *disconnectedAtEnd = !connected;
    }

    QStringList devices() const override { return {u"첫째"_s, u"둘째"_s}; }
    int deviceIndex() const override { return index; }
    void setDeviceIndex(int i) override { index = i; }
    // The picture is emitted as soon as the camera connects, so the screen has a frame right after
    // connecting.
    bool connectCamera() override
    {
        connected = true;
        Q_EMIT frameChanged(picture);
        return true;
    }
    void disconnectCamera() override { connected = false; }
    bool isConnected() const override { return connected; }
    QImage currentFrame() const override { return picture; }
};

// A frame whose left half is red and right half blue, at the camera's own size.
QImage twoColourFrame()
{
    // The frame is 640x480 with the colour border at x 320. The capture still shows it at 320x240,
    // which puts the border at x 160.
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(Qt::red);
    for (int y = 0; y < 480; ++y)
        for (int x = 320; x < 640; ++x)
            frame.setPixelColor(x, y, Qt::blue);
    return frame;
}

} // namespace

// Member search, postcode maintenance, the capture screen and the photo box.
class TestMemberScreens : public QObject
{
    Q_OBJECT
    MemberFixture f;

    // The dialog is shown, made the active window, and waited on until the window system reports
    // it active, because key clicks and focus checks need an active window.
    template <typename D> bool showActive(D& d)
    {
        d.show();
        QApplication::setActiveWindow(&d);
        return QTest::qWaitForWindowActive(&d);
    }

    QString currentGono() { return f.dm->DbGomast->field(u"Gono"_s).asString(); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(f.open());
        // Width 6 makes a typed 123 match member 000123.
        f.setReadEnd(6);
    }
    void cleanup() { f.close(); }

    void searchByNameAndChoose()
    {
        f.addMember(u"000003"_s, u"김길동"_s);
        f.addMember(u"000001"_s, u"홍길동"_s);
        f.addMember(u"000002"_s, u"이영희"_s);
        // Starting at the first record means the later check on 000003 depends on the row picked
        // in the grid.
        f.dm->DbGomast->first();
        {
            TFrmGoFind find;
            QVERIFY(showActive(find));
            // The condition is 0 when nothing is saved. The third radio button is condition 2,
            // which is saved under GoFind when the dialog closes.
            QCOMPARE(find.condition(), 0);
            find.findChildren<QRadioButton*>().at(2)->click(); // "성명"
            QTRY_COMPARE(QApplication::focusWidget(), find.findField());
            // The quote is dropped before searching, so "길'동" finds the two 길동 members. Enter then
            // empties the field and moves focus to the grid.
            typeText(find.findField(), u"길'동"_s);
            QTest::keyClick(find.findField(), Qt::Key_Return);
            QVERIFY(find.findField()->text().isEmpty());
            QCOMPARE(find.grid()->model()->rowCount(), 2);
            QTRY_COMPARE(QApplication::focusWidget(), find.grid());
            // Down then Return accepts the second grid row, which the later check shows is 000003.
            QTest::keyClick(find.grid(), Qt::Key_Down);
            QTest::keyClick(find.grid(), Qt::Key_Return);
            QTRY_VERIFY(!find.isVisible());
            QCOMPARE(find.result(), int(QDialog::Accepted));
        }
        QCOMPARE(currentGono(), u"000003"_s);
        // Choosing a member leaves DbGomast on the IGono index.
        QCOMPARE(f.dm->DbGomast->indexName(), u"IGono"_s);
        // The condition is kept for next time, in the file.
        QCOMPARE(TIniFile(ProgramFolder::drivanaIni()).readInteger(u"GoFind"_s, u"0"_s), 2);
        // A newly built dialog reads the saved condition back.
        TFrmGoFind again;
        QCOMPARE(again.condition(), 2);
    }

    void searchByNumber()
    {
        f.addMember(u"000123"_s, u"홍길동"_s);
        f.addMember(u"000200"_s, u"이영희"_s);
        // Saving the condition before the dialog is built makes it open with condition 3, the
        // number search.
        MemberSearch::saveCondition(MemberSearch::Number);
        f.dm->DbGomast->last();
        TFrmGoFind find;
        QVERIFY(showActive(find));
        QCOMPARE(find.condition(), 3);
        // Each bad entry shows exactly one message and keeps the dialog open. clearShown empties
        // the recorded messages first, so the comparison sees only this entry. "12a" is not a
        // number, and "999" pads to 000999, which has no member.
        for (const auto& [typed, message] : {std::pair{u"12a"_s, u"고객번호를 잘못 입력하였습니다."_s},
                                             std::pair{u"999"_s, u"행당고객번호가 없습니다."_s}}) {
            Dialogs::clearShown();
            typeText(find.findField(), typed);
            QTest::keyClick(find.findField(), Qt::Key_Return);
            QCOMPARE(Dialogs::shownTexts(), QStringList{message});
            QVERIFY(find.isVisible());
        }
        // "123" pads to 000123, and the dialog closes on that member even though the search
        // started from the last record.
        typeText(find.findField(), u"123"_s);
        QTest::keyClick(find.findField(), Qt::Key_Return);
        QTRY_VERIFY(!find.isVisible());
        QCOMPARE(currentGono(), u"000123"_s);
    }

    void postcodeMaintenance()
    {
        TFrmZipcode screen;
        QVERIFY(showActive(screen));
        // table() gives the screen's own Zipcode table, so the checks read what the screen wrote.
        TTable& zip = *screen.table();
        QTRY_COMPARE(QApplication::focusWidget(), screen.grid());

        // Insert adds through the input screen, Enter walking its fields.
        const QStringList values{u"서울"_s,  u"강남구"_s, u"역삼동"_s, QString(),
                                 u"1-100"_s, QString(),   QString(),   u"135-080"_s};
        // whenModalShown runs the callback once the input dialog appears. Each of the eight values
        // goes into the focused field, empty values leave that field blank, and OK then stores the
        // row.
        const auto watch = whenModalShown<TFrmZipcodeInput>([&values](TFrmZipcodeInput* d) {
            for (const QString& v : values) {
                typeText(QApplication::focusWidget(), v);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            d->findChild<QPushButton*>(u"btnOk"_s)->click();
        });
        // Insert opens the input dialog modally, so the checks below run only after it has closed.
        QTest::keyClick(screen.grid(), Qt::Key_Insert);
        QCOMPARE(zip.recordCount(), 1);
        QCOMPARE(zip.field(u"Dong"_s).asString(), u"역삼동"_s);
        QCOMPARE(zip.field(u"Zipcode"_s).asString(), u"135-080"_s);
        QCOMPARE(zip.field(u"Bunji"_s).asString(), u"1-100"_s);

        // Cancelling an addition adds nothing.
        const auto watch2 = whenModalShown<TFrmZipcodeInput>([](TFrmZipcodeInput* d) {
            typeText(QApplication::focusWidget(), u"부산"_s);
            // Escape from the focused field cancels the dialog, so the count stays at 1.
            QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
        });
        // Focus is returned to the grid before the next key, because the modal dialog took it.
        QApplication::setActiveWindow(&screen);
        QTRY_COMPARE(QApplication::focusWidget(), screen.grid());
        QTest::keyClick(screen.grid(), Qt::Key_Insert);
        QCOMPARE(zip.recordCount(), 1);

        for (const QString& dong : {u"청담동"_s, u"가락동"_s}) {
            // Two rows are added straight to the table, leaving 역삼동, 청담동 and 가락동.
            zip.append();
            zip.field(u"Dong"_s).setAsString(dong);
            zip.post();
        }
        // Space: the nearest town in town order.
        Dialogs::queueInput(u"나"_s);
        // The queued "나" answers the prompt that Space opens. In town order 가락동 < 나 < 역삼동 < 청담동,
        // so the first town at or after 나 is 역삼동, and the table ends on the Idong index.
        QApplication::setActiveWindow(&screen);
        QTRY_COMPARE(QApplication::focusWidget(), screen.grid());
        QTest::keyClick(screen.grid(), Qt::Key_Space);
        QCOMPARE(zip.field(u"Dong"_s).asString(), u"역삼동"_s);
        QCOMPARE(zip.indexName(), u"Idong"_s);

        // Delete asks; No keeps the row.
        Dialogs::queueConfirm(false);
        // The queued false answers the delete warning, so three rows stay. The queued true then
        // removes the current row, 역삼동, and the SQL count shows it is gone from the database, not
        // only from the grid.
        QTest::keyClick(screen.grid(), Qt::Key_Delete);
        QCOMPARE(zip.recordCount(), 3);
        QCOMPARE(Dialogs::shown().last().kind, Dialogs::Kind::Warning);
        QCOMPARE(Dialogs::shownTexts().last(), u"선택된 우편번호가 삭제됩니다.\r\r우편번호를 삭제할까요?"_s);
        Dialogs::queueConfirm(true);
        QTest::keyClick(screen.grid(), Qt::Key_Delete);
        QCOMPARE(zip.recordCount(), 2);
        QCOMPARE(f.scalar(u"SELECT COUNT(*) FROM Zipcode WHERE Dong = \"역삼동\""_s).toInt(), 0);
    }

    void captureSavesTheInsideOfTheSelection()
    {
        f.addMember(u"000123"_s, u"홍길동"_s);
        // CAMDRV is set to 1 beforehand. The screen selects device 1 at construction and writes
        // the same value back when it closes.
        TIniFile(ProgramFolder::drivanaIni()).writeInteger(u"CAMDRV"_s, u"0"_s, 1);
        auto camera = std::make_unique<PictureCamera>();
        camera->picture = twoColourFrame();
        // A raw pointer is kept before the move, so the test can inspect the camera while the
        // screen owns it.
        PictureCamera* cam = camera.get();
        bool disconnected = false;
        cam->disconnectedAtEnd = &disconnected;
        {
            TFrmCapture capture(std::move(camera));
            QCOMPARE(cam->index, 1); // the driver chosen last time
            QVERIFY(cam->connected);
            QVERIFY(showActive(capture));
            auto* save = capture.findChild<QPushButton*>(u"btnSave"_s);
            // Save stays disabled until Grab freezes a frame.
            QVERIFY(!save->isEnabled());
            capture.findChild<QPushButton*>(u"btnGrab"_s)->click();
            QVERIFY(save->isEnabled());
            // The still shows the frame at its own size.
            QCOMPARE(capture.stillImage().size(), QSize(320, 240));

            // A click without moving leaves no selection; saving then does nothing.
            QTest::mouseClick(capture.still(), Qt::LeftButton, {}, QPoint(30, 30));
            // A click without a drag gives a 0x0 selection. Saving it keeps the screen open and
            // writes no file.
            QCOMPARE(capture.findChild<QLineEdit*>(u"edWidth"_s)->text(), u"0"_s);
            QCOMPARE(capture.findChild<QLineEdit*>(u"edHeight"_s)->text(), u"0"_s);
            save->click();
            QVERIFY(capture.isVisible());
            QVERIFY(!QFile::exists(ImagePath + u"000123.jpg"_s));

            // Drawn from lower right to upper left across the colour border at x 160.
            QTest::mousePress(capture.still(), Qt::LeftButton, {}, QPoint(212, 142));
            QTest::mouseMove(capture.still(), QPoint(150, 80));
            QTest::mouseRelease(capture.still(), Qt::LeftButton, {}, QPoint(110, 20));
            QCOMPARE(capture.findChild<QLineEdit*>(u"edWidth"_s)->text(), u"102"_s);
            QCOMPARE(capture.findChild<QLineEdit*>(u"edHeight"_s)->text(), u"122"_s);
            // Save writes the inside of the box at the still's scale: 102x122 minus its one-pixel
            // edge on each side gives the 100x120 photo. The screen closes on success.
            save->click();
            QTRY_VERIFY(!capture.isVisible());
        }
        // The driver is remembered and the camera let go.
        QVERIFY(disconnected);
        QCOMPARE(TIniFile(ProgramFolder::drivanaIni()).readInteger(u"CAMDRV"_s, u"0"_s, -1), 1);

        // The file is named by Gono in ImagePath, QImageReader checks that its content is JPEG,
        // and imgpath holds only the file name.
        const QString stored = ImagePath + u"000123.jpg"_s;
        QCOMPARE(QImageReader(stored).format(), "jpeg"_ba);
        const QImage photo(stored);
        QCOMPARE(photo.size(), QSize(100, 120));
        QCOMPARE(f.dm->DbGomast->field(u"imgpath"_s).asString(), u"000123.jpg"_s);
        // Left of the border red, right of it blue (JPEG keeps colours near enough).
        QVERIFY(photo.pixelColor(10, 60).red() > 200 && photo.pixelColor(10, 60).blue() < 60);
        QVERIFY(photo.pixelColor(90, 60).blue() > 200 && photo.pixelColor(90, 60).red() < 60);
    }

    void captureWithoutACamera()
    {
        f.addMember(u"000123"_s, u"홍길동"_s);
        TFrmCapture capture; // the system's webcam: there is none here
        QVERIFY(showActive(capture));
        // With no device, Grab freezes nothing: Save stays disabled, the preview has no picture,
        // and closing shows no message.
        capture.findChild<QPushButton*>(u"btnGrab"_s)->click();
        QVERIFY(!capture.findChild<QPushButton*>(u"btnSave"_s)->isEnabled());
        QVERIFY(capture.findChild<QLabel*>(u"preview"_s)->pixmap().isNull());
        capture.reject();
        QVERIFY(Dialogs::shownTexts().isEmpty());
    }

    void photoBoxFollowsTheCurrentMember()
    {
        f.addMember(u"000001"_s, u"사진있음"_s);
        f.addMember(u"000002"_s, u"사진없음"_s);
        TTable& m = *f.dm->DbGomast;
        TPhotoView box;
        box.resize(120, 160);
        // follow ties the box to DbGomast and asks the lambda for the current member's file
        // whenever the box refreshes.
        box.follow(&m, [this] { return MemberPhoto::currentFile(*f.dm); });

        QVERIFY(m.locate(u"Gono"_s, u"000001"_s));
        // 000001 has no photo yet, so the box shows nothing.
        QVERIFY(box.pixmap().isNull());
        QImage picture(60, 80, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(f.folder->file(u"p.bmp"_s)));
        // storeFromFile stores the BMP as 000001.jpg and posts the member. The box shows the new
        // file after that post, without any record move.
        QVERIFY(MemberPhoto::storeFromFile(*f.dm, f.folder->file(u"p.bmp"_s)).stored);
        QCOMPARE(box.shownFile(), ImagePath + u"000001.jpg"_s); // shown after the post
        QVERIFY(!box.pixmap().isNull());

        // Moving to 000002 clears the picture and moving back shows it again, so the box follows
        // record moves.
        QVERIFY(m.locate(u"Gono"_s, u"000002"_s));
        QVERIFY(box.pixmap().isNull());
        QVERIFY(m.locate(u"Gono"_s, u"000001"_s));
        QVERIFY(!box.pixmap().isNull());

        // removeAsked asks first. The queued yes lets it remove the photo, and the box then clears
        // both its picture and its file name.
        Dialogs::queueConfirm(true);
        QVERIFY(MemberPhoto::removeAsked(*f.dm));
        QVERIFY(box.pixmap().isNull());
        QVERIFY(box.shownFile().isEmpty());
    }
};

// QTEST_MAIN creates a full application, which these tests need because they show widgets.
QTEST_MAIN(TestMemberScreens)
#include "tst_memberscreens.moc"

/*
 * Checks MemberPhoto's storage functions against a fixture that starts with member 000123, with
 * ImagePath as the photo folder. Pictures are generated into the fixture's own folder and passed
 * to storeFromFile or storeImage. The results are checked as files under ImagePath and as the
 * imgpath column of GoMast. Deletion is answered through queued confirm answers, a full disk lasts
 * for the lifetime of a DiskFull object, and the capture selection is checked as geometry on an
 * in-memory image.
 */
#include "MemberFixture.h"

#include "DiskFull.h"

#include "AppState.h"
#include "Dialogs.h"
#include "MemberPhoto.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

using namespace Qt::StringLiterals;

// Photo files: names kept inside the photo folder, bitmap to JPEG, JPEG kept, other types refused,
// deletion asked, the capture selection's inner area.
class TestMemberPhoto : public QObject
{
    Q_OBJECT
    MemberFixture f;

    // Writes a solid picture in the given format into the fixture's folder and returns its path.
    // It returns an empty path when saving fails, so the store under test then fails too.
    QString picture(const QString& name, const char* format, QSize size = {40, 30})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString file = f.folder->file(name);
        if (!image.save(file, format))
            return {};
        return file;
    }

    // The photo name of the current member row as held in the data set, not as read back from the
    // table.
    QString imgpath() { return f.dm->DbGomast->field(u"imgpath"_s).asString(); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(f.open());
        f.addMember(u"000123"_s);
    }
    void cleanup() { f.close(); }

    void namesStayInsideThePhotoFolder_data()
    {
        // Each row pairs a member number with whether it may name a photo file; parent steps,
        // separators, roots, drives, wildcards, control characters and blank-only names are
        // refused.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("usable");
        QTest::newRow("number") << u"000123"_s << true;
        // A dot inside a name is allowed; only parent steps are refused.
        QTest::newRow("dots only in a name") << u"1.2"_s << true;
        QTest::newRow("parent folder") << u"../000123"_s << false;
        QTest::newRow("backslash") << u"..\\x"_s << false;
        QTest::newRow("absolute") << u"/etc/passwd"_s << false;
        QTest::newRow("drive") << u"C:x"_s << false;
        QTest::newRow("wildcard") << u"12*"_s << false;
        QTest::newRow("control character") << u"12\n3"_s << false;
        QTest::newRow("blank") << u"  "_s << false;
    }
    void namesStayInsideThePhotoFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, usable);
        // The file name within the folder, or empty when the name cannot be used.
        const QString file = MemberPhoto::fileNameFor(name);
        QCOMPARE(!file.isEmpty(), usable);
        QCOMPARE(!MemberPhoto::pathOf(name).isEmpty(), usable);
        if (usable) {
            // A usable name just gets .jpg appended, and pathOf then prefixes ImagePath.
            QCOMPARE(file, name + u".jpg"_s);
            QCOMPARE(MemberPhoto::pathOf(file), ImagePath + file);
        }
    }

    void bitmapIsStoredAsJpeg()
    {
        // The new member starts without a photo.
        QVERIFY(MemberPhoto::currentFile(*f.dm).isEmpty());
        const MemberPhoto::Outcome o = MemberPhoto::storeFromFile(*f.dm, picture(u"face.bmp"_s, "BMP"));
        QVERIFY2(o.stored, qPrintable(o.message));
        // The stored name is the member number plus .jpg, both in the data set and already posted
        // to the table.
        QCOMPARE(imgpath(), u"000123.jpg"_s);
        QCOMPARE(f.scalar(u"SELECT imgpath FROM GoMast"_s).toString(), u"000123.jpg"_s);
        const QString stored = ImagePath + u"000123.jpg"_s;
        QCOMPARE(MemberPhoto::currentFile(*f.dm), stored);
        // The content is JPEG, not a renamed bitmap, and keeps the 40x30 size.
        QCOMPARE(QImageReader(stored).format(), "jpeg"_ba);
        QCOMPARE(QImage(stored).size(), QSize(40, 30));
    }

    void jpegIsKeptAsItIs()
    {
        const QString source = picture(u"face.jpeg"_s, "JPG");
        QVERIFY(MemberPhoto::storeFromFile(*f.dm, source).stored);
        QFile a(source), b(ImagePath + u"000123.jpg"_s);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // The stored file is byte for byte the source: a JPEG is copied, not re-encoded.
        QCOMPARE(b.readAll(), a.readAll());
    }

    void otherPicturesAreRefused()
    {
        // A PNG is refused with WrongType.
        MemberPhoto::Outcome o = MemberPhoto::storeFromFile(*f.dm, picture(u"face.png"_s, "PNG"));
        QVERIFY(!o.stored);
        QCOMPARE(o.message, MemberPhoto::WrongType);
        // A bitmap under a misleading name is still a bitmap: the content decides.
        QFile::rename(picture(u"b.bmp"_s, "BMP"), f.folder->file(u"b.png"_s));
        QVERIFY(MemberPhoto::storeFromFile(*f.dm, f.folder->file(u"b.png"_s)).stored);
        // The accepted photo is removed and the field cleared, so the junk file is tried on a
        // member with no photo.
        QFile::remove(ImagePath + u"000123.jpg"_s);
        f.dm->DbGomast->edit();
        f.dm->DbGomast->field(u"imgpath"_s).clear();
        f.dm->DbGomast->post();

        QFile junk(f.folder->file(u"junk.jpg"_s));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
        junk.close();
        // Named .jpg but not decodable.
        o = MemberPhoto::storeFromFile(*f.dm, junk.fileName());
        QVERIFY(!o.stored);
        QVERIFY(!o.message.isEmpty()); // the loader's own words
        QVERIFY(imgpath().isEmpty());
        // A failed load leaves neither a stored file nor a name.
        QVERIFY(!QFile::exists(ImagePath + u"000123.jpg"_s));
    }

    void numberThatCannotNameAFileStoresNothing()
    {
        // A member number containing parent steps.
        f.addMember(u"../../evil"_s);
        QVERIFY(f.dm->DbGomast->locate(u"Gono"_s, u"../../evil"_s));
        const MemberPhoto::Outcome o = MemberPhoto::storeFromFile(*f.dm, picture(u"face.bmp"_s, "BMP"));
        QVERIFY(!o.stored);
        QCOMPARE(o.message, MemberPhoto::BadNumber);
        // Nothing is written under the last part of that name in the fixture's folder either.
        QVERIFY(!QFile::exists(f.folder->file(u"evil.jpg"_s)));
        // A stored name that points out of the folder is never opened.
        f.dm->DbGomast->edit();
        f.dm->DbGomast->field(u"imgpath"_s).setAsString(u"../Drivana.ini"_s);
        f.dm->DbGomast->post();
        QVERIFY(MemberPhoto::currentFile(*f.dm).isEmpty());
        // removeAsked also answers false for such a stored name.
        QVERIFY(!MemberPhoto::removeAsked(*f.dm));
    }

    void deletionAsksFirst()
    {
        QVERIFY(MemberPhoto::storeFromFile(*f.dm, picture(u"face.bmp"_s, "BMP")).stored);
        // The first answer is no, so the photo and its name stay.
        Dialogs::queueConfirm(false);
        QVERIFY(!MemberPhoto::removeAsked(*f.dm));
        QCOMPARE(Dialogs::shownTexts(), QStringList{MemberPhoto::DeleteQuestion});
        QCOMPARE(imgpath(), u"000123.jpg"_s);
        QVERIFY(QFile::exists(ImagePath + u"000123.jpg"_s));

        // The answer is yes: the file is deleted and the name cleared.
        Dialogs::queueConfirm(true);
        QVERIFY(MemberPhoto::removeAsked(*f.dm));
        QVERIFY(imgpath().isEmpty());
        QVERIFY(!QFile::exists(ImagePath + u"000123.jpg"_s));
        QVERIFY(MemberPhoto::currentFile(*f.dm).isEmpty());
        // Without a photo nothing is asked.
        Dialogs::clearShown();
        QVERIFY(!MemberPhoto::removeAsked(*f.dm));
        QVERIFY(Dialogs::shownTexts().isEmpty());
    }

    // A full disk: the photo the member had stays whole and named, the operator is told why in Korean, no
    // half-written file is left; once there is room again the same photo goes in.
    void fullDiskKeepsTheEarlierPhoto_data()
    {
        QTest::addColumn<QString>("source"); // a file name, or empty for a captured picture
        QTest::newRow("jpeg file") << u"new.jpeg"_s;
        QTest::newRow("bitmap file") << u"new.bmp"_s;
        QTest::newRow("captured") << QString();
    }
    void fullDiskKeepsTheEarlierPhoto()
    {
        QFETCH(QString, source);
        // An earlier JPEG is stored first; its bytes are what must survive.
        QVERIFY(MemberPhoto::storeFromFile(*f.dm, picture(u"old.jpeg"_s, "JPG")).stored);
        const QString stored = ImagePath + u"000123.jpg"_s;
        const auto bytes = [](const QString& file) {
            QFile in(file);
            return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        };
        const QByteArray earlier = bytes(stored);
        QVERIFY(!earlier.isEmpty());

        QImage captured(64, 48, QImage::Format_RGB32);
        captured.fill(Qt::yellow);
        // A file source is written at 50x40 in its own format and the capture is 64x48, so the
        // size afterwards tells which picture was stored.
        const QString file = source.isEmpty()
                                 ? QString()
                                 : picture(source, source.endsWith(u".bmp"_s) ? "BMP" : "JPG", {50, 40});
        const auto store = [&] {
            return source.isEmpty() ? MemberPhoto::storeImage(*f.dm, captured)
                                    : MemberPhoto::storeFromFile(*f.dm, file);
        };
        MemberPhoto::Outcome o;
        {
            // The disk is full only while this object lives, and isSet confirms the condition took
            // hold.
            DiskFull full;
            QVERIFY(full.isSet());
            o = store();
        }
        QVERIFY(!o.stored);
        QVERIFY2(o.message.startsWith(u"파일을 저장할 수 없습니다."_s), qPrintable(o.message));
        QVERIFY2(o.message.contains(u"디스크 공간이 부족한지 확인하세요."_s), qPrintable(o.message));
        QCOMPARE(bytes(stored), earlier);
        QCOMPARE(imgpath(), u"000123.jpg"_s);
        // The folder holds only the earlier file, hidden files included, so no temporary or
        // partial file is left.
        QCOMPARE(QDir(ImagePath).entryList(QDir::Files | QDir::Hidden), QStringList{u"000123.jpg"_s});

        // Once the scope has ended, the same store succeeds and replaces the earlier photo.
        QVERIFY(store().stored);
        QCOMPARE(QImage(stored).size(), source.isEmpty() ? QSize(64, 48) : QSize(50, 40));
    }

    void selectionInsideItsBorder_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QSize>("selection");
        QTest::addColumn<QSize>("photo");
        // From (10,20) to (112,142) spans 102 by 122; the photo drops the one-pixel border on each
        // side, leaving 100 by 120.
        QTest::newRow("drawn down right")
            << QPoint(10, 20) << QPoint(112, 142) << QSize(102, 122) << QSize(100, 120);
        // Reversed corners give the same rectangle, so the drag direction does not matter.
        QTest::newRow("drawn up left")
            << QPoint(112, 142) << QPoint(10, 20) << QSize(102, 122) << QSize(100, 120);
        QTest::newRow("a click") << QPoint(5, 5) << QPoint(5, 5) << QSize(0, 0) << QSize(0, 0);
        // A selection 2 pixels wide is all border, so nothing is left inside and the cut is a null
        // image.
        QTest::newRow("only a border") << QPoint(5, 5) << QPoint(7, 50) << QSize(2, 45) << QSize(0, 0);
    }
    void selectionInsideItsBorder()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QSize, selection);
        QFETCH(QSize, photo);
        QImage still(320, 240, QImage::Format_RGB32);
        still.fill(Qt::black);
        const QRect sel = MemberPhoto::selection(from, to);
        QCOMPARE(sel.size(), selection);
        // Mark the first pixel inside the border: it must be the photo's first pixel.
        if (!photo.isEmpty())
            still.setPixelColor(sel.topLeft() + QPoint(1, 1), Qt::red);
        // The cut starts one pixel in from the selection's top-left corner.
        const QImage cut = MemberPhoto::insideSelection(still, sel);
        QCOMPARE(cut.isNull(), photo.isEmpty());
        QCOMPARE(cut.size(), photo);
        if (!photo.isEmpty()) {
            // The red mark lands at the cut's origin, with black next to it.
            QCOMPARE(cut.pixelColor(0, 0), QColor(Qt::red));
            QCOMPARE(cut.pixelColor(1, 1), QColor(Qt::black));
        }
    }
};

// No widgets are shown, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestMemberPhoto)
#include "tst_memberphoto.moc"

/*
 * Each test calls one rule of the download code directly, with no screen. writePostcodes and
 * postcodes carry postal code rows into and out of the Zipcode table, and TestTrash keeps the
 * sound folder swap's recycle bin in a temporary home. The data functions hold worked inputs, and
 * each test compares one result.
 */
#include "DownloadFixture.h"
#include "ParadoxWriter.h"
#include "SoundFolderSwap.h"
#include "TestDataModule.h"
#include "TransferMeter.h"
#include "WavCheck.h"
#include "ZipcodeImport.h"

#include <QTest>

using FT = ParadoxTable::FieldType;

// The rules of the download screens without a screen: the status bar's arithmetic, the log's colours, the
// voice prompt check and folder swap, the postal code table.
class TstDownloadLogic : public QObject
{
    Q_OBJECT

    static bool writePostcodes(const QString& file, const QList<QStringList>& rows)
    {
        // Five Alpha fields with fixed widths; each row must have five strings, and the first
        // failing step returns false.
        ParadoxWriter w;
        if (!w.create(file, {{u"Zipcode"_s, FT::Alpha, 7},
                             {u"Sido"_s, FT::Alpha, 4},
                             {u"Gugun"_s, FT::Alpha, 15},
                             {u"Dong"_s, FT::Alpha, 25},
                             {u"Bunji"_s, FT::Alpha, 20}}))
            return false;
        for (const QStringList& r : rows)
            if (!w.append({r[0], r[1], r[2], r[3], r[4]}))
                return false;
        w.close();
        return true;
    }
    static QStringList postcodes(TDm& dm)
    {
        QStringList out;
        // Rows are read one at a time by OFFSET in Num order, so the list follows the table's
        // numbering rather than its keys.
        const int n = dm.Database.scalar(u"SELECT COUNT(*) FROM Zipcode"_s).toInt();
        for (int i = 0; i < n; ++i)
            out << dm.Database
                       .scalar(u"SELECT Zipcode || '/' || Dong FROM Zipcode ORDER BY Num LIMIT 1 OFFSET ?"_s,
                               {i})
                       .toString();
        return out;
    }

private Q_SLOTS:
    void statusText_data()
    {
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<QString>("text");

        // Worked numbers: 1,024 KB in 4 s is 256 KB/s, and the other 1,024 KB at that speed take 4
        // s. Below, 1,000 KB in 3.5 s is 285.71 KB/s, leaving 9,000 KB for 31.5 s, shown as 31.
        // Then 10 KB in 10 s is 1 KB/s, leaving 51,190 KB for 51,190 s, which is 14:13:10. Hours,
        // minutes and seconds each take two places, padded with spaces.
        QTest::newRow("2,048 KB, half after 4 s")
            << 2048LL * 1024 << 1024LL * 1024 << 4.0 << u"Download Speed 256.00 KB/s; 남은 시간 :  0: 0: 4"_s;
        // With no bytes and no time the speed is 0, and no time left is shown.
        QTest::newRow("no time yet") << 2048LL * 1024 << 0LL << 0.0 << u"Download Speed 0.00 KB/s; "_s;
        QTest::newRow("remaining rounded down") << 10000LL * 1024 << 1000LL * 1024 << 3.5
                                                << u"Download Speed 285.71 KB/s; 남은 시간 :  0: 0:31"_s;
        QTest::newRow("hours and minutes") << 50LL * 1024 * 1024 << 10LL * 1024 << 10.0
                                           << u"Download Speed 1.00 KB/s; 남은 시간 : 14:13:10"_s;
        QTest::newRow("unknown size: no time left shown")
            << 0LL << 4096LL << 2.0 << u"Download Speed 2.00 KB/s; "_s;
        QTest::newRow("complete") << 2048LL << 2048LL << 0.5
                                  << u"Download Speed 4.00 KB/s; 남은 시간 :  0: 0: 0"_s;
    }
    void statusText()
    {
        QFETCH(qint64, maximum);
        QFETCH(qint64, bytes);
        QFETCH(double, elapsed);
        QFETCH(QString, text);
        QCOMPARE(TransferMeter::statusText(maximum, bytes, elapsed), text);
    }

    void logColours_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("red");
        // As the rows have it, a line is red when ">>" occurs after its first character, whatever
        // it starts with.
        QTest::newRow("sent") << u"->> GET /a HTTP/1.1"_s << true;
        QTest::newRow("received") << u"<<- HTTP/1.1 200 OK"_s << false;
        QTest::newRow(">> at the start") << u">> x"_s << false;
        QTest::newRow(">> later in a received line") << u"<<- a>>b"_s << true;
        QTest::newRow("status") << u"Connected to 127.0.0.1"_s << false;
    }
    void logColours()
    {
        QFETCH(QString, line);
        QFETCH(bool, red);
        QCOMPARE(TrafficLog::isRed(line), red);
    }

    void wavCheck_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("playable");

        const QByteArray good = promptWav();
        // The prompt must be big enough for the byte change and the cuts below to land inside it.
        QVERIFY(good.size() > 100);
        QByteArray mp3 = good;
        mp3[20] = 0x55; // the format tag of MPEG audio in a WAV
        QByteArray cut = good.left(good.size() / 2);
        QTest::newRow("our prompt") << good << true;
        QTest::newRow("an error page") << QByteArray("<html>404 Not Found</html>") << false;
        QTest::newRow("compressed audio") << mp3 << false;
        QTest::newRow("cut in the data chunk") << cut << false;
        // Twelve bytes are just the RIFF header and the WAVE tag, with no chunks after them.
        QTest::newRow("RIFF header only") << good.left(12) << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void wavCheck()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, playable);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"NO1.wav"_s);
        QVERIFY(writeBytes(file, data));
        // check gives an empty string for a playable file and a reason for any other.
        QCOMPARE(WavCheck::check(file).isEmpty(), playable);
    }

    // The old folder goes to the recycle bin, and comes back whole unless the new one is kept.
    void soundFolderSwap()
    {
        // HOME and XDG_DATA_HOME point into a temporary folder until this object goes out of
        // scope, so trashed() sees what the swap threw away.
        TestTrash trash;
        QTemporaryDir dir;
        const QString sound = dir.filePath(u"sound"_s);
        QVERIFY(writeBytes(sound + u"/OK.wav"_s, "old ok"));
        QVERIFY(writeBytes(sound + u"/extra.wav"_s, "old extra"));
        {
            // begin moves the old folder to the recycle bin and leaves an empty folder in its
            // place.
            SoundFolderSwap swap(sound);
            QString error;
            QVERIFY2(swap.begin(&error), qPrintable(error));
            QVERIFY(QDir(sound).isEmpty());
            QCOMPARE(trash.trashed(), QStringList{u"sound"_s});
            QVERIFY(writeBytes(sound + u"/NO1.wav"_s, "half of the new"));
        } // not kept
        QCOMPARE(QDir(sound).entryList(QDir::Files, QDir::Name), (QStringList{u"OK.wav"_s, u"extra.wav"_s}));
        QCOMPARE(readAll(sound + u"/OK.wav"_s), QByteArray("old ok"));
        QVERIFY(trash.trashed().isEmpty());
        // Undoing the swap also removes the recycle bin's info record, not just the files.
        QVERIFY(QDir(trash.home.filePath(u"share/Trash/info"_s)).entryList(QDir::Files).isEmpty());

        {
            SoundFolderSwap swap(sound);
            QString error;
            QVERIFY(swap.begin(&error));
            QVERIFY(writeBytes(sound + u"/OK.wav"_s, "new ok"));
            // With keep the new contents stay, and the old folder remains in the recycle bin.
            swap.keep();
        }
        QCOMPARE(QDir(sound).entryList(QDir::Files), QStringList{u"OK.wav"_s});
        QCOMPARE(trash.trashed(), QStringList{u"sound"_s});
    }

    void postcodeTableReplaced()
    {
        TestDataModule t;
        TDm& dm = *t.dm;
        // This old row must be gone after a successful replace.
        dm.Database.exec(u"INSERT INTO Zipcode (Zipcode, Dong) VALUES ('999-999', '옛동')"_s);
        const QString file = t.folder.file(u"Zipcode.DB"_s);
        QVERIFY(writePostcodes(file, {{u"135-080"_s, u"서울"_s, u"강남구"_s, u"역삼동"_s, u"1-1"_s},
                                      {u"612-020"_s, u"부산"_s, u"해운대구"_s, u"우동"_s, QString()}}));
        QCOMPARE(ZipcodeImport::checkFile(file), QString());
        const auto out = ZipcodeImport::replace(dm.Database, file);
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(out.rows, 2);
        // The second row's empty Bunji is accepted.
        QCOMPARE(postcodes(dm), (QStringList{u"135-080/역삼동"_s, u"612-020/우동"_s}));
        QCOMPARE(dm.Database.scalar(u"SELECT Gugun FROM Zipcode WHERE Zipcode = '612-020'"_s).toString(),
                 u"해운대구"_s);
    }

    // A file that is not a whole postal code table never takes the old rows' place.
    void brokenPostcodeFileKeepsTheOldRows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not a Paradox table") << u"text"_s;
        QTest::newRow("cut short") << u"cut"_s;
        QTest::newRow("a table without postal codes") << u"other"_s;
    }
    void brokenPostcodeFileKeepsTheOldRows()
    {
        QFETCH(QString, kind);
        TestDataModule t;
        TDm& dm = *t.dm;
        // The same old row must be the only one left after each failed replace.
        dm.Database.exec(u"INSERT INTO Zipcode (Zipcode, Dong) VALUES ('999-999', '옛동')"_s);
        const QString file = t.folder.file(u"Zipcode.DB"_s);
        if (kind == u"text"_s) {
            QVERIFY(writeBytes(file, "<html>Not Found</html>"));
        } else if (kind == u"cut"_s) {
            QList<QStringList> rows;
            // 3,000 rows make the file large enough that the two-thirds cut falls inside its rows.
            for (int i = 0; i < 3000; ++i)
                rows.append({u"%1"_s.arg(100000 + i), u"서울"_s, u"구"_s, u"동%1"_s.arg(i), QString()});
            QVERIFY(writePostcodes(file, rows));
            const QByteArray whole = readAll(file);
            QVERIFY(writeBytes(file, whole.left(whole.size() * 2 / 3)));
        } else {
            ParadoxWriter w;
            // A well-formed Paradox table, but its only field is Name.
            QVERIFY(w.create(file, {{u"Name"_s, FT::Alpha, 10}}));
            QVERIFY(w.append({u"x"_s}));
            w.close();
        }
        QVERIFY(!ZipcodeImport::checkFile(file).isEmpty());
        const auto out = ZipcodeImport::replace(dm.Database, file);
        QVERIFY(!out.ok);
        QVERIFY(!out.error.isEmpty());
        QCOMPARE(postcodes(dm), QStringList{u"999-999/옛동"_s});
    }

    void staleIndexFilesRemoved()
    {
        QTemporaryDir dir;
        // Letter case varies on purpose: every Post file goes, but of Zipcode only the index files
        // go, while its .DB and .mb stay.
        const QStringList stale{u"POST.DB"_s,    u"post.PX"_s,     u"post.xg0"_s,   u"Post.YG0"_s,
                                u"zipcode.px"_s, u"ZIPCODE.XG0"_s, u"zipcode.yg0"_s};
        const QStringList kept{u"Zipcode.DB"_s, u"Drivana.db"_s, u"zipcode.mb"_s};
        for (const QString& name : stale + kept)
            QVERIFY(writeBytes(dir.filePath(name), "x"));
        ZipcodeImport::removeStaleIndexes(dir.path());
        QStringList left = QDir(dir.path()).entryList(QDir::Files);
        QStringList expected = kept;
        // Both lists are sorted because entryList and the written order need not agree.
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
    }
};

QTEST_GUILESS_MAIN(TstDownloadLogic)
#include "tst_downloadlogic.moc"

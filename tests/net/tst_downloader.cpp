/*
 * Tests the Downloader against a LoopbackHttp server that serves a temporary folder holding one
 * file. The file tests cover a whole download, redirects, several failures, a caller's check,
 * cancellation and destruction mid-transfer; other tests cover the in-memory form with a size
 * limit, an empty address and how the traffic lines are formatted. run() blocks and returns a
 * Result, while start() returns at once and reports through finished and result(). Tests that
 * write a file use their own TestFolder and list it afterwards, so a temporary file left beside
 * the target makes the comparison fail.
 */
#include "Downloader.h"
#include "LoopbackHttp.h"
#include "TestFolder.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The downloader against our loopback server: what arrives, what it reports, and that nothing but a
// complete, accepted body ever takes the target's place.
class TstDownloader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root; // what the server serves
    // Created once in initTestCase and shared by every slot; the path's leading segments
    // (/redirect/N, /cut, /away, /hang, /slow/N) pick how it answers, as the failure rows' names
    // describe.
    std::unique_ptr<LoopbackHttp> m_server;
    // 307200 bytes, which fileArrivesWithItsReports expects to come with at least two progress
    // reports; every successful download is compared byte for byte with this.
    QByteArray m_file = patternBytes(300 * 1024);

    static QByteArray read(const QString& path)
    {
        // An unreadable or missing file gives an empty array, which never equals the non-empty
        // contents the tests expect.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Everything in the target's folder: a temporary file left behind shows here.
    static QStringList folder(const QString& path)
    {
        // Hidden is included so a temporary file whose name starts with a dot is listed too.
        return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The body must be written before the server starts, because the server serves m_root and
        // this file lies at files/data.bin under it.
        QVERIFY(writeBytes(m_root.filePath(u"files/data.bin"_s), m_file));
        m_server = std::make_unique<LoopbackHttp>(m_root.path());
        QVERIFY(m_server->isRunning());
    }

    void fileArrivesWithItsReports()
    {
        TestFolder folderGuard;
        const QString target = folderGuard.file(u"data.bin"_s);
        Downloader d;
        // The spies count every signal of the single run, so the counts below are totals for one
        // download.
        QSignalSpy begun(&d, &Downloader::begun);
        QSignalSpy progressed(&d, &Downloader::progressed);
        QSignalSpy ended(&d, &Downloader::ended);
        QSignalSpy status(&d, &Downloader::statusChanged);
        QStringList traffic;
        connect(&d, &Downloader::traffic, this, [&](const QString& line) { traffic << line; });

        // run() returns only when the download has ended, so the spies are complete by the next
        // line.
        const Downloader::Result r = d.run(m_server->url(u"/files/data.bin"_s), target);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(read(target), m_file);
        // Only the target is left: a temporary file used during the transfer must be gone once it
        // succeeds.
        QCOMPARE(folder(folderGuard.path()), QStringList{u"data.bin"_s});
        QCOMPARE(begun.size(), 1);
        // The first argument of begun is the announced total, here 307200, which also appears in
        // the Content-Length traffic line.
        QCOMPARE(begun.first().first().toLongLong(), m_file.size());
        QVERIFY(progressed.size() >= 2);
        // The last progress report must reach the full size; the count of at least two shows the
        // body arrives in more than one report.
        QCOMPARE(progressed.last().first().toLongLong(), m_file.size());
        QCOMPARE(ended.size(), 1);
        QVERIFY(!status.isEmpty());
        // Sent lines carry the "->> " prefix and received lines "<<- ", one per header line, as
        // trafficLines formats them.
        QVERIFY(traffic.contains(u"->> GET /files/data.bin HTTP/1.1"_s));
        QVERIFY(traffic.contains(u"<<- HTTP/1.1 200 OK"_s));
        QVERIFY(traffic.contains(u"<<- Content-Length: %1"_s.arg(m_file.size())));
    }

    void redirectsOfTheSameSchemeAreFollowed()
    {
        TestFolder folderGuard;
        const QString target = folderGuard.file(u"data.bin"_s);
        Downloader d;
        // Two redirects on the same scheme are followed here, while the row with five redirects in
        // the failure table is refused.
        const auto r = d.run(m_server->url(u"/redirect/2/files/data.bin"_s), target);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(read(target), m_file);
    }

    // Every failure leaves the file that was there as it was, and no temporary file beside it.
    void failuresKeepTheOldFile_data()
    {
        QTest::addColumn<QString>("path");
        // Matched with contains(), so an empty expected text passes any error; the non-empty check
        // in the test still applies to it.
        QTest::addColumn<QString>("error"); // a part of the error text

        QTest::newRow("missing file") << u"/files/none.bin"_s << u"404"_s;
        // A body cut short must fail even though the server sent a success status; no particular
        // error text is required.
        QTest::newRow("server closes mid-body") << u"/cut/files/data.bin"_s << QString();
        QTest::newRow("too many redirects") << u"/redirect/5/files/data.bin"_s << u"302 Found"_s;
        QTest::newRow("redirect to another scheme") << u"/away/files/data.bin"_s << u"302 Found"_s;
    }
    void failuresKeepTheOldFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        TestFolder folderGuard;
        const QString target = folderGuard.file(u"data.bin"_s);
        // An existing file that every failure must leave untouched.
        QVERIFY(writeBytes(target, "the good old file"));

        Downloader d;
        const auto r = d.run(m_server->url(path), target);
        QVERIFY(!r.ok);
        // A failure is reported apart from a cancellation: cancelled stays false.
        QVERIFY(!r.cancelled);
        QVERIFY2(r.error.contains(error), qPrintable(r.error));
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(read(target), QByteArray("the good old file"));
        QCOMPARE(folder(folderGuard.path()), QStringList{u"data.bin"_s});
    }

    void unreachableServerFails()
    {
        TestFolder folderGuard;
        // Port 1 of the loopback: nothing listens there.
        Downloader d;
        // The target is never created when no connection can be made.
        const auto r = d.run(u"http://127.0.0.1:1/x"_s, folderGuard.file(u"x"_s));
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(!QFile::exists(folderGuard.file(u"x"_s)));
    }

    void emptyAddressSendsNothing()
    {
        TestFolder folderGuard;
        Downloader d;
        QSignalSpy traffic(&d, &Downloader::traffic);
        QSignalSpy begun(&d, &Downloader::begun);
        // An empty address: nothing is sent, sentNothing is set, and the fixed Korean message is
        // the error.
        const auto r = d.run({}, folderGuard.file(u"x"_s));
        QVERIFY(!r.ok);
        QVERIFY(r.sentNothing);
        QCOMPARE(r.error, u"다운로드 서버가 설정되지 않았습니다."_s);
        // Neither traffic nor begun fires, so nothing is written to the traffic log for an
        // unconfigured server.
        QCOMPARE(traffic.size(), 0);
        QCOMPARE(begun.size(), 0);
        QVERIFY(folder(folderGuard.path()).isEmpty());
    }

    void refusedByTheCheck()
    {
        TestFolder folderGuard;
        const QString target = folderGuard.file(u"data.bin"_s);
        QVERIFY(writeBytes(target, "old"));
        Downloader d;
        QByteArray seen;
        // The check gets the path of the temporary file holding the complete body; a non-empty
        // string it returns refuses the download and becomes the error text.
        d.setCheck([&](const QString& temp) {
            seen = read(temp); // the whole body is there when the check runs
            return u"서명이 올바르지 않습니다."_s;
        });
        const auto r = d.run(m_server->url(u"/files/data.bin"_s), target);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, u"서명이 올바르지 않습니다."_s);
        QCOMPARE(seen, m_file);
        // A refused body never replaces the target, and its temporary file is removed.
        QCOMPARE(read(target), QByteArray("old"));
        QCOMPARE(folder(folderGuard.path()), QStringList{u"data.bin"_s});
    }

    void intoMemoryWithALimit()
    {
        Downloader d;
        // Without a target path, run() keeps the body in memory in Result::body.
        auto r = d.run(m_server->url(u"/files/data.bin"_s));
        QVERIFY(r.ok);
        QCOMPARE(r.body, m_file);

        // 1000 bytes is far below the 307200-byte body, so the next run is refused with an empty
        // body.
        d.setMaxSize(1000);
        r = d.run(m_server->url(u"/files/data.bin"_s));
        QVERIFY(!r.ok);
        QCOMPARE(r.error, u"파일이 너무 큽니다."_s);
        QVERIFY(r.body.isEmpty());
    }

    void cancelDuringASilentTransfer()
    {
        TestFolder folderGuard;
        const QString target = folderGuard.file(u"data.bin"_s);
        Downloader d;
        QSignalSpy finished(&d, &Downloader::finished);
        // Cancelling on begun asks to stop as soon as the size is known, while the /hang transfer
        // sends no body bytes.
        connect(&d, &Downloader::begun, &d, &Downloader::cancel);
        d.start(m_server->url(u"/hang/files/data.bin"_s), target);
        QVERIFY(d.isRunning());
        // finished must still arrive within 10 seconds although no data comes to wake the
        // transfer.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QVERIFY(d.result().cancelled);
        QCOMPARE(d.result().error, u"취소되었습니다."_s);
        // A cancelled download leaves neither the target nor a temporary file.
        QVERIFY(folder(folderGuard.path()).isEmpty());
    }

    void destroyedWhileRunning()
    {
        TestFolder folderGuard;
        {
            Downloader d;
            // A slow transfer still running after 50 ms when the Downloader goes out of scope; its
            // destructor must stop it and leave the folder empty.
            d.start(m_server->url(u"/slow/200/files/data.bin"_s), folderGuard.file(u"data.bin"_s));
            QTest::qWait(50);
        }
        QVERIFY(folder(folderGuard.path()).isEmpty());
    }

    void trafficLines_data()
    {
        // Each row gives a raw block, whether it was sent, and the lines trafficLines must return.
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QStringList>("lines");

        // A break is CR LF or a bare CR; the blank line ending the headers gives an empty line
        // with its prefix, and the final terminator adds no line.
        QTest::newRow("request") << QByteArray("GET /a HTTP/1.1\r\nHost: h\r\n\r\n") << true
                                 << QStringList{u"->> GET /a HTTP/1.1"_s, u"->> Host: h"_s, u"->> "_s};
        QTest::newRow("one header") << QByteArray("HTTP/1.1 200 OK\r\n") << false
                                    << QStringList{u"<<- HTTP/1.1 200 OK"_s};
        QTest::newRow("bare carriage returns")
            << QByteArray("a\rb\r") << false << QStringList{u"<<- a"_s, u"<<- b"_s};
        // A lone LF does not split a line and stays inside the text.
        QTest::newRow("a line feed alone is no break")
            << QByteArray("a\nb") << true << QStringList{u"->> a\nb"_s};
    }
    void trafficLines()
    {
        QFETCH(QByteArray, block);
        QFETCH(bool, sent);
        QFETCH(QStringList, lines);
        QCOMPARE(Downloader::trafficLines(block, sent), lines);
    }
};

// GUI-less main: only the event loop the downloads and spies need.
QTEST_GUILESS_MAIN(TstDownloader)
#include "tst_downloader.moc"

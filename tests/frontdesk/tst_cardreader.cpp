#include "CardReader.h"
#include "CheckIn.h"
#include "CheckInFixture.h"
#include "Dialogs.h"
#include "FedLine.h"
#include "Helpers.h"
#include "IniFile.h"
#include "ProgramFolder.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// Card reads on a real serial line (a pseudo-terminal pair made by socat: the reader opens one end, the
// test writes card data into the other) and from a keyboard-type reader, through to the committed visit.
class TestCardReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_ptys;
    QProcess m_socat;
    std::unique_ptr<CheckInFixture> f;
    QStringList m_checkedIn; // member numbers as the desk's check-in saw them
    QStringList m_newMembers;
    int m_fronts = 0;

    QString readerEnd() const { return m_ptys.filePath(u"reader"_s); }
    QString cardEnd() const { return m_ptys.filePath(u"card"_s); }

    CardReader::Actions actions()
    {
        return {[this] { ++m_fronts; },
                [this] {
                    m_checkedIn << Dm->DbGomast->field(u"Gono"_s).asString();
                    CheckIn::run(*Dm, {});
                },
                [this](const QString& number) { m_newMembers << number; },
                {}};
    }

    // The reader's settings, with COM3 naming the reader's end of the pair.
    void readerSetup(const QString& model, const QString& port, int start, int length)
    {
        f->setup({{u"Reader"_s, model},
                  {u"Port"_s, port},
                  {u"ReadStart"_s, start},
                  {u"ReadEnd"_s, length},
                  {u"PrinterUse"_s, true}});
        TIniFile(ProgramFolder::file(u"Install.ini"_s)).writeString(u"Ports"_s, u"COM3"_s, readerEnd());
        f->reload();
    }

    void swipe(const QList<QByteArray>& pieces)
    {
        QFile card(cardEnd());
        QVERIFY(card.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        for (const QByteArray& piece : pieces) {
            QCOMPARE(card.write(piece), piece.size());
            // Each piece arrives on its own, as a slow reader sends them.
            QTest::qWait(0);
            QCoreApplication::processEvents();
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_ptys.isValid());
        m_socat.start(u"socat"_s,
                      {u"pty,raw,echo=0,link="_s + readerEnd(), u"pty,raw,echo=0,link="_s + cardEnd()});
        QVERIFY(m_socat.waitForStarted());
        QTRY_VERIFY(QFile::exists(readerEnd()) && QFile::exists(cardEnd()));
    }
    void cleanupTestCase()
    {
        m_socat.terminate();
        m_socat.waitForFinished();
    }
    void init()
    {
        f = std::make_unique<CheckInFixture>();
        QVERIFY(f->dm);
        Dm = f->dm;
        for (const char* gono : {"000123", "000456"})
            f->member(QLatin1String(gono), u"회원"_s + QLatin1String(gono), u"쿠폰회원"_s,
                      {{u"Jancount"_s, 10}});
        m_checkedIn.clear();
        m_newMembers.clear();
        m_fronts = 0;
        Dialogs::clearShown();
    }
    void cleanup() { f.reset(); }

    void serialRead_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QStringList>("checkedIn");

        QTest::newRow("pieces joined") << u"MST1222"_s << 1 << 6 << QList<QByteArray>{"00", "01", "23", "\r"}
                                       << QStringList{u"000123"_s};
        // KT2220's 7 bits with even parity cannot be set on a pseudo-terminal (it keeps 8 bits, no parity);
        // its settings are checked in lineSettings.
        QTest::newRow("characters 2 to 7 of eight")
            << u"MST1222"_s << 2 << 6 << QList<QByteArray>{";000123?\r"} << QStringList{u"000123"_s};
        // The carriage return ends the data; it is never part of the number.
        QTest::newRow("data shorter than the length")
            << u"JST1320"_s << 1 << 10 << QList<QByteArray>{"000456\r"} << QStringList{u"000456"_s};
        QTest::newRow("two cards in one batch, in order")
            << u"WMR-100"_s << 1 << 6 << QList<QByteArray>{"000456\r000", "123\r"}
            << QStringList{u"000456"_s, u"000123"_s};
    }
    void serialRead()
    {
        QFETCH(QString, model);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QStringList, checkedIn);
        readerSetup(model, u"COM3"_s, start, length);
        // The member table stands on another member, in name order, as a desk may.
        f->dm->DbGomast->setIndexName(u"IName"_s);
        f->dm->DbGomast->last();

        CardReader reader(*f->dm);
        reader.activate(actions());
        QVERIFY(reader.isOpen());
        swipe(pieces);
        QTRY_COMPARE(m_checkedIn, checkedIn);
        QCOMPARE(m_fronts, checkedIn.size());
        // The read left the member order by number, and the check-in committed each visit.
        QCOMPARE(f->dm->DbGomast->indexName(), u"IGono"_s);
        for (const QString& gono : checkedIn)
            QCOMPARE(f->visits(gono), int(checkedIn.count(gono)));
        QVERIFY(Dialogs::shownTexts().isEmpty());
        reader.close();
        QVERIFY(!reader.isOpen());
    }

    // An unknown number is offered for registration; bad data is never offered and finds no member.
    void unknownAndBadCards_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("answer"); // -1: no question expected, 0 No, 1 Yes
        QTest::addColumn<QStringList>("newMembers");

        QTest::newRow("unknown, No") << 6 << QByteArray("000999\r") << 0 << QStringList();
        QTest::newRow("unknown, Yes") << 6 << QByteArray("000999\r") << 1 << QStringList{u"000999"_s};
        QTest::newRow("letters") << 6 << QByteArray("AB1234\r") << -1 << QStringList();
        QTest::newRow("only the carriage return") << 6 << QByteArray("\r") << -1 << QStringList();
        QTest::newRow("more than a member number holds")
            << 25 << QByteArray("1234567890123456789012345\r") << -1 << QStringList();
    }
    void unknownAndBadCards()
    {
        QFETCH(int, length);
        QFETCH(QByteArray, data);
        QFETCH(int, answer);
        QFETCH(QStringList, newMembers);
        readerSetup(u"MST1222"_s, u"COM3"_s, 1, length);
        const int members = f->scalar(u"SELECT COUNT(*) FROM GoMast"_s).toInt();
        if (answer >= 0)
            Dialogs::queueConfirm(answer == 1);

        CardReader reader(*f->dm);
        reader.activate(actions());
        swipe({data});
        QTRY_VERIFY(!Dialogs::shownTexts().isEmpty());
        const QString shown = Dialogs::shownTexts().constFirst();
        if (answer >= 0) {
            QCOMPARE(shown, u"등록되어 있지  않은 번호입니다.\r\r신규로 등록할 까요?.."_s);
            QCOMPARE(Dialogs::pendingAnswers(), 0);
        } else {
            QVERIFY2(shown.startsWith(u"카드를 읽지 못했습니다."_s), qPrintable(shown));
        }
        QCOMPARE(Dialogs::shownTexts().size(), 1);
        QCOMPARE(m_newMembers, newMembers);
        QVERIFY(m_checkedIn.isEmpty());
        QCOMPARE(f->scalar(u"SELECT COUNT(*) FROM GoMast"_s).toInt(), members);
    }

    void ports()
    {
        // A serial model on "NONE" opens nothing and says nothing; so does a keyboard reader.
        readerSetup(u"MST1222"_s, u"NONE"_s, 1, 6);
        CardReader none(*f->dm);
        none.activate(actions());
        QVERIFY(!none.isOpen());
        readerSetup(u"KBTYPE"_s, u"COM3"_s, 1, 6);
        none.activate(actions());
        QVERIFY(!none.isOpen());
        QVERIFY(Dialogs::shownTexts().isEmpty());

        // A device that is not there is reported once, with the device and the reason; the desk goes on.
        readerSetup(u"MST1222"_s, u"COM8"_s, 1, 6);
        TIniFile(ProgramFolder::file(u"Install.ini"_s))
            .writeString(u"Ports"_s, u"COM8"_s, u"/dev/nonexistent-reader"_s);
        CardReader missing(*f->dm);
        missing.activate(actions());
        missing.activate(actions());
        QVERIFY(!missing.isOpen());
        QCOMPARE(Dialogs::shownTexts().size(), 1);
        QVERIFY(Dialogs::shownTexts().constFirst().startsWith(
            u"카드 리더기 포트를 열 수 없습니다.\r\rCOM8 (/dev/nonexistent-reader) : "_s));
        QVERIFY(Dialogs::shownTexts().constFirst().size() > 60); // the system's reason follows
    }

    void devices_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("device");
        QTest::newRow("COM1 by default") << u"COM1"_s << u"/dev/ttyS0"_s;
        QTest::newRow("COM8 by default") << u"COM8"_s << u"/dev/ttyS7"_s;
        QTest::newRow("mapped in Install.ini") << u"COM2"_s << u"/dev/ttyUSB0"_s;
        QTest::newRow("COM9 is no port") << u"COM9"_s << QString();
        QTest::newRow("NONE") << u"NONE"_s << QString();
    }
    void devices()
    {
        QFETCH(QString, port);
        QFETCH(QString, device);
        TIniFile(ProgramFolder::file(u"Install.ini"_s)).writeString(u"Ports"_s, u"COM2"_s, u"/dev/ttyUSB0"_s);
        QCOMPARE(CardReader::deviceOf(port), device);
    }

    void lineSettings_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("settings"); // data bits, parity, stop bits; empty: no port
        QTest::newRow("KT2220") << u"KT2220"_s << u"7E2"_s;
        QTest::newRow("MST1222") << u"MST1222"_s << u"8N1"_s;
        QTest::newRow("JST1320") << u"JST1320"_s << u"8N2"_s;
        QTest::newRow("WMR-100") << u"WMR-100"_s << u"8N1"_s;
        QTest::newRow("KBTYPE") << u"KBTYPE"_s << QString();
        QTest::newRow("NONE") << u"NONE"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void lineSettings()
    {
        QFETCH(QString, model);
        QFETCH(QString, settings);
        const auto s = CardReader::lineSettings(model);
        QCOMPARE(s.has_value(), !settings.isEmpty());
        if (s) {
            QCOMPARE(s->baudRate, 9600);
            const QString text = QString::number(s->dataBits) +
                                 (s->parity == CardReaderLine::Parity::Even ? u"E"_s : u"N"_s) +
                                 QString::number(s->stopBits);
            QCOMPARE(text, settings);
        }
    }

    // A keyboard-type reader types digits and Enter into the grids.
    void keyboardReader()
    {
        readerSetup(u"KBTYPE"_s, u"NONE"_s, 1, 6);
        QVERIFY(f->go(u"000456"_s));
        CardReader reader(*f->dm);
        reader.activate(actions());
        // Digits pass on to the grid; the Enter that ends them is taken and reads the card.
        for (const char c : QByteArray("000123"))
            QVERIFY(!reader.gridKey(Qt::Key_0 + (c - '0'), QString(QChar::fromLatin1(c))));
        QVERIFY(reader.gridKey(Qt::Key_Return, u"\r"_s));
        QCOMPARE(m_checkedIn, QStringList{u"000123"_s});
        QCOMPARE(m_fronts, 0);
        // Enter alone is the desk's: it checks in the current member.
        QVERIFY(!reader.gridKey(Qt::Key_Enter, u"\r"_s));
        // Digits typed before the desk was activated again are dropped.
        QVERIFY(!reader.gridKey(Qt::Key_4, u"4"_s));
        reader.activate(actions());
        QVERIFY(!reader.gridKey(Qt::Key_Return, u"\r"_s));
        QCOMPARE(m_checkedIn.size(), 1);

        // Another reader leaves every key to the desk.
        readerSetup(u"MST1222"_s, u"NONE"_s, 1, 6);
        QVERIFY(!reader.gridKey(Qt::Key_1, u"1"_s));
        QVERIFY(!reader.gridKey(Qt::Key_Return, u"\r"_s));
        QCOMPARE(m_checkedIn.size(), 1);
    }

    // While a screen sits over the desk, reads wait; the desk's next activation takes them in order, once the
    // event at hand is done. Closing the desk drops what still waits.
    void readsWaitWhileTheDeskIsHeld()
    {
        readerSetup(u"MST1222"_s, u"COM3"_s, 1, 6);
        auto* line = new FedLine;
        CardReader reader(*f->dm, std::unique_ptr<CardReaderLine>(line));
        bool held = true;
        CardReader::Actions a = actions();
        a.held = [&held] { return held; };
        reader.activate(a);
        line->swipe("000456\r000");
        line->swipe("123\r");
        held = false;
        QCoreApplication::processEvents();
        QVERIFY(m_checkedIn.isEmpty());
        reader.activate(a);
        QVERIFY(m_checkedIn.isEmpty());
        QTRY_COMPARE(m_checkedIn, (QStringList{u"000456"_s, u"000123"_s}));
        QCOMPARE(m_fronts, 2);

        held = true;
        line->swipe("000456\r");
        reader.close();
        held = false;
        reader.activate(a);
        QCoreApplication::processEvents();
        QCOMPARE(m_checkedIn.size(), 2);
    }

    // Whatever the line sends: no crash, no member made unasked, the buffers bounded, and a good card
    // after the noise still read.
    void noiseOnTheLine_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<int>("messages"); // -1: any number
        QByteArray random(256 * 1024, '\0');
        QRandomGenerator(5).fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
        QTest::newRow("random bytes") << QList<QByteArray>{random, "\r000123\r"} << -1;
        QTest::newRow("NULs") << QList<QByteArray>{QByteArray(64 * 1024, '\0'), "\r000123\r"} << 0;
        QTest::newRow("lines of 100 kB")
            << QList<QByteArray>(20, QByteArray(100 * 1024, '7')) + QList<QByteArray>{"\r000123\r"} << 0;
        QTest::newRow("a flood of carriage returns")
            << QList<QByteArray>{QByteArray(100000, '\r'), QByteArray(100000, '\r'), "000123\r"} << 1;
    }
    void noiseOnTheLine()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(int, messages);
        readerSetup(u"MST1222"_s, u"COM3"_s, 1, 6);
        const int members = f->scalar(u"SELECT COUNT(*) FROM GoMast"_s).toInt();
        auto* line = new FedLine;
        CardReader reader(*f->dm, std::unique_ptr<CardReaderLine>(line));
        bool held = false;
        CardReader::Actions a = actions();
        a.held = [&held] { return held; };
        reader.activate(a);
        for (const QByteArray& piece : pieces) {
            line->swipe(piece);
            QVERIFY(reader.buffered() <= CardReader::MaxCardData);
        }
        if (messages >= 0)
            QCOMPARE(Dialogs::shownTexts().size(), messages);
        QCOMPARE(m_checkedIn.value(m_checkedIn.size() - 1), u"000123"_s);
        QVERIFY(m_newMembers.isEmpty());
        QCOMPARE(f->scalar(u"SELECT COUNT(*) FROM GoMast"_s).toInt(), members);

        // While the desk is held the noise waits, no more of it than the limit.
        held = true;
        for (const QByteArray& piece : pieces) {
            line->swipe(piece);
            QVERIFY(reader.buffered() <= CardReader::MaxCardData + CardReader::MaxPending);
        }
        QVERIFY(m_newMembers.isEmpty());
    }

    void notAWholeNumber()
    {
        readerSetup(u"KBTYPE"_s, u"NONE"_s, 1, 6);
        f->setup({{u"ReadStart"_s, 1.5}});
        f->reload();
        CardReader reader(*f->dm);
        reader.activate(actions());
        reader.gridKey(Qt::Key_1, u"1"_s);
        QVERIFY(reader.gridKey(Qt::Key_Return, u"\r"_s));
        QCOMPARE(Dialogs::shownTexts(), QStringList{ConversionErrorText(u"1.5"_s)});
        QVERIFY(m_checkedIn.isEmpty());
        QVERIFY(Dialogs::pendingAnswers() == 0);
    }
};

QTEST_GUILESS_MAIN(TestCardReader)
#include "tst_cardreader.moc"

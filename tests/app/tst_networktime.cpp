#include "AppState.h"
#include "Dm.h"
#include "IniFile.h"
#include "NetworkTime.h"
#include "TFrmLogIn.h"
#include "TestDataModule.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTest>
#include <QThread>
#include <QUdpSocket>
#include <QtEndian>

#include <atomic>
#include <future>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What the loopback time server sends back to the one request it waits for.
enum class Reply { Answer, WrongOrigin, KissOfDeath, Silent };

const QDateTime kServerTime(QDate(2031, 7, 9), QTime(4, 5, 6), Qt::UTC);

quint64 ntpOf(const QDateTime& t)
{
    const qint64 ms = t.toMSecsSinceEpoch();
    return (quint64(quint32(ms / 1000 + 2208988800LL)) << 32) | ((quint64(ms % 1000) << 32) / 1000);
}

// An SNTP responder on 127.0.0.1 in a thread of its own, so the client's blocking wait can be answered.
class Responder
{
public:
    explicit Responder(Reply reply)
    {
        std::promise<quint16> bound;
        std::future<quint16> port = bound.get_future();
        m_thread.reset(QThread::create([this, reply, promise = std::move(bound)]() mutable {
            QUdpSocket socket;
            promise.set_value(socket.bind(QHostAddress::LocalHost, 0) ? socket.localPort() : 0);
            if (!socket.waitForReadyRead(3000))
                return;
            const QNetworkDatagram request = socket.receiveDatagram();
            ++m_requests;
            if (reply == Reply::Silent || request.data().size() < 48)
                return;
            QByteArray answer(48, '\0');
            answer[0] = char(0x24); // version 4, server
            answer[1] = char(reply == Reply::KissOfDeath ? 0 : 2);
            QByteArray origin = request.data().mid(40, 8);
            if (reply == Reply::WrongOrigin)
                origin[7] = char(origin[7] ^ 0x55);
            answer.replace(24, 8, origin);
            qToBigEndian(ntpOf(kServerTime), answer.data() + 32);
            qToBigEndian(ntpOf(kServerTime), answer.data() + 40);
            socket.writeDatagram(answer, request.senderAddress(), quint16(request.senderPort()));
        }));
        m_thread->start();
        m_port = port.get();
    }
    ~Responder() { m_thread->wait(); }

    QString server() const { return u"127.0.0.1:"_s + QString::number(m_port); }
    int requests() const { return m_requests; }
    void finish() { m_thread->wait(); }

private:
    std::unique_ptr<QThread> m_thread;
    quint16 m_port = 0;
    std::atomic<int> m_requests{0};
};

// The clock is never set for real here: the setter records what it was given.
struct ClockSpy
{
    QList<QDateTime> set;
    int networkChecks = 0;
    bool network = true;

    ClockSpy()
    {
        NetworkTime::setClockSetter([this](const QDateTime& t) {
            set << t;
            return true;
        });
        NetworkTime::setNetworkCheck([this] {
            ++networkChecks;
            return network;
        });
    }
    ~ClockSpy()
    {
        NetworkTime::setClockSetter({});
        NetworkTime::setNetworkCheck({});
    }
};

void setTimeServer(const TestFolder& folder, const QString& server)
{
    TIniFile(folder.file(u"Install.ini"_s)).writeString(u"Time"_s, u"Server"_s, server);
}

} // namespace

class TestNetworkTime : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void replies_data()
    {
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("answer") << int(Reply::Answer) << true;
        QTest::newRow("not our request") << int(Reply::WrongOrigin) << false;
        QTest::newRow("kiss of death") << int(Reply::KissOfDeath) << false;
        QTest::newRow("no answer") << int(Reply::Silent) << false;
    }
    void replies()
    {
        QFETCH(int, reply);
        QFETCH(bool, accepted);
        TestFolder folder;
        ClockSpy spy;
        Responder responder{Reply(reply)};
        setTimeServer(folder, responder.server());
        QCOMPARE(NetworkTime::synchronize(), accepted);
        responder.finish();
        QCOMPARE(responder.requests(), 1);
        QCOMPARE(spy.set.size(), accepted ? 1 : 0);
        if (accepted) {
            // The server's time, corrected by half a loopback round trip.
            QVERIFY2(qAbs(spy.set.first().msecsTo(kServerTime)) < 1000,
                     qPrintable(spy.set.first().toString(Qt::ISODateWithMs)));
            QCOMPARE(spy.set.first().timeSpec(), Qt::UTC);
        }
    }

    // Off unless a server is set and a network is there: nothing is sent at all.
    void nothingSentWhenOff_data()
    {
        QTest::addColumn<bool>("serverSet");
        QTest::addColumn<bool>("network");
        QTest::newRow("no server") << false << true;
        QTest::newRow("no network") << true << false;
    }
    void nothingSentWhenOff()
    {
        QFETCH(bool, serverSet);
        QFETCH(bool, network);
        TestFolder folder;
        ClockSpy spy;
        spy.network = network;
        Responder responder(Reply::Answer);
        if (serverSet)
            setTimeServer(folder, responder.server());
        QVERIFY(!NetworkTime::synchronize());
        QCOMPARE(spy.networkChecks, serverSet ? 1 : 0);
        QVERIFY(spy.set.isEmpty());
        // Wake the responder so it ends; the only request it ever sees is this one.
        QUdpSocket().writeDatagram(QByteArray(1, 'x'), QHostAddress::LocalHost,
                                   responder.server().section(u':', 1).toUShort());
        responder.finish();
        QCOMPARE(responder.requests(), 1);
    }

    // The login window runs the step on creation; a failure there is silent and the login goes on.
    void loginWindowSetsTheClock()
    {
        TestDataModule data; // the login window works on its data module
        const TestFolder& folder = data.folder;
        ClockSpy spy;
        Responder responder(Reply::Answer);
        setTimeServer(folder, responder.server());
        LoggedIn = true;
        {
            TFrmLogIn frm;
            QVERIFY(!LoggedIn);
        }
        responder.finish();
        QCOMPARE(spy.set.size(), 1);
        QCOMPARE(spy.networkChecks, 1);

        setTimeServer(folder, u"127.0.0.1:1"_s); // nobody answers there
        TFrmLogIn again;
        QCOMPARE(spy.networkChecks, 2); // the step ran and failed without a word
        QCOMPARE(spy.set.size(), 1);
    }

    void malformedServerSettingIsIgnored()
    {
        for (const QString& s : {u"127.0.0.1:0"_s, u"127.0.0.1:99999"_s, u":123"_s, u"127.0.0.1:x"_s})
            QVERIFY2(!NetworkTime::query(s, 50), qPrintable(s));
    }
};

QTEST_MAIN(TestNetworkTime)
#include "tst_networktime.moc"

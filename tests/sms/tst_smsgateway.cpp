#include "Dialogs.h"
#include "IniFile.h"
#include "SmsGateway.h"
#include "SmsServices.h"
#include "SmsSettings.h"
#include "SuremResult.h"
#include "TestFolder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The loopback HTTPS server of ours that speaks the gateway's API, with a certificate made for the test.
class LoopbackGateway
{
public:
    explicit LoopbackGateway(const QString& folder) : m_folder(folder)
    {
        QProcess openssl;
        openssl.start(u"openssl"_s,
                      {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"1"_s,
                       u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s, u"subjectAltName=IP:127.0.0.1"_s,
                       u"-keyout"_s, file(u"key.pem"_s), u"-out"_s, cert()});
        // If openssl fails or takes over a minute, no server is started and m_port stays 0, so
        // isRunning reports false and the test stops at its QVERIFY.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return;
        m_server.setProgram(u"python3"_s);
        m_server.setArguments({QStringLiteral(DRIVANA_SOURCE_DIR "/tests/sms/loopback_gateway.py"), cert(),
                               file(u"key.pem"_s), Key, log()});
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start();
        // The server's first output line is read as its port; no line within ten seconds leaves
        // m_port at 0.
        if (m_server.waitForStarted() && m_server.waitForReadyRead(10000))
            m_port = m_server.readLine().trimmed().toInt();
    }
    ~LoopbackGateway()
    {
        // The server's input is closed first, then it gets up to five seconds to exit before being
        // killed.
        m_server.closeWriteChannel();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
    }
    static inline const QString Key = u"k3y-of-the-test"_s;
    bool isRunning() const { return m_port > 0; }
    QString url() const { return u"https://127.0.0.1:%1"_s.arg(m_port); }
    QString cert() const { return file(u"cert.pem"_s); }
    QString log() const { return file(u"requests.log"_s); }
    QString file(const QString& name) const { return m_folder + u'/' + name; }
    // Each non-empty log line becomes one JSON object, in request order; with no log file the list
    // is empty, which certificateVerified relies on.
    QList<QJsonObject> requests() const
    {
        QList<QJsonObject> out;
        QFile f(log());
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.isEmpty())
                    out << QJsonDocument::fromJson(line).object();
        return out;
    }

private:
    QString m_folder;
    QProcess m_server;
    int m_port = 0;
};

// Install.ini choosing the gateway, readable by its owner only unless told otherwise.
void configure(const TestFolder& folder, const QString& url, const QString& key, bool withCa,
               bool ownerOnly = true, const QString& cert = {})
{
    const QString path = folder.file(u"Install.ini"_s);
    TIniFile ini(path);
    ini.writeString(u"Sms"_s, u"Provider"_s, u"gateway"_s);
    ini.writeString(u"Sms"_s, u"GatewayUrl"_s, url);
    ini.writeString(u"Sms"_s, u"GatewayUser"_s, u"range1"_s);
    ini.writeString(u"Sms"_s, u"GatewayKey"_s, key);
    ini.writeString(u"Sms"_s, u"GatewaySender"_s, u"02-123-4567"_s);
    ini.writeString(u"Sms"_s, u"GatewayTestMode"_s, u"1"_s);
    if (withCa)
        ini.writeString(u"Download"_s, u"CaFile"_s, cert);
    // ownerOnly false adds read rights for group and others, which makes the key count as exposed
    // in exposedKeyRefused.
    QFile::setPermissions(path, ownerOnly ? QFile::ReadOwner | QFile::WriteOwner
                                          : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                QFile::ReadOther);
}

SmsService::Message message(const QString& to, const QString& text, const QString& date = u"00000000"_s)
{
    SmsService::Message m;
    const QStringList parts = to.split(u'-');
    // "010-1234-5678" gives {"010", "1234", "5678"}; QStringList::value fills any missing part
    // with an empty string.
    m.to = {parts.value(0), parts.value(1), parts.value(2)};
    m.callback = {u"02"_s, u"123"_s, u"4567"_s};
    m.name = u"홍길동"_s;
    m.text = text;
    // With the default date "00000000" the message goes without rdate; a date such as "20261218"
    // is sent as rdate, with rtime "0830" taken from the first four digits of the time.
    m.date = date;
    m.time = u"083000"_s;
    return m;
}

} // namespace

// The HTTPS gateway: its answers read as the library's result codes, and the real transfer against a
// loopback server of ours with a verified certificate.
class TestSmsGateway : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sendAnswers_data()
    {
        QTest::addColumn<bool>("reached");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        QTest::newRow("sent") << true << 200
                              << QByteArray(R"({"result_code":"1","success_cnt":1,"error_cnt":0})") << 1;
        QTest::newRow("number refused")
            << true << 200 << QByteArray(R"({"result_code":1,"success_cnt":0,"error_cnt":1})") << 11;
        QTest::newRow("no balance") << true << 200
                                    << QByteArray(
                                           R"({"result_code":"-302","message":"잔여 포인트가 부족합니다."})")
                                    << 67;
        QTest::newRow("bad key") << true << 200
                                 << QByteArray(R"({"result_code":"-101","message":"인증오류"})") << 88;
        // reached false means no connection at all, giving 21; 22 is an HTTP error and 23 a body
        // that is not JSON or has no result code.
        QTest::newRow("no server") << false << 0 << QByteArray() << 21;
        QTest::newRow("http error") << true << 500 << QByteArray("oops") << 22;
        QTest::newRow("not json") << true << 200 << QByteArray("<html>") << 23;
        QTest::newRow("no result code") << true << 200 << QByteArray(R"({"message":"x"})") << 23;
    }
    void sendAnswers()
    {
        QFETCH(bool, reached);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        int sent = -1;
        QCOMPARE(SmsGateway::sendCode({reached, status, body}, sent), code);
        // sent must be set on every path: 1 only for a successful send, 0 for each other code.
        QCOMPARE(sent, code == 1 ? 1 : 0);
    }

    // Login asks the balance, messages go as form fields (a long one as LMS, a reserved one with its date
    // and time), a refused number and a wrong key come back as the library's codes.
    void overHttps()
    {
        TestFolder folder;
        LoopbackGateway server(folder.path());
        QVERIFY(server.isRunning());
        configure(folder, server.url(), LoopbackGateway::Key, true, true, server.cert());
        std::unique_ptr<SmsService> service = SmsServices::create();
        QVERIFY(service->available());
        QCOMPARE(service->maxBytes(), 2000);

        SmsService::Login login;
        QCOMPARE(service->userLogin(u"range1"_s, u"x"_s, login), 1);
        QCOMPARE(login.balance, 500);
        QCOMPARE(login.price, 1);
        QCOMPARE(login.callback, (SmsService::Parts{u"02"_s, u"123"_s, u"4567"_s}));

        int balance = 0;
        // The balance after a send, 499, is the login balance 500 less the price 1.
        QCOMPARE(service->send(1, message(u"010-1234-5678"_s, u"안녕 & 반가워요"_s), balance), 1);
        QCOMPARE(balance, 499);
        const QString longText(50, u'가');
        // 50 Hangul characters exceed 80 bytes, so this one goes out as LMS.
        QCOMPARE(service->unitSend(message(u"010-1234-5678"_s, longText, u"20261218"_s)), 1);
        QCOMPARE(service->send(1, message(u"010-0000-1111"_s, u"x"_s), balance), 11);
        QCOMPARE(service->send(1, message(u"010-1234-5678"_s, u"잔액없음"_s), balance), 67);

        const QList<QJsonObject> r = server.requests();
        // One balance request from login and four sends make five; r[3] and r[4] are the refused
        // number and the one answered with no balance.
        QCOMPARE(r.size(), 5);
        QCOMPARE(r[0][u"path"_s].toString(), u"/remain/"_s);
        QCOMPARE(r[1][u"path"_s].toString(), u"/send/"_s);
        QVERIFY(r[1][u"key_ok"_s].toBool());
        QCOMPARE(r[1][u"user_id"_s].toString(), u"range1"_s);
        // Sender and receiver go as digits only, the three parts joined without separators.
        QCOMPARE(r[1][u"sender"_s].toString(), u"021234567"_s);
        QCOMPARE(r[1][u"receiver"_s].toString(), u"01012345678"_s);
        QCOMPARE(r[1][u"msg"_s].toString(), u"안녕 & 반가워요"_s);
        QCOMPARE(r[1][u"msg_type"_s].toString(), u"SMS"_s);
        QCOMPARE(r[1][u"testmode_yn"_s].toString(), u"Y"_s);
        QVERIFY(!r[1].contains(u"rdate"_s));
        QCOMPARE(r[2][u"msg_type"_s].toString(), u"LMS"_s);
        QCOMPARE(r[2][u"msg"_s].toString(), longText);
        QCOMPARE(r[2][u"rdate"_s].toString(), u"20261218"_s);
        QCOMPARE(r[2][u"rtime"_s].toString(), u"0830"_s);

        // The settings are rewritten with a wrong key and a new service created, since create
        // reads them; the gateway's refusal comes back as 88.
        configure(folder, server.url(), u"wrong"_s, true, true, server.cert());
        service = SmsServices::create();
        QCOMPARE(service->cashCheck(u"range1"_s, balance, balance), 88);
    }

    // The certificate is checked: a server the program cannot verify is not reached.
    void certificateVerified()
    {
        TestFolder folder;
        LoopbackGateway server(folder.path());
        QVERIFY(server.isRunning());
        // No CaFile is written, so the self-signed certificate cannot be verified; the call gets
        // 21, the code for an unreached server, and the empty log shows no request got through.
        configure(folder, server.url(), LoopbackGateway::Key, false);
        std::unique_ptr<SmsService> service = SmsServices::create();
        int balance = 0;
        int price = 0;
        QCOMPARE(service->cashCheck(u"range1"_s, balance, price), 21);
        QVERIFY(server.requests().isEmpty());
    }

    // A key in an Install.ini that others can read is not used, and the operator is told why.
    void exposedKeyRefused()
    {
        TestFolder folder;
        configure(folder, u"https://127.0.0.1:9"_s, LoopbackGateway::Key, false, false);
        // gatewayKeyExposed and gatewayKey already refuse the key from the file's permissions,
        // before any service exists.
        QVERIFY(SmsSettings::gatewayKeyExposed());
        QVERIFY(SmsSettings::gatewayKey().isEmpty());
        std::unique_ptr<SmsService> service = SmsServices::create();
        QVERIFY(!service->available());
        // Exactly one dialog is shown, carrying the settings' own text.
        QCOMPARE(Dialogs::shownTexts(), QStringList{SmsSettings::KeyExposedText});
    }
};

QTEST_GUILESS_MAIN(TestSmsGateway)
#include "tst_smsgateway.moc"

/*
 * Exercises MailCampaign and SmtpServer::parse against SmtpTestServer, a real SMTP server started
 * per test with options to refuse, drop, delay, require a password or offer STARTTLS. runToEnd
 * starts a campaign, gathers what its addressSent, addressFailed, ended and linesReset signals
 * report into a Run, and waits for the end. Tests then compare that Run with the server's own
 * message count, recipients, connection statistics and parsed messages. Each test gets a fresh
 * TestFolder for certificates and attachments, and texts the campaign shows are read back from
 * Dialogs::shownTexts.
 */
#include "Dialogs.h"
#include "IniFile.h"
#include "MailCampaign.h"
#include "MailFixture.h"
#include "ProgramFolder.h"
#include "SmtpServer.h"
#include "TestFolder.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Registers End with Qt's meta-type system so its values can be held in a QVariant, for example as
// queued signal arguments.
Q_DECLARE_METATYPE(MailCampaign::End)

// A campaign from the logic up to a real SMTP server: delivery over at most 20 connections, refusals, a
// lost connection, encryption, "중지", and the message as a mail reader sees it.
class TestMailCampaign : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;

    // Content shared by most tests: a non-ASCII sender name and subject and an HTML-looking body,
    // with attachments and advertising left at their defaults.
    static MailContent content()
    {
        MailContent c;
        c.senderName = u"드리바나 골프연습장"_s;
        c.senderAddress = u"desk@range.example"_s;
        c.subject = u"12월 레슨 안내"_s;
        c.body = u"<p>안녕하세요</p>"_s;
        return c;
    }
    // Builds the account for a test server: its address, the user desk and a password that matches
    // the server's --password secret unless overridden. The fourth field stays empty here, unlike
    // the pinned address in awayServerNeedsEncryption.
    static MailCampaign::Account account(const SmtpTestServer& server, const QString& password = u"secret"_s)
    {
        return {server.address(), u"desk"_s, password, {}};
    }
    // Runs a campaign to its end and collects what it reported.
    struct Run
    {
        // Addresses in the order addressSent reported them.
        QStringList sent;
        // Failure lines in the form address[server reply]; the separate address argument is
        // dropped.
        QStringList failed;
        // Every ended signal received, so a second end would show up as a second entry.
        QList<MailCampaign::End> ends;
        // The largest lines() size seen at any linesReset; it stays 0 if none was emitted.
        int mostLines = 0;
    };
    // Connects to the campaign's signals, starts it and spins the event loop until ended arrives
    // or 60 seconds pass. A refused start returns an empty Run, whose empty ends then fails any
    // comparison with Done. onFirstSent runs inside the first addressSent emission, which is how a
    // test stops a campaign mid-flight.
    static Run runToEnd(MailCampaign& campaign, const QStringList& addresses, const MailCampaign::Account& a,
                        const MailContent& c, std::function<void(MailCampaign&)> onFirstSent = {})
    {
        Run r;
        QObject context; // the connections end with this run
        // The lambdas capture r by reference; tying them to context, which dies at return, keeps a
        // later signal from writing into a Run that no longer exists.
        QObject::connect(&campaign, &MailCampaign::addressSent, &context, [&](const QString& address) {
            r.sent << address;
            if (onFirstSent && r.sent.size() == 1)
                onFirstSent(campaign);
        });
        QObject::connect(&campaign, &MailCampaign::addressFailed, &context,
                         [&](const QString&, const QString& line) { r.failed << line; });
        QObject::connect(&campaign, &MailCampaign::ended, &context,
                         [&](MailCampaign::End end) { r.ends << end; });
        QObject::connect(&campaign, &MailCampaign::linesReset, &context,
                         [&] { r.mostLines = std::max(r.mostLines, int(campaign.lines().size())); });
        if (!campaign.start(addresses, a, c))
            return r;
        // qWaitFor processes events, which lets the campaign's sockets make progress. On timeout
        // the test goes on, and its comparisons report the failure.
        if (!QTest::qWaitFor([&r] { return !r.ends.isEmpty(); }, 60000))
            qWarning("the campaign did not end");
        return r;
    }

private Q_SLOTS:
    void init() { folder = std::make_unique<TestFolder>(); }
    void cleanup() { folder.reset(); }

    void serverBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("requiresTls");
        QTest::newRow("name alone: STARTTLS required")
            << u" mail.range.example "_s << u"smtp://mail.range.example:25"_s << true;
        QTest::newRow("port") << u"mail.range.example:587"_s << u"smtp://mail.range.example:587"_s << true;
        QTest::newRow("smtps") << u"smtps://mail.range.example"_s << u"smtps://mail.range.example:465"_s
                               << true;
        QTest::newRow("this machine may go plain")
            << u"127.0.0.1:2525"_s << u"smtp://127.0.0.1:2525"_s << false;
        QTest::newRow("anywhere in 127/8") << u"smtp://127.3.4.5"_s << u"smtp://127.3.4.5:25"_s << false;
        QTest::newRow("localhost") << u"localhost"_s << u"smtp://localhost:25"_s << false;
        QTest::newRow("not loopback") << u"128.0.0.1"_s << u"smtp://128.0.0.1:25"_s << true;
        QTest::newRow("a name that only starts like it")
            << u"127.0.0.1.evil.example"_s << u"smtp://127.0.0.1.evil.example:25"_s << true;
        // Credentials or a path make the box invalid, so the expected url is the null QString().
        QTest::newRow("no credentials in the box")
            << u"smtp://user:pw@mail.range.example"_s << QString() << true;
        QTest::newRow("no path") << u"mail.range.example/x"_s << QString() << true;
    }
    void serverBox()
    {
        QFETCH(QString, box);
        const SmtpServer s = SmtpServer::parse(box);
        // An invalid result is compared as a null string, matching the QString() rows; requiresTls
        // is checked only for valid boxes.
        QTEST(s.valid ? QString::fromLatin1(s.url()) : QString(), "url");
        if (s.valid)
            QTEST(s.requiresTls(), "requiresTls");
    }

    // The checks come in their order, each stopping the start.
    void checksBeforeSending()
    {
        MailCampaign campaign;
        const MailCampaign::Account ok{u"127.0.0.1:1"_s, u"desk"_s, u"pw"_s, {}};
        // With everything empty, the recipient check fires first, ahead of the equally empty
        // account.
        QVERIFY(!campaign.start({}, {}, {}));
        // An empty password alone counts as a missing account.
        QVERIFY(!campaign.start({u"a@b.cd"_s}, {u"127.0.0.1:1"_s, u"desk"_s, {}, {}}, content()));
        MailContent noSender = content();
        noSender.senderAddress.clear();
        // A missing sender address gets its own message.
        QVERIFY(!campaign.start({u"a@b.cd"_s}, ok, noSender));
        MailContent missing = content();
        // An attachment that does not exist stops the start, and its path follows the message
        // after CRLF.
        missing.attachments << folder->file(u"없는파일.pdf"_s);
        QVERIFY(!campaign.start({u"a@b.cd"_s}, ok, missing));
        QCOMPARE(Dialogs::shownTexts(),
                 (QStringList{u"발송할 인원이 없습니다."_s, u"SMTP 계정을 입력하세요."_s,
                              u"보내는 사람 메일 정보를 입력하세요."_s,
                              u"첨부 파일을 읽을 수 없습니다.\r\n"_s + folder->file(u"없는파일.pdf"_s)}));
        // A refused start leaves the campaign not running.
        QVERIFY(!campaign.running());
    }

    // Five addresses open five lines; 45 open 20, and the other 25 wait for a line to come free.
    void everyAddressOnAtMostTwentyConnections_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("lines");
        QTest::newRow("5 use 5 connections") << 5 << 5;
        QTest::newRow("45 start 20, the rest follow") << 45 << 20;
    }
    void everyAddressOnAtMostTwentyConnections()
    {
        QFETCH(int, count);
        SmtpTestServer server({u"--password"_s, u"secret"_s});
        QVERIFY(server.port());
        MailCampaign campaign;
        const Run r = runToEnd(campaign, memberAddresses(count), account(server), content());
        QCOMPARE(r.ends, QList<MailCampaign::End>{MailCampaign::End::Done});
        QTEST(r.mostLines, "lines");
        // The set size catches an address that was reported twice.
        QCOMPARE(QSet<QString>(r.sent.cbegin(), r.sent.cend()).size(), count);
        QVERIFY(r.failed.isEmpty());
        QCOMPARE(server.messages(), count);
        // The server's recipients, sorted, must equal what the campaign reported, so no address is
        // reported sent without being delivered.
        QStringList delivered = server.recipients();
        delivered.sort();
        QStringList expected = r.sent;
        expected.sort();
        QCOMPARE(delivered, expected);
        // max_open is the server's peak of simultaneous connections.
        QVERIFY2(server.stat("max_open") <= 20, QByteArray::number(server.stat("max_open")));
        // Connections are kept for the next address rather than opened per message (the server's own
        // start-up check is one more).
        QVERIFY2(server.stat("connections") <= r.mostLines + 1,
                 QByteArray::number(server.stat("connections")));
        // After the end every line has its address cleared.
        for (const MailCampaign::Line& l : campaign.lines())
            QVERIFY(l.address.isEmpty());
        // A campaign that finishes normally shows no dialog of its own.
        QVERIFY(Dialogs::shownTexts().isEmpty());
    }

    // A refused address and a connection lost in the middle of DATA are listed; the others are delivered.
    void failuresAreListedAndTheRestGoOn()
    {
        // The server refuses member2 at RCPT and drops the connection during DATA for member4.
        SmtpTestServer server(
            {u"--refuse"_s, u"member2@range.example"_s, u"--drop"_s, u"member4@range.example"_s});
        QVERIFY(server.port());
        MailCampaign campaign;
        const Run r =
            runToEnd(campaign, memberAddresses(25), {server.address(), u"desk"_s, u"pw"_s, {}}, content());
        QCOMPARE(r.ends, QList<MailCampaign::End>{MailCampaign::End::Done});
        QCOMPARE(r.failed.size(), 2);
        QVERIFY(r.failed.contains(
            u"member2@range.example[550-550 5.1.1 <member2@range.example>: Recipient address rejected]"_s));
        // Failures come from parallel connections in any order, so the member4 entry is found by
        // its prefix.
        const QString dropped = r.failed.at(r.failed.at(0).startsWith(u"member4"_s) ? 0 : 1);
        // The reason for a dropped connection may vary, so only its address[...] shape is checked.
        QVERIFY2(dropped.startsWith(u"member4@range.example["_s) && dropped.endsWith(u']'),
                 qPrintable(dropped));
        // 23 is the 25 addresses minus the two failures: the other connections go on after one is
        // lost.
        QCOMPARE(r.sent.size(), 23);
        QCOMPARE(server.messages(), 23);
        QVERIFY(!server.recipients().contains(u"member2@range.example"_s));
        QVERIFY(!server.recipients().contains(u"member4@range.example"_s));
    }

    // A refused log-in ends the campaign with the server's answer instead of failing each address.
    void wrongPasswordEndsTheCampaign()
    {
        SmtpTestServer server({u"--password"_s, u"secret"_s});
        QVERIFY(server.port());
        MailCampaign campaign;
        QStringList log;
        // logMessage carries each protocol line; the lines are collected to check what the log
        // exposes.
        connect(&campaign, &MailCampaign::logMessage, this, [&](const QString& l) { log << l; });
        const Run r = runToEnd(campaign, memberAddresses(30), account(server, u"wrong-pw"_s), content());
        // A 535 reply ends the whole campaign with Failed rather than one failure per address, so
        // sent and failed both stay empty.
        QCOMPARE(r.ends, QList<MailCampaign::End>{MailCampaign::End::Failed});
        QVERIFY(r.sent.isEmpty());
        QVERIFY(r.failed.isEmpty());
        QCOMPARE(server.messages(), 0);
        QCOMPARE(Dialogs::shownTexts().size(), 1);
        QVERIFY2(Dialogs::shownTexts().at(0).startsWith(u"SMTP 서버가 로그인을 거부했습니다."_s),
                 qPrintable(Dialogs::shownTexts().at(0)));
        QVERIFY2(Dialogs::shownTexts().at(0).contains(u"535"_s), qPrintable(Dialogs::shownTexts().at(0)));
        // The log shows the exchange but never the credentials.
        const QString all = log.join(u'\n');
        QVERIFY(all.contains(u"AUTH"_s));
        // The password, its base64 form and the base64 AUTH PLAIN string (empty authzid, NUL,
        // user, NUL, password) must all be absent. The _ba literal keeps the embedded NUL bytes
        // because the literal operator receives the length.
        for (const QByteArray& secret :
             {"wrong-pw"_ba, "wrong-pw"_ba.toBase64(), "\0desk\0wrong-pw"_ba.toBase64()})
            QVERIFY2(!all.contains(QString::fromLatin1(secret)), secret.constData());
    }

    // STARTTLS with a self-signed certificate: trusted through the CA file of Install.ini, refused without.
    void startTlsCertificate_data()
    {
        QTest::addColumn<bool>("caFile");
        QTest::newRow("CA file set: delivered") << true;
        QTest::newRow("no CA file: refused") << false;
    }
    void startTlsCertificate()
    {
        QFETCH(bool, caFile);
        // Creates the self-signed pair that the server is given below as cert.pem and key.pem.
        QVERIFY(makeCertificate(folder->path()));
        // The CA file is read from the Download section of Install.ini in the program folder.
        if (caFile)
            TIniFile(ProgramFolder::file(u"Install.ini"_s))
                .writeString(u"Download"_s, u"CaFile"_s, folder->file(u"cert.pem"_s));
        SmtpTestServer server({u"--password"_s, u"secret"_s, u"--tls"_s, folder->file(u"cert.pem"_s),
                               folder->file(u"key.pem"_s)});
        QVERIFY(server.port());
        MailCampaign campaign;
        const Run r = runToEnd(campaign, memberAddresses(3), account(server), content());
        if (caFile) {
            QCOMPARE(r.ends, QList<MailCampaign::End>{MailCampaign::End::Done});
            QCOMPARE(server.messages(), 3);
        } else {
            // Without the CA file the server's certificate cannot be verified, even on loopback,
            // and the campaign fails before any message is sent.
            QCOMPARE(r.ends, QList<MailCampaign::End>{MailCampaign::End::Failed});
            QCOMPARE(server.messages(), 0);
            QCOMPARE(Dialogs::shownTexts().size(), 1);
            QVERIFY2(Dialogs::shownTexts().at(0).startsWith(u"SMTP 서버의 인증서를 확인할 수 없어"_s),
                     qPrintable(Dialogs::shownTexts().at(0)));
        }
    }

    // A server away from this machine gets the password only over encryption: one without STARTTLS is
    // refused before anything is sent; one with STARTTLS and a trusted certificate takes the campaign.
    // (Its name is pinned to 127.0.0.1, so nothing leaves the machine.)
    void awayServerNeedsEncryption_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::newRow("no STARTTLS: refused") << false;
        QTest::newRow("STARTTLS: delivered") << true;
    }
    void awayServerNeedsEncryption()
    {
        QFETCH(bool, tls);
        QVERIFY(makeCertificate(folder->path()));
        // CaFile is set in both rows, so the only difference is whether the server offers
        // STARTTLS.
        TIniFile(ProgramFolder::file(u"Install.ini"_s))
            .writeString(u"Download"_s, u"CaFile"_s, folder->file(u"cert.pem"_s));
        QStringList options{u"--password"_s, u"secret"_s};
        if (tls)
            options << u"--tls"_s << folder->file(u"cert.pem"_s) << folder->file(u"key.pem"_s);
        SmtpTestServer server(options);
        QVERIFY(server.port());
        MailCampaign campaign;
        QStringList log;
        connect(&campaign, &MailCampaign::logMessage, this, [&](const QString& l) { log << l; });
        const MailCampaign::Account away{u"mail.range.test:"_s + QString::number(server.port()), u"desk"_s,
                                         u"secret"_s, u"127.0.0.1"_s};
        const Run r = runToEnd(campaign, memberAddresses(4), away, content());
        if (tls) {
            QCOMPARE(r.ends, QList<MailCampaign::End>{MailCampaign::End::Done});
            QCOMPARE(server.messages(), 4);
            return;
        }
        QCOMPARE(r.ends, QList<MailCampaign::End>{MailCampaign::End::Failed});
        QCOMPARE(server.messages(), 0);
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{u"SMTP 서버가 암호화 연결(STARTTLS)을 제공하지 않아 보내지 않았습니다.\r\n"_s
                             u"암호화를 지원하는 서버나 smtps:// 주소를 입력하세요."_s});
        // No "> AUTH" line appears in the log, so credentials were never sent over the unencrypted
        // connection.
        QVERIFY(!log.join(u'\n').contains(u"> AUTH"_s));
    }

    // "중지" aborts at once: what was not sent stays unsent and nothing more reaches the server.
    void stopInTheMiddle()
    {
        SmtpTestServer server({u"--delay"_s, u"0.3"_s});
        QVERIFY(server.port());
        MailCampaign campaign;
        // stop() is called inside the first addressSent handler, while the campaign is still
        // emitting that signal.
        const Run r = runToEnd(campaign, memberAddresses(45), {server.address(), u"desk"_s, u"pw"_s, {}},
                               content(), [](MailCampaign& c) { c.stop(); });
        // Exactly one end is reported, and it is Stopped.
        QCOMPARE(r.ends, QList<MailCampaign::End>{MailCampaign::End::Stopped});
        QVERIFY2(r.sent.size() < 45, QByteArray::number(r.sent.size()));
        // After the abort, every line's status is cleared.
        for (const MailCampaign::Line& l : campaign.lines())
            QVERIFY(l.status.isEmpty());
        // This count is taken at the end; once the server has closed every aborted connection, it
        // must not have grown.
        const int delivered = server.messages();
        QVERIFY2(delivered < 45, QByteArray::number(delivered));
        // The server never sees more after the end than it had (the aborted connections are gone).
        QTRY_COMPARE(server.stat("open"), 0);
        QCOMPARE(server.messages(), delivered);
        // A new campaign can follow on the same object.
        const Run again = runToEnd(campaign, {u"late@range.example"_s},
                                   {server.address(), u"desk"_s, u"pw"_s, {}}, content());
        QCOMPARE(again.ends, QList<MailCampaign::End>{MailCampaign::End::Done});
    }

    // Advertising mail: "(광고)" before the subject, the business and the way to refuse at the end of the
    // body; refused to start without the business name.
    void advertising()
    {
        SmtpTestServer server;
        QVERIFY(server.port());
        MailContent c = content();
        // Plain text keeps the footer inside the single text part checked below.
        c.html = false;
        c.body = u"이번 달 특가 안내입니다."_s;
        c.advertising = true;
        MailCampaign campaign;
        // Without a business name and address, start refuses with the two-line message.
        QVERIFY(!campaign.start({u"kim@range.kr"_s}, {server.address(), u"desk"_s, u"pw"_s, {}}, c));
        QCOMPARE(
            Dialogs::shownTexts(),
            QStringList{
                u"광고 메일에는 상호와 주소가 필요합니다.\r\n사용자 정보에 상호와 주소를 입력하세요."_s});
        c.businessName = u"드리바나 골프연습장"_s;
        c.businessAddress = u"서울시 강남구 연습로 1"_s;
        c.businessTel = u"02-123-4567"_s;
        const Run r = runToEnd(campaign, {u"kim@range.kr"_s}, {server.address(), u"desk"_s, u"pw"_s, {}}, c);
        QCOMPARE(r.ends, QList<MailCampaign::End>{MailCampaign::End::Done});
        const QJsonObject m = server.readBack(1);
        QCOMPARE(m.value(u"subject"_s).toString(), u"(광고) 12월 레슨 안내"_s);
        // The footer follows a blank line after the body: the name, then the 주소 and 전화 lines, then
        // the refusal instruction naming the sender address, all joined with CRLF.
        QCOMPARE(m.value(u"parts"_s).toArray().at(0).toObject().value(u"text"_s).toString(),
                 u"이번 달 특가 안내입니다.\r\n\r\n드리바나 골프연습장\r\n주소: 서울시 강남구 연습로 1\r\n"
                 "전화: 02-123-4567\r\n더 이상 메일을 받지 않으시려면 desk@range.example 로 \"수신거부\"라고 "
                 "회신해 주세요."_s);
    }

    // The delivered message as Python's email package reads it: subject, names, body charset and attachment
    // bytes survive, in HTML and in text form.
    void messageReadsBack_data()
    {
        QTest::addColumn<bool>("html");
        QTest::newRow("HTML") << true;
        QTest::newRow("Text") << false;
    }
    void messageReadsBack()
    {
        QFETCH(bool, html);
        QByteArray bytes;
        // Fills 300000 bytes from a fixed formula, so the content is reproducible and not text;
        // the size and hash compared later come from this same buffer.
        for (int i = 0; i < 300000; ++i)
            bytes += char((i * 131 + i / 7) & 0xff);
        // The file name mixes Hangul, spaces and parentheses, and must come back unchanged as the
        // attachment's filename.
        const QString attachment = folder->file(u"12월 가격표 (최종).bin"_s);
        QFile f(attachment);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        SmtpTestServer server;
        QVERIFY(server.port());
        MailContent c = content();
        c.html = html;
        // A subject long enough that the header has to be split across several encoded words.
        c.subject =
            u"[드리바나] 12월 레슨·가격 안내 — 아주 긴 제목이 여러 개의 인코딩된 단어로 나뉘어도 그대로 읽혀야 합니다"_s;
        c.body = html ? u"<p>회원님 안녕하세요.<br>가격표를 보내 드립니다.</p>"_s
                      : u"회원님 안녕하세요.\n.가격표를 보내 드립니다."_s;
        c.attachments << attachment;
        MailCampaign campaign;
        const Run r =
            runToEnd(campaign, {u"kim_golf.1@my-range.kr"_s}, {server.address(), u"desk"_s, u"pw"_s, {}}, c);
        QCOMPARE(r.ends, QList<MailCampaign::End>{MailCampaign::End::Done});
        QCOMPARE(server.messages(), 1);

        const QJsonObject m = server.readBack(1);
        QCOMPARE(m.value(u"subject"_s).toString(), c.subject);
        QCOMPARE(m.value(u"from"_s).toString(), u"드리바나 골프연습장 <desk@range.example>"_s);
        QCOMPARE(m.value(u"to"_s).toString(), u"kim_golf.1@my-range.kr"_s);
        QVERIFY(m.value(u"mailer"_s).toString().startsWith(u"Drivana "_s));
        QCOMPARE(m.value(u"type"_s).toString(), u"multipart/mixed"_s);
        const QJsonArray parts = m.value(u"parts"_s).toArray();
        QStringList types;
        QString plain;
        // Each part with text is text/plain or text/html in UTF-8; any other part is the
        // attachment, checked by name, size and SHA-256.
        for (const QJsonValue& v : parts) {
            const QJsonObject p = v.toObject();
            types << p.value(u"type"_s).toString();
            if (p.contains(u"text"_s)) {
                QCOMPARE(p.value(u"charset"_s).toString(), u"utf-8"_s);
                if (p.value(u"type"_s).toString() == u"text/plain"_s)
                    plain = p.value(u"text"_s).toString();
                else
                    QCOMPARE(p.value(u"text"_s).toString(), c.body);
            } else {
                QCOMPARE(p.value(u"filename"_s).toString(), u"12월 가격표 (최종).bin"_s);
                QCOMPARE(p.value(u"size"_s).toInt(), bytes.size());
                QCOMPARE(
                    p.value(u"sha256"_s).toString(),
                    QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
            }
        }
        // HTML mail gets a plain-text part derived from the HTML: tags are dropped and <br>
        // becomes CRLF, giving the two lines expected below.
        if (html) {
            QCOMPARE(types, (QStringList{u"text/plain"_s, u"text/html"_s, u"application/octet-stream"_s}));
            QCOMPARE(plain, u"회원님 안녕하세요.\r\n가격표를 보내 드립니다."_s);
        } else {
            QCOMPARE(types, (QStringList{u"text/plain"_s, u"application/octet-stream"_s}));
            // In text mail the LF becomes CRLF and the leading dot survives.
            QCOMPARE(plain, u"회원님 안녕하세요.\r\n.가격표를 보내 드립니다."_s);
        }
    }
};

// QTEST_GUILESS_MAIN runs these tests without widgets, which is enough for the campaign logic.
QTEST_GUILESS_MAIN(TestMailCampaign)
#include "tst_mailcampaign.moc"

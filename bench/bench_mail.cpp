// The e-mail campaign against a loopback aiosmtpd (tests/email/smtp_server.py): N recipients with an
// attachment, through MailCampaign over 20 connections, beside a plain libcurl multi loop sending the same
// prepared message over the same 20 connections. Prints times and the process's memory.
//
//   bench_mail [RECIPIENTS=1000] [ATTACHMENT_MB=1]
#include "Curl.h"
#include "Dialogs.h"
#include "MailCampaign.h"
#include "MailMessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Resident and peak memory of this process in MB.
QString memory()
{
    // Each value is the text after its label, unit included, for example "RSS 51200 kB, peak 60000
    // kB"; if the file cannot be opened the result is empty.
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString rss;
    QString hwm;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            rss = QString::fromLatin1(line.mid(6).trimmed());
        if (line.startsWith("VmHWM:"))
            hwm = QString::fromLatin1(line.mid(6).trimmed());
    }
    return u"RSS "_s + rss + u", peak "_s + hwm;
}

// Runs the Python SMTP server with a temporary maildir and reads its port from the first complete
// line it prints; port stays 0 if none arrives.
struct Server
{
    QProcess process;
    QTemporaryDir dir;
    int port = 0;
    Server()
    {
        QString python = QStandardPaths::findExecutable(u"python3"_s, {u"/usr/bin"_s});
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(python.isEmpty() ? u"python3"_s : python,
                      {QStringLiteral(DRIVANA_SOURCE_DIR "/tests/email/smtp_server.py"), u"--maildir"_s,
                       dir.path(), u"--discard"_s});
        // Waits up to 15 s per read. The first complete line ends the wait, whether or not it was
        // the PORT line.
        while (process.waitForReadyRead(15000)) {
            if (!process.canReadLine())
                continue;
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith("PORT "))
                port = line.mid(5).toInt();
            break;
        }
    }
    ~Server()
    {
        // Closes the server's standard input, then waits up to 10 s for the process to end.
        process.closeWriteChannel();
        process.waitForFinished(10000);
    }
};

// Numbered addresses from 1 to n; for n = 3 they are member1 to member3.
QStringList addresses(int n)
{
    QStringList list;
    for (int i = 1; i <= n; ++i)
        list << u"member%1@range.example"_s.arg(i);
    return list;
}

// Returns the elapsed seconds once the campaign ends, or -1 if start refuses. sent counts the
// addressSent signals.
double campaign(const Server& server, const MailContent& content, int n)
{
    MailCampaign c;
    QEventLoop loop;
    QObject::connect(&c, &MailCampaign::ended, &loop, &QEventLoop::quit);
    int sent = 0;
    QObject::connect(&c, &MailCampaign::addressSent, &c, [&sent] { ++sent; });
    QElapsedTimer t;
    t.start();
    if (!c.start(addresses(n), {u"127.0.0.1:"_s + QString::number(server.port), u"desk"_s, u"pw"_s, {}},
                 content))
        return -1;
    // Runs until MailCampaign emits ended, which quits this loop.
    loop.exec();
    const double s = double(t.elapsed()) / 1000.0;
    std::printf("  MailCampaign: %d sent in %.2f s; %s\n", sent, s, qPrintable(memory()));
    return s;
}

// One easy handle and its upload state. to is the per-recipient header, common is the message
// shared by all slots, and pos runs through the header and then through common.
struct PlainSlot
{
    CURL* easy = nullptr;
    curl_slist* rcpt = nullptr;
    QByteArray to;
    const QByteArray* common = nullptr;
    qsizetype pos = 0;
};

// Fills curl's buffer from the header first and then from the shared message. With a 40-byte
// header, pos 30 and room for 100 bytes, it copies 10 header bytes and then 90 bytes of common
// from its start. It returns 0 once both parts are used up.
size_t plainRead(char* buffer, size_t size, size_t count, void* data)
{
    auto* s = static_cast<PlainSlot*>(data);
    qsizetype written = 0;
    const qsizetype room = qsizetype(size * count);
    while (written < room) {
        const bool head = s->pos < s->to.size();
        const QByteArray& part = head ? s->to : *s->common;
        const qsizetype at = head ? s->pos : s->pos - s->to.size();
        const qsizetype n = std::min(room - written, part.size() - at);
        if (n <= 0)
            break;
        std::memcpy(buffer + written, part.constData() + at, size_t(n));
        written += n;
        s->pos += n;
    }
    return size_t(written);
}

// The same prepared message over 20 connections with nothing else: the floor for the campaign.
double plainLoop(const Server& server, const MailMessage& message, int n)
{
    Curl::globalInit();
    CURLM* multi = curl_multi_init();
    // Caps both the total connections and the kept connection cache at 20, one per slot.
    curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, 20L);
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, 20L);
    const QByteArray url = "smtp://127.0.0.1:"_ba + QByteArray::number(server.port);
    const QStringList queue = addresses(n);
    int next = 0;
    int sent = 0;
    PlainSlot slots[20];
    // Hands the next address to a slot: it resets pos, replaces the previous recipient list and
    // adds the same easy handle to the multi handle again.
    const auto start = [&](PlainSlot& s) {
        const QString address = queue.at(next++);
        s.to = MailMessage::recipientHeader(address);
        s.pos = 0;
        curl_slist_free_all(s.rcpt);
        const QByteArray rcpt = "<"_ba + address.toUtf8() + ">"_ba;
        s.rcpt = curl_slist_append(nullptr, rcpt.constData());
        curl_easy_setopt(s.easy, CURLOPT_MAIL_RCPT, s.rcpt);
        curl_multi_add_handle(multi, s.easy);
    };
    QElapsedTimer t;
    t.start();
    for (PlainSlot& s : slots) {
        s.easy = curl_easy_init();
        Curl::setUp(s.easy, "smtp,smtps");
        s.common = &message.common();
        curl_easy_setopt(s.easy, CURLOPT_URL, url.constData());
        curl_easy_setopt(s.easy, CURLOPT_USERNAME, "desk");
        curl_easy_setopt(s.easy, CURLOPT_PASSWORD, "pw");
        curl_easy_setopt(s.easy, CURLOPT_MAIL_FROM, "<desk@range.example>");
        curl_easy_setopt(s.easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(s.easy, CURLOPT_READFUNCTION, &plainRead);
        curl_easy_setopt(s.easy, CURLOPT_READDATA, &s);
        // Lets a finished transfer find its slot through CURLINFO_PRIVATE.
        curl_easy_setopt(s.easy, CURLOPT_PRIVATE, &s);
        if (next < n)
            start(s);
    }
    // Starts at 1 so the loop is entered before the first perform.
    int running = 1;
    while (running || next < n) {
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE)
                continue;
            PlainSlot* s = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &s);
            curl_multi_remove_handle(multi, s->easy);
            if (m->data.result == CURLE_OK)
                ++sent;
            // running is set again because the handle was just re-added, even if perform last
            // reported 0.
            if (next < n) {
                start(*s);
                running = 1;
            }
        }
        // Waits up to 1000 ms for activity on any transfer.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Time is taken before cleanup, so only the sending is measured.
    const double secs = double(t.elapsed()) / 1000.0;
    curl_multi_cleanup(multi);
    for (PlainSlot& s : slots) {
        curl_easy_cleanup(s.easy);
        curl_slist_free_all(s.rcpt);
    }
    std::printf("  plain multi loop: %d sent in %.2f s; %s\n", sent, secs, qPrintable(memory()));
    return secs;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Dialogs::setTestMode(true);
    // atoi yields 0 for text that is not a number.
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int mb = argc > 2 ? std::atoi(argv[2]) : 1;
    std::printf("start: %s\n", qPrintable(memory()));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"price-list.bin"_s);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        // A 1 MB pattern block, written mb times, so the attachment is mb MB.
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < block.size(); ++i)
            block[i] = char((i * 131 + i / 7) & 0xff);
        for (int i = 0; i < mb; ++i)
            f.write(block);
    }
    MailContent content;
    content.senderName = u"드리바나"_s;
    content.senderAddress = u"desk@range.example"_s;
    content.subject = u"가격표"_s;
    content.body = u"<p>가격표를 보내 드립니다.</p>"_s;
    content.attachments << path;
    const std::optional<MailMessage> message = MailMessage::build(content);
    if (!message)
        return 1;
    std::printf("%d recipients, a %d MB attachment (message %.2f MB); %s\n", n, mb,
                double(message->common().size()) / 1048576.0, qPrintable(memory()));

    Server server;
    if (!server.port) {
        std::printf("the SMTP server did not start\n");
        return 1;
    }
    // Runs the plain loop first, then the campaign for all recipients and for a tenth; the ratio
    // compares the full campaign with the plain loop.
    const double plain = plainLoop(server, *message, n);
    const double ours = campaign(server, content, n);
    const double small = campaign(server, content, n / 10);
    std::printf("campaign / plain loop: %.2f (campaign of %d: %.2f s)\n", ours / plain, n / 10, small);
    return 0;
}

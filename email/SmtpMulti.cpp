/*
 * Sends one shared MailMessage to many recipients over a fixed set of libcurl easy handles, driven
 * by one multi handle on a worker thread. The calling side only pushes Start, Stop and Close
 * commands into a mutex-guarded deque and wakes the poll. The thread runs the transfers and reads
 * the server dialogue through the debug callback. It reports back by posting queued calls that
 * emit signals on the SmtpMulti's own thread. When its loop ends, workerEnded destroys the Worker,
 * which joins the thread and frees the curl handles, and only then is finished emitted.
 */
#include "SmtpMulti.h"

#include "Curl.h"
#include "MailMessage.h"

#include <QMetaObject>

#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// One per connection, set up by open before the thread starts. After that, begin, end, the
// callbacks and run use it only on the worker thread. busy is true from begin until end or the
// loop's exit.
struct Slot
{
    int index = 0;
    SmtpMulti::Worker* worker = nullptr;
    CURL* easy = nullptr;
    curl_slist* rcpt = nullptr;
    QByteArray to; // this recipient's header, read before the shared part of the message
    // Bytes already sent, counted from the start of to and on into the common part.
    qsizetype pos = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QByteArray lastCommand;
    QString refusal;        // the server's first error reply of this transfer (a QUIT's answer may follow it)
    bool authPhase = false; // what goes out now is a credential: never logged
    bool busy = false;
};

struct Command
{
    enum class Kind { Start, Stop, Close } kind;
    int index = -1;
    QString address;
};

} // namespace

struct SmtpMulti::Worker
{
    SmtpMulti* q = nullptr;
    std::shared_ptr<const MailMessage> message;
    CURLM* multi = nullptr;
    std::array<Slot, Connections> slots;
    std::thread thread;
    std::mutex mutex;
    std::deque<Command> commands;
    curl_slist* resolve = nullptr;

    // Queues f to run on q's thread through its event loop, so each worker signal is emitted there
    // in the order it was posted.
    void post(std::function<void()> f) { QMetaObject::invokeMethod(q, std::move(f), Qt::QueuedConnection); }
    void push(Command c)
    {
        std::lock_guard lock(mutex);
        commands.push_back(std::move(c));
        // The wakeup breaks the worker's curl_multi_poll, so a command is acted on at once and not
        // after the 1-second poll timeout.
        curl_multi_wakeup(multi);
    }
    void run();
    void begin(Slot& s, const QString& address);
    void end(Slot& s, CURLcode result);
    void log(Slot& s, curl_infotype type, const QString& line);
    ~Worker();
};

namespace {

size_t readMessage(char* buffer, size_t size, size_t count, void* data)
{
    auto* s = static_cast<Slot*>(data);
    const QByteArray& common = s->worker->message->common();
    // Fills libcurl's buffer from to and then common. With a 20-byte to, the first pass copies
    // those 20 bytes and the next copies common from offset 0. Once both are used up, n is 0 and 0
    // is returned, which ends the upload.
    const qsizetype room = qsizetype(size * count);
    qsizetype written = 0;
    while (written < room) {
        const bool inHeader = s->pos < s->to.size();
        const QByteArray& part = inHeader ? s->to : common;
        const qsizetype at = inHeader ? s->pos : s->pos - s->to.size();
        const qsizetype n = std::min(room - written, part.size() - at);
        if (n <= 0)
            break;
        std::memcpy(buffer + written, part.constData() + at, size_t(n));
        written += n;
        s->pos += n;
    }
    return size_t(written);
}

int debugLine(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    // Only libcurl's info text and protocol lines pass, so the message payload is never logged.
    if (type != CURLINFO_TEXT && type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    auto* s = static_cast<Slot*>(user);
    const QString text = QString::fromUtf8(data, qsizetype(size));
    // One callback may carry several lines, and each non-empty trimmed line is logged on its own.
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QString l = line.trimmed();
        if (!l.isEmpty())
            s->worker->log(*s, type, l);
    }
    return 0;
}

} // namespace

void SmtpMulti::Worker::log(Slot& s, curl_infotype type, const QString& line)
{
    const int index = s.index;
    QString shown = line;
    if (type == CURLINFO_HEADER_OUT) {
        const QString command = line.section(u' ', 0, 0).toUpper();
        if (command == u"AUTH"_s) {
            s.authPhase = true;
            // From AUTH on, outgoing lines carry encoded credentials. The AUTH line keeps only its
            // mechanism, and later lines are masked whole.
            shown = u"AUTH "_s + line.section(u' ', 1, 1) + u" ****"_s;
        } else if (s.authPhase) {
            shown = u"****"_s;
        } else {
            s.lastCommand = command.toLatin1();
        }
        shown.prepend(u"> "_s);
    } else if (type == CURLINFO_HEADER_IN) {
        const int code = line.left(3).toInt();
        // 334 asks for more credential data. Any other reply ends the masked phase.
        if (s.authPhase && code != 334)
            s.authPhase = false;
        // Only the first error reply of the transfer is kept.
        if (code >= 400 && s.refusal.isEmpty())
            s.refusal = line;
        if (code == 250 && s.lastCommand == "MAIL") {
            post([q = q, index] { Q_EMIT q->senderAccepted(index); });
        } else if ((code == 250 || code == 251) && s.lastCommand == "RCPT") {
            post([q = q, index] { Q_EMIT q->recipientAccepted(index); });
        }
        shown.prepend(u"< "_s);
    } else if (line.startsWith(u"Connected to"_s) || line.startsWith(u"Re-using existing connection"_s)) {
        post([q = q, index] { Q_EMIT q->connected(index); });
    }
    // Each shown line is posted with its connection number counted from 1.
    post([q = q, index, shown] {
        Q_EMIT q->logMessage(u"["_s + QString::number(index + 1) + u"] "_s + shown);
    });
}

void SmtpMulti::Worker::begin(Slot& s, const QString& address)
{
    s.to = MailMessage::recipientHeader(address);
    s.pos = 0;
    s.errorBuffer[0] = 0;
    s.lastCommand.clear();
    s.refusal.clear();
    s.authPhase = false;
    curl_slist_free_all(s.rcpt);
    // The envelope recipient is the trimmed address in angle brackets, separate from the To
    // header.
    const QByteArray rcpt = "<"_ba + address.trimmed().toUtf8() + ">"_ba;
    s.rcpt = curl_slist_append(nullptr, rcpt.constData());
    curl_easy_setopt(s.easy, CURLOPT_MAIL_RCPT, s.rcpt);
    s.busy = true;
    curl_multi_add_handle(multi, s.easy);
}

void SmtpMulti::Worker::end(Slot& s, CURLcode result)
{
    // The handle leaves the multi and busy clears before the result is posted, so the slot can
    // take the next Start.
    curl_multi_remove_handle(multi, s.easy);
    s.busy = false;
    const int index = s.index;
    if (result == CURLE_OK) {
        post([q = q, index] { Q_EMIT q->sent(index); });
        return;
    }
    long reply = 0;
    curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &reply);
    Failure f;
    // The server's own refusal wins when there is one. A 550 reply whose first error line was "550
    // User unknown" gives code 550 and that text. Otherwise the curl code is used, with the error
    // buffer or curl_easy_strerror as the text.
    if (reply >= 400 && !s.refusal.isEmpty()) {
        f.code = int(reply);
        f.text = s.refusal;
    } else {
        f.code = int(result);
        f.text = s.errorBuffer[0] ? QString::fromUtf8(s.errorBuffer)
                                  : QString::fromUtf8(curl_easy_strerror(result));
    }
    // Login refused, no STARTTLS where it is required, and certificate failures are account-wide,
    // and they end the campaign.
    switch (result) {
    case CURLE_LOGIN_DENIED:
        f.account = true;
        f.text = u"SMTP 서버가 로그인을 거부했습니다. 아이디와 패스워드를 확인하세요.\r\n"_s + f.text;
        break;
    case CURLE_USE_SSL_FAILED:
        f.account = true;
        f.text = u"SMTP 서버가 암호화 연결(STARTTLS)을 제공하지 않아 보내지 않았습니다.\r\n"_s
                 u"암호화를 지원하는 서버나 smtps:// 주소를 입력하세요."_s;
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        f.account = true;
        f.text = u"SMTP 서버의 인증서를 확인할 수 없어 보내지 않았습니다.\r\n"_s + f.text;
        break;
    default:
        break;
    }
    post([q = q, index, f] { Q_EMIT q->failed(index, f); });
}

void SmtpMulti::Worker::run()
{
    bool closing = false;
    for (;;) {
        std::deque<Command> todo;
        {
            std::lock_guard lock(mutex);
            // The commands are swapped out under the lock, so begin runs without holding the
            // mutex.
            todo.swap(commands);
        }
        bool stop = false;
        for (Command& c : todo) {
            // A Start for an index out of range or for a busy slot is dropped.
            if (c.kind == Command::Kind::Start && c.index >= 0 && c.index < Connections &&
                !slots[c.index].busy)
                begin(slots[c.index], c.address);
            else if (c.kind == Command::Kind::Close)
                closing = true;
            else if (c.kind == Command::Kind::Stop)
                stop = true;
        }
        // Stop leaves at once, even when Starts in the same batch have just begun. Those transfers
        // are removed below.
        if (stop)
            break;
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE)
                continue;
            Slot* s = nullptr;
            // Gives back the Slot pointer stored with CURLOPT_PRIVATE in open.
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &s);
            if (s)
                end(*s, m->data.result);
        }
        const bool idle = std::none_of(slots.begin(), slots.end(), [](const Slot& s) { return s.busy; });
        // Close waits until every busy slot has finished, and closing stays set across passes of
        // the loop.
        if (closing && idle)
            break;
        // Waits up to 1000 ms for socket activity or a wakeup.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Stopping aborts what runs: a removed handle drops its connection.
    for (Slot& s : slots) {
        if (s.busy)
            curl_multi_remove_handle(multi, s.easy);
        s.busy = false;
    }
    // Posted last, so it runs after every signal this thread posted.
    post([q = q] { q->workerEnded(); });
}

SmtpMulti::Worker::~Worker()
{
    if (thread.joinable()) {
        // While the thread still runs, Stop ends its loop before the join. After workerEnded the
        // loop has already left, so the join returns at once.
        push({Command::Kind::Stop, -1, {}});
        thread.join();
    }
    // The cached connections are closed with the multi handle (a QUIT to each).
    if (multi)
        curl_multi_cleanup(multi);
    for (Slot& s : slots) {
        if (s.easy)
            curl_easy_cleanup(s.easy);
        curl_slist_free_all(s.rcpt);
    }
    curl_slist_free_all(resolve);
}

SmtpMulti::SmtpMulti(QObject* parent) : QObject(parent) {}

SmtpMulti::~SmtpMulti() = default;

bool SmtpMulti::isOpen() const
{
    return d != nullptr;
}

void SmtpMulti::workerEnded()
{
    d.reset(); // joins the thread, which has nothing left to do
    Q_EMIT finished();
}

bool SmtpMulti::open(const SmtpAccount& account, std::shared_ptr<const MailMessage> message, QString* error)
{
    // Only one open at a time. A second one returns false without setting error.
    if (d)
        return false;
    if (!account.server.valid) {
        if (error)
            *error = u"SMTP 계정의 서버 주소를 확인하세요."_s;
        return false;
    }
    auto w = std::make_unique<Worker>();
    w->q = this;
    w->message = std::move(message);
    Curl::globalInit();
    w->multi = curl_multi_init();
    if (!w->multi) {
        if (error)
            *error = u"메일 발송을 시작할 수 없습니다."_s;
        return false;
    }
    // With both limits at Connections there is at most one connection per slot, and the cache can
    // hold that many for reuse between recipients.
    curl_multi_setopt(w->multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, long(Connections));
    curl_multi_setopt(w->multi, CURLMOPT_MAXCONNECTS, long(Connections));
    const QByteArray url = account.server.url();
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray from = "<"_ba + w->message->senderAddress().toUtf8() + ">"_ba;
    // A password goes only over an encrypted connection; on this machine a server without STARTTLS may do.
    const long useSsl = account.server.requiresTls() ? CURLUSESSL_ALL : CURLUSESSL_TRY;
    if (!account.resolveTo.isEmpty()) {
        // A host:port:address entry makes libcurl connect the server's host to resolveTo.
        const QByteArray entry = account.server.host.toUtf8() + ':' +
                                 QByteArray::number(account.server.port) + ':' + account.resolveTo.toUtf8();
        w->resolve = curl_slist_append(nullptr, entry.constData());
    }
    for (int i = 0; i < Connections; ++i) {
        Slot& s = w->slots[i];
        s.index = i;
        s.worker = w.get();
        s.easy = curl_easy_init();
        if (!s.easy) {
            if (error)
                *error = u"메일 발송을 시작할 수 없습니다."_s;
            // Returning drops w, and its destructor frees the multi handle and the easy handles
            // made so far.
            return false;
        }
        Curl::setUp(s.easy, "smtp,smtps");
        // libcurl copies string options, so the local url, user, password and from arrays may go
        // out of scope after open.
        curl_easy_setopt(s.easy, CURLOPT_URL, url.constData());
        curl_easy_setopt(s.easy, CURLOPT_USE_SSL, useSsl);
        curl_easy_setopt(s.easy, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(s.easy, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(s.easy, CURLOPT_MAIL_FROM, from.constData());
        curl_easy_setopt(s.easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(s.easy, CURLOPT_READFUNCTION, &readMessage);
        // The callbacks get the slot's address. It stays fixed because the Worker is on the heap
        // and slots is a fixed array inside it.
        curl_easy_setopt(s.easy, CURLOPT_READDATA, &s);
        curl_easy_setopt(s.easy, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(s.easy, CURLOPT_DEBUGFUNCTION, &debugLine);
        curl_easy_setopt(s.easy, CURLOPT_DEBUGDATA, &s);
        curl_easy_setopt(s.easy, CURLOPT_ERRORBUFFER, s.errorBuffer);
        curl_easy_setopt(s.easy, CURLOPT_PRIVATE, &s);
        curl_easy_setopt(s.easy, CURLOPT_CONNECTTIMEOUT, 200L);
        if (w->resolve)
            curl_easy_setopt(s.easy, CURLOPT_RESOLVE, w->resolve);
        // A server that stops answering ends the transfer after the same time.
        curl_easy_setopt(s.easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Less than 1 byte per second for 200 seconds aborts the transfer.
        curl_easy_setopt(s.easy, CURLOPT_LOW_SPEED_TIME, 200L);
    }
    Worker* raw = w.get();
    // The thread starts only after every handle is configured, and d takes ownership after that.
    raw->thread = std::thread([raw] { raw->run(); });
    d = std::move(w);
    return true;
}

void SmtpMulti::startConnection(int index, const QString& address)
{
    if (d)
        d->push({Command::Kind::Start, index, address});
}

void SmtpMulti::stopAll()
{
    if (d)
        d->push({Command::Kind::Stop, -1, {}});
}

void SmtpMulti::close()
{
    if (d)
        d->push({Command::Kind::Close, -1, {}});
}

/*
 * Runs one download on a worker thread. start copies the settings into a Transfer held by a
 * shared_ptr, and its run() drives a single easy handle, one request per redirect hop. The curl
 * callbacks report through post(), which queues each signal onto the downloader's own thread. The
 * cancel flag is shared between the downloader and the transfer, so cancel() and the destructor
 * reach a transfer that is running. The worker's last report joins the thread and stores the
 * Result, then emits finished.
 */
#include "Downloader.h"

#include "Curl.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <filesystem>

using namespace Qt::StringLiterals;

// The worker's own copy of the settings and the state of the answer; only run() and the callbacks
// touch it, on the worker thread.
struct Downloader::Transfer
{
    Downloader* owner = nullptr;
    // Shared with Downloader::m_cancel; onProgress and run() read it after each perform.
    std::shared_ptr<std::atomic<bool>> cancel;
    QString url;
    QString target;
    int maxRedirects = 3;
    qint64 maxSize = 0;
    Check check;

    // The answer being received; a redirect starts a new one.
    int status = 0;
    QByteArray statusLine;
    qint64 contentLength = -1;
    bool began = false;
    qint64 written = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    QTemporaryFile* file = nullptr;
    QByteArray memory;

    Result run();
    bool success() const { return status >= 200 && status < 300; }

    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onWrite(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self);
};

// Every hop's headers pass through here. A status line starts a new answer, and the blank line
// that ends a successful answer's headers checks the declared size before any body arrives.
// Example: maxSize 1000 and "Content-Length: 5000" set tooLarge, and returning 0 stops libcurl.
size_t Downloader::Transfer::onHeader(char* data, size_t size, size_t count, void* self)
{
    auto* t = static_cast<Transfer*>(self);
    const QByteArray line(data, static_cast<qsizetype>(size * count));
    if (line.startsWith("HTTP/")) {
        t->statusLine = line.trimmed();
        const QList<QByteArray> parts = t->statusLine.split(' ');
        // "HTTP/1.1 302 Found" splits into three parts, so the status is 302; with no second part
        // the status is 0, which is never a success.
        t->status = parts.size() > 1 ? parts[1].toInt() : 0;
        t->contentLength = -1;
    } else if (line.toLower().startsWith("content-length:")) {
        bool ok = false;
        // 15 is the length of "content-length:"; a value that does not parse counts as unknown.
        const qint64 length = line.mid(15).trimmed().toLongLong(&ok);
        t->contentLength = ok ? length : -1;
    } else if (line.trimmed().isEmpty() && t->success() && !t->began) {
        if (t->maxSize > 0 && t->contentLength > t->maxSize) {
            t->tooLarge = true;
            return 0;
        }
        t->began = true;
        // An unknown length (-1) is reported as 0.
        const qint64 expected = std::max<qint64>(t->contentLength, 0);
        t->owner->post([o = t->owner, expected] { Q_EMIT o->begun(expected); });
    }
    return size * count;
}

size_t Downloader::Transfer::onWrite(char* data, size_t size, size_t count, void* self)
{
    auto* t = static_cast<Transfer*>(self);
    const auto n = static_cast<qint64>(size * count);
    // The bodies of redirects and error pages are not the file.
    if (!t->success())
        return size * count;
    // The running total also catches bodies whose Content-Length is missing or too small: 900
    // bytes written plus a 200-byte block goes past 1000.
    if (t->maxSize > 0 && t->written + n > t->maxSize) {
        t->tooLarge = true;
        return 0;
    }
    if (t->file) {
        if (t->file->write(data, n) != n) {
            t->writeFailed = true;
            return 0;
        }
    } else {
        t->memory.append(data, n);
    }
    t->written += n;
    // The total is captured by value because written keeps growing on the worker before the report
    // runs.
    t->owner->post([o = t->owner, bytes = t->written] { Q_EMIT o->progressed(bytes); });
    return size * count;
}

int Downloader::Transfer::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // libcurl asks at least once a second, also while the server says nothing, so cancel always reaches it.
    return static_cast<Transfer*>(self)->cancel->load() ? 1 : 0;
}

// Copies the data into the posted reports because libcurl's buffer is only valid during the call;
// returning 0 is what libcurl expects.
int Downloader::Transfer::onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self)
{
    auto* t = static_cast<Transfer*>(self);
    const QByteArray block(data, static_cast<qsizetype>(size));
    if (type == CURLINFO_TEXT) {
        const QString text = QString::fromUtf8(block).trimmed();
        if (!text.isEmpty())
            t->owner->post([o = t->owner, text] { Q_EMIT o->statusChanged(text); });
    } else if (type == CURLINFO_HEADER_OUT || type == CURLINFO_HEADER_IN) {
        // Only the headers: the body is the file, and a log of its bytes helps no one.
        const QStringList lines = trafficLines(block, type == CURLINFO_HEADER_OUT);
        t->owner->post([o = t->owner, lines] {
            for (const QString& line : lines)
                Q_EMIT o->traffic(line);
        });
    }
    return 0;
}

Downloader::Result Downloader::Transfer::run()
{
    Result r;
    Curl::Easy easy = Curl::newEasy("http,https");
    if (!easy) {
        r.error = u"out of memory"_s;
        return r;
    }
    std::unique_ptr<QTemporaryFile> temp;
    if (!target.isEmpty()) {
        const QFileInfo info(target);
        temp =
            std::make_unique<QTemporaryFile>(info.absolutePath() + u"/."_s + info.fileName() + u".XXXXXX"_s);
        if (!temp->open()) {
            r.error = u"파일을 쓸 수 없습니다: "_s + temp->errorString();
            return r;
        }
        file = temp.get();
    }

    char errorBuffer[CURL_ERROR_SIZE];
    QString address = url;
    for (int hop = 0;; ++hop) {
        // Each hop resets the state of the answer and sets every option again on the same handle.
        status = 0;
        statusLine.clear();
        contentLength = -1;
        began = false;
        // Cleared so that a failure without detail leaves errorText with only the code's text.
        errorBuffer[0] = 0;
        const QByteArray encoded = QUrl(address).toEncoded();
        CURL* h = easy.get();
        curl_easy_setopt(h, CURLOPT_URL, encoded.constData());
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L); // followed here, to keep to the same scheme
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &Transfer::onDebug);
        curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);

        const CURLcode rc = curl_easy_perform(h);
        // ended is posted only after begun was, so the two signals always come in pairs.
        if (began)
            owner->post([o = owner] { Q_EMIT o->ended(); });
        // The reasons set by the callbacks are checked before rc: those callbacks stop libcurl,
        // which then returns its own generic error, and the precise reason should win.
        if (cancel->load()) {
            r.cancelled = true;
            r.error = cancelledText();
            return r;
        }
        if (tooLarge) {
            r.error = u"파일이 너무 큽니다."_s;
            return r;
        }
        if (writeFailed) {
            r.error = u"파일을 쓸 수 없습니다: "_s + (file ? file->errorString() : QString());
            return r;
        }
        if (rc != CURLE_OK) {
            r.error = Curl::errorText(rc, errorBuffer);
            return r;
        }
        // With maxRedirects 3, hops 0 to 2 may follow, so at most three redirects are taken. A
        // fourth 3xx, a missing Location or a change of scheme falls through to the failure with
        // its status line.
        if (status >= 300 && status < 400) {
            char* location = nullptr;
            curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
            const QString next = location ? QString::fromUtf8(location) : QString();
            if (!next.isEmpty() && hop < maxRedirects &&
                QUrl(next).scheme().compare(QUrl(address).scheme(), Qt::CaseInsensitive) == 0) {
                address = next;
                continue;
            }
        }
        if (!success()) {
            r.error = statusLine.isEmpty() ? u"HTTP %1"_s.arg(status) : QString::fromLatin1(statusLine);
            return r;
        }
        break;
    }

    // Into memory: onWrite skipped the bodies of redirects, so memory holds only the final body.
    if (!file) {
        r.body = std::move(memory);
        r.ok = true;
        return r;
    }
    // Flushed before closing so that a failed write of buffered data is still reported.
    if (!file->flush()) {
        r.error = u"파일을 쓸 수 없습니다: "_s + file->errorString();
        return r;
    }
    file->close();
    // The check sees the closed, complete file under its temporary name. When it refuses,
    // autoremove is still on, and the file is deleted when temp goes out of scope.
    if (check) {
        const QString refused = check(file->fileName());
        if (!refused.isEmpty()) {
            r.error = refused;
            return r;
        }
    }
    // Widens the owner-only permissions that QTemporaryFile gives its files, so the file that
    // replaces the target can be read by group and others.
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                         QFileDevice::ReadOther);
    std::error_code ec;
    // Replaces the target in one step, so readers see either the old file or the whole new one.
    std::filesystem::rename(QFile::encodeName(file->fileName()).toStdString(),
                            QFile::encodeName(target).toStdString(), ec);
    if (ec) {
        r.error = u"파일을 쓸 수 없습니다: "_s + QString::fromLocal8Bit(ec.message());
        return r;
    }
    // After the rename the temporary name no longer exists, so QTemporaryFile is told not to
    // remove it.
    file->setAutoRemove(false);
    r.ok = true;
    return r;
}

Downloader::Downloader(QObject* parent) : QObject(parent) {}

Downloader::~Downloader()
{
    // Stops the worker at its next progress callback, so the join below does not wait for the
    // whole download.
    if (m_cancel)
        m_cancel->store(true);
    join();
}

QString Downloader::noServerText()
{
    return u"다운로드 서버가 설정되지 않았습니다."_s;
}

QString Downloader::cancelledText()
{
    return u"취소되었습니다."_s;
}

// Example: "GET / HTTP/1.1\r\nHost: x\r\n\r\n" becomes "GET / HTTP/1.1\rHost: x\r\r", which splits
// into four parts; dropping the last one leaves the two lines and the empty line that ends the
// headers.
QStringList Downloader::trafficLines(const QByteArray& block, bool sent)
{
    const QString prefix = sent ? u"->> "_s : u"<<- "_s;
    QString text = QString::fromUtf8(block);
    text.replace(u"\r\n"_s, u"\r"_s);
    QStringList lines = text.split(u'\r');
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast(); // the break that ends the block
    for (QString& line : lines)
        line.prepend(prefix);
    return lines;
}

void Downloader::post(std::function<void()> report)
{
    // The report runs later, in posting order, on the thread that owns the downloader; the worker
    // never emits a signal itself.
    QMetaObject::invokeMethod(this, std::move(report), Qt::QueuedConnection);
}

void Downloader::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void Downloader::start(const QString& url, const QString& target)
{
    if (m_running)
        return;
    // Joins any thread left from an earlier run before m_thread is assigned again: assigning to a
    // joinable std::thread ends the program.
    join();
    m_result = {};
    m_running = true;
    if (url.trimmed().isEmpty()) {
        // Even an empty address finishes through the queue, so a caller that connects to finished
        // after start still gets it.
        post([this] {
            m_result.sentNothing = true;
            m_result.error = noServerText();
            m_running = false;
            Q_EMIT finished();
        });
        return;
    }
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    auto transfer = std::make_shared<Transfer>();
    transfer->owner = this;
    transfer->cancel = m_cancel;
    transfer->url = url.trimmed();
    transfer->target = target;
    transfer->maxRedirects = m_maxRedirects;
    transfer->maxSize = m_maxSize;
    transfer->check = m_check;
    m_thread = std::thread([this, transfer] {
        Result r = transfer->run();
        post([this, r = std::move(r)] {
            // The worker has posted its last report and is about to return, so this join waits
            // only a moment.
            join();
            m_result = r;
            m_running = false;
            Q_EMIT finished();
        });
    });
}

Downloader::Result Downloader::run(const QString& url, const QString& target)
{
    QEventLoop loop;
    // Connected before start, so the finished of this run quits the local loop.
    connect(this, &Downloader::finished, &loop, &QEventLoop::quit);
    start(url, target);
    if (m_running)
        loop.exec();
    return m_result;
}

void Downloader::cancel()
{
    // Only sets the flag: the transfer stops at libcurl's next progress call and finishes with
    // cancelled set.
    if (m_cancel)
        m_cancel->store(true);
}

#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// One HTTP(S) GET over libcurl on a worker thread of its own. Its reports arrive as signals on the thread
// that owns the downloader: begun (with the expected size, 0 when unknown), progressed (bytes so far),
// ended, every status text of the connection and every header line sent ("->> ") or received ("<<- "),
// then finished. A file target is written to a temporary file beside it, which replaces the target only
// when the transfer is complete, its response was a success and the check (when set) accepts it: a cut
// transfer never leaves a half file where the program reads it.
class Downloader : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        bool ok = false;
        bool cancelled = false;
        bool sentNothing = false; // no address: nothing was sent
        QString error;            // libcurl's text, or the status line of an unsuccessful answer
        QByteArray body;          // the body of a download into memory
    };
    // Looks at the complete temporary file before it replaces the target: empty accepts it, anything else
    // is the reason it is refused. Runs on the worker thread.
    using Check = std::function<QString(const QString& tempFile)>;

    explicit Downloader(QObject* parent = nullptr);
    ~Downloader() override; // cancels a running transfer and waits for it

    // Redirects followed (to the same scheme only); an answer beyond them is a failure with its status line.
    void setMaxRedirects(int count) { m_maxRedirects = count; }
    // Bodies larger than this fail (0: no limit).
    void setMaxSize(qint64 bytes) { m_maxSize = bytes; }
    void setCheck(Check check) { m_check = std::move(check); }

    // Starts fetching `url` into `target` (empty: into memory) and returns at once. An empty url sends
    // nothing and finishes with `noServerText()`.
    void start(const QString& url, const QString& target = {});
    // start() and wait for the end with the event loop running, so the window stays alive.
    Result run(const QString& url, const QString& target = {});
    void cancel();
    bool isRunning() const { return m_running; }
    const Result& result() const { return m_result; }

    static QString noServerText();
    static QString cancelledText();
    // A block of the connection split into the lines of the traffic log: at a carriage return, with or
    // without a line feed after it, each line after "->> " when sent and "<<- " when received.
    static QStringList trafficLines(const QByteArray& block, bool sent);

Q_SIGNALS:
    void begun(qint64 size);
    void progressed(qint64 bytes);
    void ended();
    void statusChanged(const QString& text);
    void traffic(const QString& line);
    void finished();

private:
    struct Transfer;
    void post(std::function<void()> report);
    void join();

    int m_maxRedirects = 3;
    qint64 m_maxSize = 0;
    Check m_check;
    bool m_running = false;
    Result m_result;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::thread m_thread;
};

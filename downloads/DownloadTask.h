#pragma once

#include "DownloadFace.h"
#include "Downloader.h"

#include <QObject>

// What one "다운로드" of a download screen does, without the screen: fetches the member's files one after
// the other through one downloader (whose reports the screen shows), checks what must be checked, stores
// them and takes the member's extra step. The screen shows the outcome.
class DownloadTask : public QObject
{
    Q_OBJECT
public:
    struct Outcome
    {
        bool ok = false;
        bool cancelled = false;
        QString text;  // the box to show (none when cancelled)
        QString title; // its title
        QString error; // the reason, for the log
    };

    explicit DownloadTask(DownloadKind kind, QObject* parent = nullptr);

    const DownloadFace& face() const { return m_face; }
    Downloader& downloader() { return m_downloader; }

    // Runs the whole download with the event loop running; one at a time.
    Outcome run();
    void cancel();
    bool isRunning() const { return m_running; }

    static QString noKeyText();

private:
    Outcome failed(const QString& error, bool sentNothing = false) const;
    Outcome fetch(const QString& url, const QString& target);
    Outcome runSigned(const QString& url, const QString& target);
    Outcome runSound(const QString& server);
    Outcome runZipcode(const QString& url, const QString& target);

    DownloadFace m_face;
    Downloader m_downloader;
    bool m_running = false;
    bool m_cancelled = false;
};

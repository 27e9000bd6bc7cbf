/*
 * Test helpers for mail: a Python SMTP server run as a child process for one test, plus functions
 * that make a self-signed certificate and numbered member addresses. The server reports its port
 * on its first output line and keeps messages as numbered .eml files and a stats.json in its own
 * temporary folder. The accessors read those files back, and readBack hands one message to a
 * second Python script whose output is JSON.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Debian's Python, found before any version manager's shims on the path (it has aiosmtpd).
inline QString systemPython()
{
    const QString system =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    // Falls back to plain python3, resolved through PATH, when /usr/bin has none.
    return system.isEmpty() ? QStringLiteral("python3") : system;
}

// A real SMTP server on 127.0.0.1 (tests/email/smtp_server.py over aiosmtpd), started for one test and ended
// with it. It keeps every message it accepts and counts connections.
class SmtpTestServer
{
public:
    explicit SmtpTestServer(const QStringList& options = {})
    {
        // Forwarding the error channel sends the script's errors to the test's own stderr, while
        // stdout stays readable for the port line.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(systemPython(),
                        QStringList{QStringLiteral(DRIVANA_SOURCE_DIR "/tests/email/smtp_server.py"),
                                    QStringLiteral("--maildir"), m_dir.path()} +
                            options);
        // Each wait allows 15 s for more output. The loop ends at the first full line, whether or
        // not it is the PORT line, or when output stops, which leaves m_port at 0.
        while (m_process.waitForReadyRead(15000)) {
            if (!m_process.canReadLine())
                continue;
            const QByteArray line = m_process.readLine().trimmed();
            // A line of "PORT 2525" gives mid(5) = "2525", so m_port = 2525.
            if (line.startsWith("PORT "))
                m_port = line.mid(5).toInt();
            break;
        }
        if (!m_port)
            qWarning("the SMTP test server did not start");
    }
    ~SmtpTestServer()
    {
        // Closes stdin first, and kills the process only if it has not finished within 10 s.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    int port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:") + QString::number(m_port); }

    // connections, open, max_open, messages
    int stat(const char* name) const
    {
        QFile f(m_dir.filePath(QStringLiteral("stats.json")));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        // Returns -1 when stats.json cannot be opened, and 0 for a name it lacks, since toInt
        // defaults to 0.
        return QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String(name)).toInt();
    }
    int messages() const { return stat("messages"); }
    QString messageFile(int n) const { return m_dir.filePath(QString::number(n) + QStringLiteral(".eml")); }

    // Message n as Python's email package reads it (tests/email/read_mail.py).
    QJsonObject readBack(int n) const
    {
        QProcess p;
        p.start(systemPython(),
                {QStringLiteral(DRIVANA_SOURCE_DIR "/tests/email/read_mail.py"), messageFile(n)});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            qWarning("read_mail.py: %s", p.readAllStandardError().constData());
            return {};
        }
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }
    // Every recipient of the kept messages.
    QStringList recipients() const
    {
        QStringList to;
        // messages() is -1 before stats.json exists, so the loop then runs zero times. Message
        // files are numbered from 1.
        for (int n = 1; n <= messages(); ++n) {
            QFile f(messageFile(n));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray first = f.readLine().trimmed();
            if (first.startsWith("To: <"))
                to << QString::fromUtf8(first.mid(5, first.size() - 6));
        }
        return to;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

// A self-signed certificate for 127.0.0.1 made with openssl in `folder`: cert.pem and key.pem.
inline bool makeCertificate(const QString& folder)
{
    QProcess p;
    // Merged channels put openssl's error output into readAll for the warning.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
             QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
             QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
             QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost,DNS:mail.range.test"),
             QStringLiteral("-keyout"), folder + QStringLiteral("/key.pem"), QStringLiteral("-out"),
             folder + QStringLiteral("/cert.pem")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("openssl: %s", p.readAll().constData());
        return false;
    }
    return true;
}

// n addresses member1@range.example ... in order.
inline QStringList memberAddresses(int n)
{
    QStringList list;
    // An n of 0 or less gives an empty list.
    for (int i = 1; i <= n; ++i)
        list << QStringLiteral("member%1@range.example").arg(i);
    return list;
}

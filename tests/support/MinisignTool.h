#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Debian's minisign tool, used by the tests to make real keys (without a password) and signatures.
class MinisignTool
{
public:
    // A new key pair in `folder` (named by `name`).
    MinisignTool(const QString& folder, const QString& name = QStringLiteral("key"))
        : m_pub(QDir(folder).filePath(name + QStringLiteral(".pub"))),
          m_sec(QDir(folder).filePath(name + QStringLiteral(".key")))
    {
        m_ok = run({QStringLiteral("-G"), QStringLiteral("-W"), QStringLiteral("-p"), m_pub,
                    QStringLiteral("-s"), m_sec});
    }
    bool isValid() const { return m_ok; }
    // The key's base64 line, as Install.ini holds it.
    QString publicKeyLine() const
    {
        QFile f(m_pub);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
        return QString::fromLatin1(lines.last().trimmed());
    }
    QString publicKeyFile() const { return m_pub; }
    // Writes file + ".minisig"; prehashed unless `legacy`.
    bool sign(const QString& file, const QString& trustedComment = QStringLiteral("test"),
              bool legacy = false) const
    {
        QStringList args{QStringLiteral("-S"), QStringLiteral("-s"), m_sec, QStringLiteral("-m"), file,
                         QStringLiteral("-t"), trustedComment};
        if (legacy)
            args << QStringLiteral("-l");
        return run(args);
    }
    QByteArray signature(const QString& file) const
    {
        QFile f(file + QStringLiteral(".minisig"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    static bool run(const QStringList& args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("minisign"), args);
        p.closeWriteChannel();
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString m_pub;
    QString m_sec;
    bool m_ok = false;
};

#pragma once

#include "LoopbackHttp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// The maker's download server on the loopback: a folder laid out as the server's (upfile, help, zipcode,
// sound) served by our loopback script, and Install.ini of the program folder pointing at it.
struct DownloadServer
{
    QTemporaryDir root;
    LoopbackHttp http{root.path()};

    bool put(const QString& path, const QByteArray& data) const
    {
        return writeBytes(root.path() + path, data);
    }
    QString file(const QString& path) const { return root.path() + path; }
};

// Writes Install.ini's [Download] section in `programFolder`.
inline bool writeInstallIni(const QString& programFolder, const QString& server,
                            const QString& publicKey = {}, const QString& soundPath = {})
{
    QByteArray text = "[Download]\nServer=" + server.toUtf8() + "\n";
    if (!publicKey.isEmpty())
        text += "PublicKey=" + publicKey.toUtf8() + "\n";
    if (!soundPath.isEmpty())
        text += "SoundPath=" + soundPath.toUtf8() + "\n";
    return writeBytes(QDir(programFolder).filePath(u"Install.ini"_s), text);
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A real voice prompt of ours, a WAV the player opens.
inline QByteArray promptWav(const QString& name = u"OK.wav"_s)
{
    return readAll(QStringLiteral(DRIVANA_SOURCE_DIR "/resources/sound/") + name);
}

// The recycle bin of the tests: HOME and the XDG data folder inside a temporary folder, so that nothing a
// test throws away reaches the real one.
struct TestTrash
{
    QTemporaryDir home;
    QByteArray oldHome = qgetenv("HOME");
    QByteArray oldData = qgetenv("XDG_DATA_HOME");
    TestTrash()
    {
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(u"share"_s)));
        QDir().mkpath(home.filePath(u"share"_s)); // the recycle bin is made only inside an existing folder
    }
    ~TestTrash()
    {
        qputenv("HOME", oldHome);
        qputenv("XDG_DATA_HOME", oldData);
    }
    QStringList trashed() const
    {
        return QDir(home.filePath(u"share/Trash/files"_s)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }
};

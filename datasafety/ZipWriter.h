#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct zip;
struct ZipFileSource;

// Writes a standard ZIP archive with libzip: every entry Deflate-compressed, named as given and dated as
// given. libzip does the reading and compressing inside close(), into a temporary file it then renames over
// the archive; the callbacks report that work entry by entry.
class ZipWriter
{
public:
    struct Callbacks
    {
        std::function<void(int entry)> started;
        std::function<void(int entry, qint64 bytesRead)> read; // bytes of that entry read so far
        std::function<void(int entry)> finished;
    };

    ZipWriter();
    ~ZipWriter(); // discards an archive that was not closed
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts a new archive at archivePath, replacing whatever is there when close() succeeds.
    bool open(const QString& archivePath);
    // Adds the contents of sourceFile under entryName (UTF-8 flagged when it is not ASCII).
    bool addFile(const QString& entryName, const QString& sourceFile, const QDateTime& modified);
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    // Writes the archive. With no entries it still leaves a valid, empty archive.
    bool close();

    QString errorString() const { return m_error; }

private:
    bool writeEmptyArchive();

    zip* m_zip = nullptr;
    QString m_path;
    Callbacks m_callbacks;
    std::vector<std::unique_ptr<ZipFileSource>> m_sources;
    QString m_error;
};

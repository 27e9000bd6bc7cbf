#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

struct zip;

// Reads a ZIP archive with libzip. Opening checks the archive's structure (central directory against the
// local headers) and lists the entries with what their headers claim; reading inflates one entry into a
// sink, so the caller counts the real bytes, and reports a CRC mismatch apart from other failures.
class ZipReader
{
public:
    enum class Kind { File, Folder, Link, Other };

    struct Entry
    {
        quint64 index = 0;
        QString name; // as stored, slashes, control characters and NULs all
        Kind kind = Kind::File;
        qint64 size = 0;           // what the header claims; not to be trusted
        qint64 compressedSize = 0; // the bytes it takes in the archive
        bool encrypted = false;
        QDateTime modified;
    };

    enum class ReadResult { Ok, Stopped, BadCrc, Failed };
    // Takes the next inflated bytes; false stops the reading.
    using Sink = std::function<bool(const char* data, qint64 size)>;

    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool open(const QString& archivePath);
    const QList<Entry>& entries() const { return m_entries; }
    ReadResult read(const Entry& entry, const Sink& sink);
    QString errorString() const { return m_error; }
    // Whether open() failed because two entries have the same name.
    bool duplicateNames() const { return m_duplicateNames; }

private:
    zip* m_zip = nullptr;
    QList<Entry> m_entries;
    QString m_error;
    bool m_duplicateNames = false;
};

/*
 * Builds a ZIP archive by registering one libzip function source per file and letting libzip pull
 * the bytes when the archive is closed. open() starts the archive, each addFile() creates a
 * ZipFileSource kept in m_sources, and close() runs zip_close, during which sourceCallback opens,
 * reads and closes each file and reports to the shared Callbacks. A failing source keeps its own
 * error text, which close() reports in place of libzip's. With no entries, close() writes the end
 * record itself.
 */
#include "ZipWriter.h"

#include "ZipSupport.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
constexpr zip_uint32_t DeflateLevel = 6;
} // namespace

// One file added to the archive; libzip pulls its bytes through sourceCallback while the archive is closed.
struct ZipFileSource
{
    QString path;
    // The entry's position in m_sources, which is the number every callback receives.
    int index = 0;
    // Taken from the file when it is added and returned on ZIP_SOURCE_STAT, so libzip knows the
    // size before reading.
    qint64 size = 0;
    time_t mtime = 0;
    const ZipWriter::Callbacks* callbacks = nullptr;
    QFile file;
    qint64 done = 0;
    // OPEN and CLOSE may each arrive more than once; these flags let started and finished reach
    // the callbacks only the first time.
    bool started = false;
    bool finished = false;
    zip_error_t error{};
    QString errorText;

    ZipFileSource() { zip_error_init(&error); }
    ~ZipFileSource() { zip_error_fini(&error); }
    ZipFileSource(const ZipFileSource&) = delete;
    ZipFileSource& operator=(const ZipFileSource&) = delete;

    // Stores the code for ZIP_SOURCE_ERROR and the text for close(), and returns -1, libzip's
    // failure value.
    zip_int64_t fail(int code, const QString& text)
    {
        zip_error_set(&error, code, 0);
        errorText = text;
        return -1;
    }
};

namespace {

zip_int64_t sourceCallback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* source = static_cast<ZipFileSource*>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source->file.setFileName(source->path);
        if (!source->file.open(QIODevice::ReadOnly))
            return source->fail(ZIP_ER_OPEN, source->path + u": "_s + source->file.errorString());
        // Each open reads the file from its start, so the running count restarts with it.
        source->done = 0;
        if (!source->started) {
            source->started = true;
            if (source->callbacks->started)
                source->callbacks->started(source->index);
        }
        return 0;
    case ZIP_SOURCE_READ: {
        // A request is capped at qint32's maximum; the count returned tells libzip how many bytes
        // actually arrived.
        const auto wanted = qint64(std::min<zip_uint64_t>(length, std::numeric_limits<qint32>::max()));
        const qint64 n = source->file.read(static_cast<char*>(data), wanted);
        if (n < 0)
            return source->fail(ZIP_ER_READ, source->path + u": "_s + source->file.errorString());
        source->done += n;
        // The read callback gets the total of this entry read so far, not the size of this chunk.
        if (n > 0 && source->callbacks->read)
            source->callbacks->read(source->index, source->done);
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        source->file.close();
        // exchange sets finished and returns its old value, so finished fires only on the first
        // close.
        if (!std::exchange(source->finished, true) && source->callbacks->finished)
            source->callbacks->finished(source->index);
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = zip_uint64_t(source->size);
        st->mtime = source->mtime;
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        // Only size and mtime are marked valid; returning the struct's size tells libzip it was
        // filled.
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        // Nothing is freed here because the ZipFileSource stays in m_sources as long as the
        // writer.
        return 0; // owned by the writer
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

ZipWriter::ZipWriter() = default;

ZipWriter::~ZipWriter()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipWriter::open(const QString& archivePath)
{
    // A second open is refused so the handle of the first archive is never overwritten.
    if (m_zip) {
        m_error = u"archive already open"_s;
        return false;
    }
    int code = 0;
    m_zip = zip_open(ZipSupport::nativePath(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!m_zip) {
        m_error = archivePath + u": "_s + ZipSupport::errorText(code);
        return false;
    }
    m_path = archivePath;
    // Sources of an earlier archive are released with their unique_ptrs.
    m_sources.clear();
    return true;
}

bool ZipWriter::addFile(const QString& entryName, const QString& sourceFile, const QDateTime& modified)
{
    if (!m_zip) {
        m_error = u"archive not open"_s;
        return false;
    }
    auto source = std::make_unique<ZipFileSource>();
    source->path = sourceFile;
    source->index = int(m_sources.size());
    source->size = QFileInfo(sourceFile).size();
    source->mtime = time_t(modified.toSecsSinceEpoch());
    source->callbacks = &m_callbacks;

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* zipSource = zip_source_function_create(sourceCallback, source.get(), &error);
    if (!zipSource) {
        m_error = ZipSupport::errorText(&error);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);

    const QByteArray name = entryName.toUtf8();
    const zip_int64_t index = zip_file_add(m_zip, name.constData(), zipSource, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        m_error = entryName + u": "_s + ZipSupport::errorText(m_zip);
        // A failed add leaves the source with the caller, so it is freed here; the ZipFileSource
        // goes with its unique_ptr.
        zip_source_free(zipSource);
        return false;
    }
    // Read before the move, since after the move the unique_ptr source is null.
    const time_t mtime = source->mtime;
    m_sources.push_back(std::move(source)); // libzip holds its pointer from here on
    // Level 6, zlib's own default: libzip takes 0 to mean level 9, which costs several times the time for
    // an archive a few percent smaller.
    if (zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_DEFLATE, DeflateLevel) != 0 ||
        zip_file_set_mtime(m_zip, zip_uint64_t(index), mtime, 0) != 0) {
        m_error = entryName + u": "_s + ZipSupport::errorText(m_zip);
        return false;
    }
    return true;
}

bool ZipWriter::close()
{
    if (!m_zip) {
        m_error = u"archive not open"_s;
        return false;
    }
    // All files are read and compressed inside this call, so every started, read and finished
    // callback fires here.
    if (zip_close(m_zip) != 0) {
        m_error = ZipSupport::errorText(m_zip);
        // The reason our own source gave is clearer than libzip's summary of it.
        for (const auto& source : m_sources) {
            // When several sources failed, the last one in the list supplies the message.
            if (!source->errorText.isEmpty())
                m_error = source->errorText;
        }
        // A failed zip_close leaves the handle open, so it is discarded here and m_zip cleared for
        // the destructor.
        zip_discard(m_zip);
        m_zip = nullptr;
        return false;
    }
    // A successful zip_close frees the handle itself, so it is only forgotten here.
    m_zip = nullptr;
    // libzip removes an archive without entries; the program always leaves a readable archive behind.
    if (m_sources.empty())
        return writeEmptyArchive();
    return true;
}

bool ZipWriter::writeEmptyArchive()
{
    // An archive of no entries is the end-of-central-directory record alone: signature and zeros.
    QByteArray record(22, '\0');
    record[0] = 'P';
    record[1] = 'K';
    record[2] = 5;
    record[3] = 6;
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(record) != record.size()) {
        m_error = m_path + u": "_s + file.errorString();
        return false;
    }
    return true;
}

#include "ZipReader.h"

#include "ZipSupport.h"

#include <QFile>
#include <QStringDecoder>

#include <zip.h>

#include <array>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// File type bits of a Unix mode, spelt out so the rules read the same on every platform.
constexpr quint32 UnixTypeMask = 0170000;
constexpr quint32 UnixRegular = 0100000;
constexpr quint32 UnixFolder = 0040000;
constexpr quint32 UnixLink = 0120000;
constexpr quint32 DosFolder = 0x10;
constexpr quint32 DosReparsePoint = 0x400; // links and junctions on Windows

ZipReader::Kind kindOf(const QString& name, zip_uint8_t opsys, zip_uint32_t attributes)
{
    if (name.endsWith(u'/') || name.endsWith(u'\\'))
        return ZipReader::Kind::Folder;
    if (opsys == ZIP_OPSYS_UNIX) {
        const quint32 type = (attributes >> 16) & UnixTypeMask;
        if (type == UnixFolder)
            return ZipReader::Kind::Folder;
        if (type == UnixLink)
            return ZipReader::Kind::Link;
        if (type != 0 && type != UnixRegular)
            return ZipReader::Kind::Other;
    }
    // Most makers, Unix ones included, also keep DOS attributes in the low byte.
    if (attributes & DosReparsePoint)
        return ZipReader::Kind::Link;
    if (attributes & DosFolder)
        return ZipReader::Kind::Folder;
    return ZipReader::Kind::File;
}

quint32 le(const char* p, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(p[i]);
    return v;
}

quint64 le64(const char* p)
{
    return quint64(le(p, 4)) | (quint64(le(p + 4, 4)) << 32);
}

// The entries' names as the central directory stores them, each with its stored length. libzip hands a
// name out as a C string, so a name holding a NUL would be cut there and pass as the shorter name.
// Empty when the directory cannot be found where the end record says.
QList<QByteArray> storedNames(const QString& archivePath)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    constexpr qint64 EndRecord = 22;
    constexpr qint64 MaxComment = 0xffff;
    const qint64 size = file.size();
    const qint64 tailStart = std::max<qint64>(0, size - EndRecord - MaxComment);
    if (!file.seek(tailStart))
        return {};
    const QByteArray tail = file.readAll();
    qsizetype end = tail.size() - EndRecord;
    while (end >= 0 && le(tail.constData() + end, 4) != 0x06054b50)
        --end;
    if (end < 0)
        return {};
    const char* e = tail.constData() + end;
    quint64 count = le(e + 10, 2);
    quint64 offset = le(e + 16, 4);
    if (count == 0xffff || offset == 0xffffffff) {
        // ZIP64: the locator stands just before the end record and points at the ZIP64 end record.
        constexpr qsizetype Locator = 20;
        if (end < Locator || le(e - Locator, 4) != 0x07064b50)
            return {};
        QByteArray record(56, Qt::Uninitialized);
        if (!file.seek(qint64(le64(e - Locator + 8))) || file.read(record.data(), 56) != 56 ||
            le(record.constData(), 4) != 0x06064b50)
            return {};
        count = le64(record.constData() + 32);
        offset = le64(record.constData() + 48);
    }
    if (!file.seek(qint64(offset)))
        return {};
    QList<QByteArray> names;
    constexpr qint64 Header = 46;
    for (quint64 i = 0; i < count; ++i) {
        QByteArray header(Header, Qt::Uninitialized);
        if (file.read(header.data(), Header) != Header || le(header.constData(), 4) != 0x02014b50)
            return {};
        const qint64 nameLength = le(header.constData() + 28, 2);
        const qint64 skip = qint64(le(header.constData() + 30, 2)) + le(header.constData() + 32, 2);
        const QByteArray name = file.read(nameLength);
        if (name.size() != nameLength || !file.seek(file.pos() + skip))
            return {};
        names.append(name);
    }
    return names;
}

// libzip's own guess reads a name that is not flagged UTF-8 as CP437, which turns control characters
// into pictures ("\x01" into a smiley); names that are valid UTF-8 are taken as they are, so the checks
// see what is really there. A name holding a NUL is kept whole with it, for the checks to refuse.
QString nameOf(zip_t* archive, zip_uint64_t index, const QByteArray& stored)
{
    if (stored.contains('\0'))
        return QString::fromUtf8(stored);
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (!raw)
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(QByteArrayView(raw));
    if (!utf8.hasError())
        return decoded;
    return QString::fromUtf8(zip_get_name(archive, index, ZIP_FL_ENC_GUESS));
}

} // namespace

ZipReader::ZipReader() = default;

ZipReader::~ZipReader()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipReader::open(const QString& archivePath)
{
    int code = 0;
    m_zip = zip_open(ZipSupport::nativePath(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!m_zip) {
        m_error = ZipSupport::errorText(code);
        m_duplicateNames = code == ZIP_ER_EXISTS;
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    const QList<QByteArray> stored = storedNames(archivePath);
    if (stored.size() != count) {
        m_error = ZipSupport::errorText(ZIP_ER_INCONS);
        return false;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        zip_stat_t st;
        zip_stat_init(&st);
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_stat_index(m_zip, index, 0, &st) != 0 ||
            zip_file_get_external_attributes(m_zip, index, 0, &opsys, &attributes) != 0) {
            m_error = ZipSupport::errorText(m_zip);
            return false;
        }
        Entry entry;
        entry.index = index;
        entry.name = nameOf(m_zip, index, stored[i]);
        entry.kind = kindOf(entry.name, opsys, attributes);
        entry.size =
            (st.valid & ZIP_STAT_SIZE)
                ? qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(std::numeric_limits<qint64>::max())))
                : 0;
        entry.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE)
                                   ? qint64(std::min<zip_uint64_t>(
                                         st.comp_size, zip_uint64_t(std::numeric_limits<qint64>::max())))
                                   : 0;
        entry.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        if (st.valid & ZIP_STAT_MTIME)
            entry.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        m_entries.append(entry);
    }
    return true;
}

ZipReader::ReadResult ZipReader::read(const Entry& entry, const Sink& sink)
{
    zip_file_t* file = zip_fopen_index(m_zip, entry.index, 0);
    if (!file) {
        m_error = ZipSupport::errorText(m_zip);
        return zip_error_code_zip(zip_get_error(m_zip)) == ZIP_ER_CRC ? ReadResult::BadCrc
                                                                      : ReadResult::Failed;
    }
    std::array<char, 64 * 1024> buffer;
    ReadResult result = ReadResult::Ok;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
        if (n < 0) {
            const zip_error_t* error = zip_file_get_error(file);
            m_error = ZipSupport::errorText(error);
            result = zip_error_code_zip(error) == ZIP_ER_CRC ? ReadResult::BadCrc : ReadResult::Failed;
            break;
        }
        if (n == 0)
            break;
        if (!sink(buffer.data(), qint64(n))) {
            result = ReadResult::Stopped;
            break;
        }
    }
    const int closeCode = zip_fclose(file);
    if (result == ReadResult::Ok && closeCode != 0) {
        m_error = ZipSupport::errorText(closeCode);
        result = closeCode == ZIP_ER_CRC ? ReadResult::BadCrc : ReadResult::Failed;
    }
    return result;
}

#include "ZipReader.h"

#include "ZipSupport.h"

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

// libzip's own guess reads a name that is not flagged UTF-8 as CP437, which turns control characters
// into pictures ("\x01" into a smiley); names that are valid UTF-8 are taken as they are, so the checks
// see what is really there.
QString nameOf(zip_t* archive, zip_uint64_t index)
{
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
        entry.name = nameOf(m_zip, index);
        entry.kind = kindOf(entry.name, opsys, attributes);
        entry.size =
            (st.valid & ZIP_STAT_SIZE)
                ? qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(std::numeric_limits<qint64>::max())))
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

#include "ParadoxTable.h"

#include "Cp949.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

// pxlib's header declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

using namespace Qt::StringLiterals;

namespace {

// Paradox counts dates in days from 1 January of the year 1 (day 1); Qt counts Julian days.
constexpr qint64 kJulianDayOfDayZero = 1721425;
constexpr double kMsPerDay = 86400000.0;

ParadoxTable::FieldType typeOf(char pxType)
{
    using T = ParadoxTable::FieldType;
    switch (pxType) {
    case pxfAlpha:
        return T::Alpha;
    case pxfDate:
        return T::Date;
    case pxfShort:
        return T::Short;
    case pxfLong:
        return T::Long;
    case pxfCurrency:
        return T::Currency;
    case pxfNumber:
        return T::Number;
    case pxfLogical:
        return T::Logical;
    case pxfMemoBLOb:
        return T::Memo;
    case pxfBLOb:
        return T::Blob;
    case pxfFmtMemoBLOb:
        return T::FormattedMemo;
    case pxfOLE:
        return T::Ole;
    case pxfGraphic:
        return T::Graphic;
    case pxfTime:
        return T::Time;
    case pxfTimestamp:
        return T::Timestamp;
    case pxfAutoInc:
        return T::AutoInc;
    case pxfBCD:
        return T::Bcd;
    case pxfBytes:
        return T::Bytes;
    default:
        return T::Unknown;
    }
}

bool needsBlobFile(ParadoxTable::FieldType type)
{
    using T = ParadoxTable::FieldType;
    return type == T::Memo || type == T::Blob || type == T::FormattedMemo || type == T::Ole ||
           type == T::Graphic;
}

// The `.MB` file beside a table: old folders spell extensions in either case.
QString blobFileBeside(const QString& tableFile)
{
    const QFileInfo info(tableFile);
    const QDir dir = info.absoluteDir();
    const QString wanted = info.completeBaseName() + u".MB"_s;
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& entry : entries)
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

} // namespace

struct ParadoxTable::Impl
{
    pxdoc_t* doc = nullptr;
    QString lastMessage; // what pxlib last reported through the error handler
    // pxlib's words are English: a Korean reason is said first, and these only follow in parentheses, for
    // a technician.
    QString detail() const
    {
        const QString text = lastMessage.trimmed();
        return text.isEmpty() ? QString() : u" ("_s + text + u')';
    }
    int rowCount = 0;
    QByteArray record; // the row being read, reused from row to row

    // pxlib finds a row by walking its block list from the start and moves in the file with a seek and a
    // tell of the C library each time, each a system call: reading a table row by row took time growing
    // with the square of its rows. Rows are read in order, so the block of the last row read is kept,
    // and the file position is kept here; pxlib still reads each block once into its own block cache.
    int fd = -1;
    long position = 0;
    int indexEntry = 0; // the entry of pxlib's block list holding the row at firstRowOfEntry
    int firstRowOfEntry = 0;

    static Impl* of(pxdoc_t* doc) { return static_cast<Impl*>(doc->errorhandler_user_data); }
    static size_t readAt(pxdoc_t* doc, pxstream_t*, size_t n, void* buffer)
    {
        Impl* d = of(doc);
        const ssize_t got = ::pread(d->fd, buffer, n, d->position);
        if (got <= 0)
            return 0;
        d->position += got;
        return static_cast<size_t>(got);
    }
    static int seekTo(pxdoc_t* doc, pxstream_t*, long offset, int whence)
    {
        Impl* d = of(doc);
        long base = 0;
        if (whence == SEEK_CUR) {
            base = d->position;
        } else if (whence == SEEK_END) {
            struct stat st
            {
            };
            if (::fstat(d->fd, &st) != 0)
                return -1;
            base = static_cast<long>(st.st_size);
        }
        if (base + offset < 0)
            return -1;
        d->position = base + offset;
        return 0;
    }
    static long tellAt(pxdoc_t* doc, pxstream_t*) { return of(doc)->position; }

    // After the table is opened: its reads go through the kept position.
    void readDirectly()
    {
        pxstream_t* stream = doc->px_stream;
        if (!stream || stream->type != pxfIOFile || !stream->s.fp)
            return;
        fd = ::fileno(stream->s.fp);
        position = std::ftell(stream->s.fp);
        stream->read = &Impl::readAt;
        stream->seek = &Impl::seekTo;
        stream->tell = &Impl::tellAt;
    }

    // The row's place in the file by pxlib's own list of blocks (the one it builds on opening), or -1 to
    // leave the finding to pxlib.
    long rowPosition(int row)
    {
        const auto* entries = static_cast<const pxpindex_t*>(doc->px_indexdata);
        const pxhead_t* head = doc->px_head;
        if (!entries || !head || fd < 0)
            return -1;
        if (row < firstRowOfEntry) {
            indexEntry = 0;
            firstRowOfEntry = 0;
        }
        for (; indexEntry < doc->px_indexdatalen; ++indexEntry) {
            const pxpindex_t& e = entries[indexEntry];
            if (e.level != 1)
                continue; // only the first level points at blocks of rows
            if (row < firstRowOfEntry + e.numrecords) {
                constexpr long kBlockHeader = 6; // next block, previous block, bytes used
                return head->px_headersize + long(e.blocknumber - 1) * head->px_maxtablesize * 0x400 +
                       kBlockHeader + long(row - firstRowOfEntry) * head->px_recordsize;
            }
            firstRowOfEntry += e.numrecords;
        }
        return -1;
    }

    bool readRecord(int row, char* data)
    {
        const long at = rowPosition(row);
        if (at < 0)
            return PX_get_record(doc, row, data) != nullptr;
        const size_t size = static_cast<size_t>(doc->px_head->px_recordsize);
        return doc->seek(doc, doc->px_stream, at, SEEK_SET) >= 0 &&
               doc->read(doc, doc->px_stream, size, data) == size;
    }

    static void onError(pxdoc_t*, int, const char* msg, void* data)
    {
        static_cast<Impl*>(data)->lastMessage = QString::fromLocal8Bit(msg);
    }

    // pxlib's own opening of a memo file reads each block header into a smaller variable on the stack and
    // so crashes a build with stack protection; reading memos needs none of what it builds there. The file
    // is attached here with plain stdio, and pxlib reads the memos through it.
    bool attachBlobFile(const QString& fileName)
    {
        FILE* fp = std::fopen(QFile::encodeName(fileName).constData(), "rb");
        if (!fp)
            return false;
        pxblob_t* blob = PX_new_blob(doc); // belongs to the table from here: PX_close frees it
        auto* stream = static_cast<pxstream_t*>(doc->malloc(doc, sizeof(pxstream_t), "ParadoxTable"));
        auto* head = static_cast<mbhead_t*>(doc->malloc(doc, sizeof(mbhead_t), "ParadoxTable"));
        if (!blob || !stream || !head) {
            std::fclose(fp);
            return false;
        }
        *stream = pxstream_t{};
        stream->type = pxfIOFile;
        stream->mode = pxfFileRead;
        stream->close = px_true;
        stream->s.fp = fp;
        head->modcount = 0;
        blob->mb_stream = stream;
        blob->mb_head = head;
        blob->read = [](pxblob_t*, pxstream_t* s, size_t n, void* buffer) {
            return std::fread(buffer, 1, n, s->s.fp);
        };
        blob->seek = [](pxblob_t*, pxstream_t* s, long offset, int whence) {
            return std::fseek(s->s.fp, offset, whence);
        };
        blob->tell = [](pxblob_t*, pxstream_t* s) { return std::ftell(s->s.fp); };
        blob->write = [](pxblob_t*, pxstream_t*, size_t, void*) -> size_t { return 0; };
        return true;
    }

    // Text that pxlib hands over in memory of its own: taken and given back.
    QByteArray take(char* text, int length) const
    {
        QByteArray bytes = length >= 0 ? QByteArray(text, length) : QByteArray(text);
        doc->free(doc, text);
        return bytes;
    }

    // One field of the record at `data` into `value`; a field pxlib reports empty stays a null QVariant.
    // False when pxlib fails to read it.
    bool readField(const Field& f, char* data, QVariant& value)
    {
        int state = 0;
        switch (f.type) {
        case FieldType::Alpha: {
            char* text = nullptr;
            state = PX_get_data_alpha(doc, data, f.size, &text);
            if (state > 0)
                value = Cp949::decode(take(text, -1));
            break;
        }
        case FieldType::Memo:
        case FieldType::FormattedMemo:
        case FieldType::Blob:
        case FieldType::Ole:
        case FieldType::Graphic: {
            char* blob = nullptr;
            int mod = 0;
            int size = 0;
            state = f.type == FieldType::Graphic ? PX_get_data_graphic(doc, data, f.size, &mod, &size, &blob)
                                                 : PX_get_data_blob(doc, data, f.size, &mod, &size, &blob);
            if (state > 0 && blob) {
                QByteArray bytes = take(blob, size);
                if (f.type == FieldType::Memo || f.type == FieldType::FormattedMemo) {
                    const qsizetype end = bytes.indexOf('\0');
                    value = Cp949::decode(end < 0 ? bytes : bytes.left(end));
                } else {
                    value = bytes;
                }
            }
            break;
        }
        case FieldType::Bytes: {
            char* bytes = nullptr;
            state = PX_get_data_bytes(doc, data, f.size, &bytes);
            if (state > 0)
                value = take(bytes, f.size);
            break;
        }
        case FieldType::Bcd: {
            char* text = nullptr;
            state = PX_get_data_bcd(doc, reinterpret_cast<unsigned char*>(data), f.decimals, &text);
            if (state > 0)
                value = QString::fromLatin1(take(text, -1)).trimmed().toDouble();
            break;
        }
        case FieldType::Logical: {
            char b = 0;
            state = PX_get_data_byte(doc, data, f.size, &b);
            if (state > 0)
                value = b != 0;
            break;
        }
        case FieldType::Short: {
            short n = 0;
            state = PX_get_data_short(doc, data, f.size, &n);
            if (state > 0)
                value = int(n);
            break;
        }
        case FieldType::Long:
        case FieldType::AutoInc:
        case FieldType::Date:
        case FieldType::Time: {
            // pxlib reads an empty 4-byte field (all bytes zero) as the lowest number instead of as empty.
            if (std::all_of(data, data + f.size, [](char c) { return c == 0; }))
                break;
            long n = 0;
            state = PX_get_data_long(doc, data, f.size, &n);
            if (state <= 0)
                break;
            if (f.type == FieldType::Date)
                value = QDate::fromJulianDay(n + kJulianDayOfDayZero);
            else if (f.type == FieldType::Time)
                value = QTime::fromMSecsSinceStartOfDay(static_cast<int>(n));
            else
                value = static_cast<int>(n);
            break;
        }
        case FieldType::Currency:
        case FieldType::Number:
        case FieldType::Timestamp: {
            double x = 0;
            state = PX_get_data_double(doc, data, f.size, &x);
            if (state <= 0)
                break;
            if (f.type == FieldType::Timestamp) {
                const qint64 days = static_cast<qint64>(x / kMsPerDay);
                const int inDay = static_cast<int>(x - static_cast<double>(days) * kMsPerDay);
                value = QDateTime(QDate::fromJulianDay(days + kJulianDayOfDayZero),
                                  QTime::fromMSecsSinceStartOfDay(inDay));
            } else {
                value = x;
            }
            break;
        }
        case FieldType::Unknown:
            break;
        }
        return state >= 0;
    }
};

ParadoxTable::ParadoxTable() : d(std::make_unique<Impl>()) {}

ParadoxTable::~ParadoxTable()
{
    close();
}

bool ParadoxTable::open(const QString& fileName)
{
    close();
    m_error.clear();
    if (!QFileInfo(fileName).isFile()) {
        m_error = u"파일이 없습니다: %1"_s.arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    d->lastMessage.clear();
    d->doc = PX_new3(&Impl::onError, nullptr, nullptr, nullptr, d.get());
    if (!d->doc) {
        m_error = u"메모리가 부족합니다."_s;
        return false;
    }
    PX_set_parameter(d->doc, "warning", "false");
    if (PX_open_file(d->doc, QFile::encodeName(fileName).constData()) < 0) {
        QFile file(fileName);
        m_error = file.open(QIODevice::ReadOnly)
                      ? u"Paradox 테이블이 아니거나 손상된 파일입니다."_s + d->detail()
                      : u"파일을 열 수 없습니다. (%1)"_s.arg(file.errorString());
        close();
        return false;
    }
    const int count = PX_get_num_fields(d->doc);
    const pxfield_t* pxFields = PX_get_fields(d->doc);
    bool hasBlobs = false;
    for (int i = 0; i < count; ++i) {
        Field f;
        f.name = Cp949::decode(QByteArray(pxFields[i].px_fname));
        f.type = typeOf(pxFields[i].px_ftype);
        f.size = pxFields[i].px_flen;
        f.decimals = pxFields[i].px_fdc;
        hasBlobs = hasBlobs || needsBlobFile(f.type);
        m_fields.append(f);
    }
    if (hasBlobs) {
        const QString blobs = blobFileBeside(fileName);
        if (blobs.isEmpty()) {
            m_error = u"메모 파일(.MB)이 없습니다: %1"_s.arg(QFileInfo(fileName).fileName());
            close();
            return false;
        }
        if (!d->attachBlobFile(blobs)) {
            m_error = u"메모 파일(.MB)을 열 수 없습니다: %1"_s.arg(QFileInfo(blobs).fileName());
            close();
            return false;
        }
    }
    d->rowCount = PX_get_num_records(d->doc);
    d->readDirectly();
    return true;
}

void ParadoxTable::close()
{
    if (d->doc) {
        PX_close(d->doc);
        PX_delete(d->doc);
        d->doc = nullptr;
    }
    d->rowCount = 0;
    d->fd = -1;
    d->position = 0;
    d->indexEntry = 0;
    d->firstRowOfEntry = 0;
    m_fields.clear();
}

bool ParadoxTable::isOpen() const
{
    return d->doc != nullptr;
}

int ParadoxTable::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ParadoxTable::rowCount() const
{
    return d->rowCount;
}

bool ParadoxTable::readRow(int row, QList<QVariant>& values)
{
    values.clear();
    if (!d->doc || row < 0 || row >= d->rowCount) {
        m_error = u"없는 행입니다."_s;
        return false;
    }
    d->lastMessage.clear();
    d->record.resize(PX_get_recordsize(d->doc));
    if (!d->readRecord(row, d->record.data())) {
        m_error = u"%1번째 행을 읽을 수 없습니다."_s.arg(row + 1) + d->detail();
        return false;
    }
    values.reserve(m_fields.size());
    char* data = d->record.data();
    for (const Field& f : std::as_const(m_fields)) {
        QVariant value;
        if (!d->readField(f, data, value)) {
            m_error = u"%1번째 행의 %2 필드를 읽을 수 없습니다."_s.arg(row + 1).arg(f.name) + d->detail();
            values.clear();
            return false;
        }
        values.append(value);
        data += f.size;
    }
    return true;
}

QString ParadoxTable::typeName(FieldType type)
{
    switch (type) {
    case FieldType::Alpha:
        return u"Alpha"_s;
    case FieldType::Date:
        return u"Date"_s;
    case FieldType::Short:
        return u"Short"_s;
    case FieldType::Long:
        return u"Long"_s;
    case FieldType::Currency:
        return u"Currency"_s;
    case FieldType::Number:
        return u"Number"_s;
    case FieldType::Logical:
        return u"Logical"_s;
    case FieldType::Memo:
        return u"Memo"_s;
    case FieldType::Blob:
        return u"Blob"_s;
    case FieldType::FormattedMemo:
        return u"FormattedMemo"_s;
    case FieldType::Ole:
        return u"OLE"_s;
    case FieldType::Graphic:
        return u"Graphic"_s;
    case FieldType::Time:
        return u"Time"_s;
    case FieldType::Timestamp:
        return u"Timestamp"_s;
    case FieldType::AutoInc:
        return u"AutoInc"_s;
    case FieldType::Bcd:
        return u"BCD"_s;
    case FieldType::Bytes:
        return u"Bytes"_s;
    case FieldType::Unknown:
        break;
    }
    return u"Unknown"_s;
}

/*
 * Creates a Paradox table through pxlib and fills it row by row. create() has pxlib write the new
 * file's header, then takeOver() reads those bytes back and points pxlib's stream at an in-memory
 * image, so all later reads, seeks and writes hit memory. append() builds each record itself and
 * hands it to pxlib at the slot after the last row. close() lets pxlib finish the last block and
 * header into the image and only then writes the image to the file, so the file is complete only
 * after close(). Memo fields go to a `.MB` file that pxlib writes itself.
 */
#include "ParadoxWriter.h"

#include "Cp949.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// pxlib's header declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

using namespace Qt::StringLiterals;

namespace {

// Dates are stored as the Julian day minus this; 1 January of the year 1 is Julian day 1721426, so
// it is stored as 1, matching the reader.
constexpr qint64 kJulianDayOfDayZero = 1721425;
// A memo or blob field's record length is its in-row part plus this many pointer bytes.
constexpr int kBlobPointer = 10;

// Unknown falls back to Alpha, so such a field is created as text of its given length.
char pxTypeOf(ParadoxTable::FieldType type)
{
    using T = ParadoxTable::FieldType;
    switch (type) {
    case T::Alpha:
        return pxfAlpha;
    case T::Date:
        return pxfDate;
    case T::Short:
        return pxfShort;
    case T::Long:
        return pxfLong;
    case T::Currency:
        return pxfCurrency;
    case T::Number:
        return pxfNumber;
    case T::Logical:
        return pxfLogical;
    case T::Memo:
        return pxfMemoBLOb;
    case T::Blob:
        return pxfBLOb;
    case T::FormattedMemo:
        return pxfFmtMemoBLOb;
    case T::Ole:
        return pxfOLE;
    case T::Graphic:
        return pxfGraphic;
    case T::Time:
        return pxfTime;
    case T::Timestamp:
        return pxfTimestamp;
    case T::AutoInc:
        return pxfAutoInc;
    case T::Bcd:
        return pxfBCD;
    case T::Bytes:
        return pxfBytes;
    case T::Unknown:
        break;
    }
    return pxfAlpha;
}

// Bytes a field takes in the record.
int recordLength(const ParadoxWriter::Field& f)
{
    using T = ParadoxTable::FieldType;
    switch (f.type) {
    case T::Alpha:
    case T::Bytes:
        return f.size;
    case T::Date:
    case T::Long:
    case T::Time:
    case T::AutoInc:
        return 4;
    case T::Short:
        return 2;
    case T::Currency:
    case T::Number:
    case T::Timestamp:
        return 8;
    case T::Logical:
        return 1;
    case T::Bcd:
        return 17;
    case T::Memo:
    case T::Blob:
    case T::FormattedMemo:
    case T::Ole:
    case T::Graphic:
        return f.size + kBlobPointer;
    case T::Unknown:
        break;
    }
    return f.size;
}

// Decides whether create() sets up the `.MB` file.
bool isBlob(ParadoxTable::FieldType type)
{
    using T = ParadoxTable::FieldType;
    return type == T::Memo || type == T::Blob || type == T::FormattedMemo || type == T::Ole ||
           type == T::Graphic;
}

} // namespace

struct ParadoxWriter::Impl
{
    pxdoc_t* doc = nullptr;
    // pxlib's last error text, copied into m_error when a pxlib call fails.
    QString lastMessage;
    QByteArray record; // the row being written, reused from row to row

    // pxlib writes each new block a byte at a time and rewrites the header after each row, every step a
    // seek and a write of its own: a table of a million rows took hours through the file. The table is
    // written into memory instead and goes to the file whole when it is closed.
    QString fileName;
    // The whole file as it will be written; position is where pxlib's next read or write lands.
    std::vector<char> image;
    size_t position = 0;

    static void onError(pxdoc_t*, int, const char* msg, void* data)
    {
        static_cast<Impl*>(data)->lastMessage = QString::fromLocal8Bit(msg);
    }
    static Impl* of(pxdoc_t* doc) { return static_cast<Impl*>(doc->errorhandler_user_data); }

    // Reads at or past the end return 0 bytes rather than failing.
    static size_t read(pxdoc_t* doc, pxstream_t*, size_t n, void* buffer)
    {
        Impl* d = of(doc);
        const size_t count = d->position < d->image.size() ? std::min(n, d->image.size() - d->position) : 0;
        std::memcpy(buffer, d->image.data() + d->position, count);
        d->position += count;
        return count;
    }
    // A position past the end is allowed; the next write grows the image and the gap is zero
    // bytes. Example: image of 2048 bytes, seek to 4096, write 10, and the image becomes 4106
    // bytes with 2048..4095 zero.
    static int seek(pxdoc_t* doc, pxstream_t*, long offset, int whence)
    {
        Impl* d = of(doc);
        const long base = whence == SEEK_CUR   ? static_cast<long>(d->position)
                          : whence == SEEK_END ? static_cast<long>(d->image.size())
                                               : 0;
        if (base + offset < 0)
            return -1;
        d->position = static_cast<size_t>(base + offset);
        return 0;
    }
    static long tell(pxdoc_t* doc, pxstream_t*) { return static_cast<long>(of(doc)->position); }
    static size_t write(pxdoc_t* doc, pxstream_t*, size_t n, void* buffer)
    {
        Impl* d = of(doc);
        if (d->position + n > d->image.size())
            d->image.resize(d->position + n);
        std::memcpy(d->image.data() + d->position, buffer, n);
        d->position += n;
        return n;
    }

    // The header pxlib has written to the new file becomes the start of the image.
    bool takeOver()
    {
        pxstream_t* stream = doc->px_stream;
        if (!stream || stream->type != pxfIOFile || std::fflush(stream->s.fp) != 0)
            return false;
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray head = file.readAll();
        image.assign(head.cbegin(), head.cend());
        position = image.size();
        stream->read = &Impl::read;
        stream->seek = &Impl::seek;
        stream->tell = &Impl::tell;
        stream->write = &Impl::write;
        return true;
    }
};

ParadoxWriter::ParadoxWriter() : d(std::make_unique<Impl>()) {}

ParadoxWriter::~ParadoxWriter()
{
    close();
}

bool ParadoxWriter::create(const QString& fileName, const QList<Field>& fields)
{
    // Closing first finishes and writes any table still open, so one writer can make several
    // tables in turn.
    close();
    m_error.clear();
    QFile::remove(fileName);
    d->doc = PX_new3(&Impl::onError, nullptr, nullptr, nullptr, d.get());
    if (!d->doc) {
        m_error = u"메모리가 부족합니다."_s;
        return false;
    }
    // pxlib owns the field list from here and frees it with the table.
    auto* pxFields = static_cast<pxfield_t*>(
        d->doc->malloc(d->doc, sizeof(pxfield_t) * static_cast<size_t>(fields.size()), "ParadoxWriter"));
    bool hasBlobs = false;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        pxFields[i].px_fname = PX_strdup(d->doc, Cp949::encode(fields.at(i).name).constData());
        pxFields[i].px_ftype = pxTypeOf(fields.at(i).type);
        pxFields[i].px_flen = recordLength(fields.at(i));
        pxFields[i].px_fdc = 0;
        hasBlobs = hasBlobs || isBlob(fields.at(i).type);
    }
    // A table without a primary index, so rows keep the order they are appended in.
    if (PX_create_file(d->doc, pxFields, static_cast<int>(fields.size()),
                       QFile::encodeName(fileName).constData(), pxfFileTypNonIndexDB) < 0) {
        m_error = d->lastMessage;
        close();
        return false;
    }
    d->fileName = fileName;
    if (!d->takeOver()) {
        m_error = u"파일을 쓸 수 없습니다: %1"_s.arg(QDir::toNativeSeparators(fileName));
        close();
        return false;
    }
    // Silences pxlib's warnings, as the reader does.
    PX_set_parameter(d->doc, "warning", "false");
    if (hasBlobs) {
        const QFileInfo info(fileName);
        // The memo file takes the table's base name with an upper-case `.MB` extension, in the
        // same folder.
        const QString blobs = info.absoluteDir().filePath(info.completeBaseName() + u".MB"_s);
        QFile::remove(blobs);
        if (PX_set_blob_file(d->doc, QFile::encodeName(blobs).constData()) < 0) {
            m_error = d->lastMessage;
            close();
            return false;
        }
    }
    // Kept for append(), which lays out each record by these fields.
    m_fields = fields;
    return true;
}

bool ParadoxWriter::append(const QList<QVariant>& values)
{
    using T = ParadoxTable::FieldType;
    if (!d->doc) {
        m_error = u"테이블이 열려 있지 않습니다."_s;
        return false;
    }
    // The record is filled here and put after the last one: pxlib's own insert looks for a free slot by
    // reading every block of the file first, which makes a table of a million rows take hours.
    pxhead_t* head = d->doc->px_head;
    // Zeroing the whole record first is what makes a skipped field empty: the reader treats an
    // all-zero field as null.
    d->record.fill('\0', head->px_recordsize);
    char* data = d->record.data();
    d->lastMessage.clear();
    // Each field's bytes follow the previous one in m_fields order, stepped by recordLength so the
    // layout matches create().
    for (qsizetype i = 0; i < m_fields.size(); data += recordLength(m_fields.at(i)), ++i) {
        const Field& f = m_fields.at(i);
        const int length = recordLength(f);
        // Values missing past the end of the list count as empty.
        const QVariant v = i < values.size() ? values.at(i) : QVariant();
        if (!v.isValid() || v.isNull()) {
            // An empty AutoInc takes the header's counter plus one and stores it back: with
            // px_autoinc 5 the row gets 6. A value given explicitly (below) leaves the counter as
            // it was.
            if (f.type == T::AutoInc)
                PX_put_data_long(d->doc, data, length, ++head->px_autoinc);
            continue; // an empty field is all zeros
        }
        switch (f.type) {
        case T::Alpha:
        case T::Memo:
        case T::FormattedMemo:
        case T::Bytes: {
            // A QByteArray is written as it is; anything else is taken as text and encoded to
            // CP949.
            QByteArray text =
                v.typeId() == QMetaType::QByteArray ? v.toByteArray() : Cp949::encode(v.toString());
            // pxlib writes past its record for a value wider than a fixed field.
            if ((f.type == T::Alpha || f.type == T::Bytes) && text.size() > f.size) {
                m_error = u"%1 필드보다 긴 값입니다."_s.arg(f.name);
                return false;
            }
            // A memo's text goes through PX_put_data_blob, which stores it in the `.MB` file and
            // leaves the pointer in the record.
            if (f.type == T::Alpha) {
                PX_put_data_alpha(d->doc, data, length, text.data());
            } else if (f.type == T::Bytes) {
                PX_put_data_bytes(d->doc, data, static_cast<int>(text.size()), text.data());
            } else if (PX_put_data_blob(d->doc, data, length, text.data(), static_cast<int>(text.size())) <
                       0) {
                m_error = d->lastMessage;
                return false;
            }
            break;
        }
        case T::Blob:
        case T::Ole:
        case T::Graphic:
            break; // pxlib writes no such values; the field stays empty
        case T::Bcd: {
            // BCD values are rounded to two decimals as text first: 3.14159 becomes "3.14".
            QByteArray text = QByteArray::number(v.toDouble(), 'f', 2);
            PX_put_data_bcd(d->doc, data, length, text.data());
            break;
        }
        case T::Date:
            // Example: 2 January of the year 1 is Julian day 1721427 and is stored as 2.
            PX_put_data_long(d->doc, data, length,
                             static_cast<int>(v.toDate().toJulianDay() - kJulianDayOfDayZero));
            break;
        case T::Time:
            // Milliseconds since midnight: 01:00 is stored as 3600000.
            PX_put_data_long(d->doc, data, length, v.toTime().msecsSinceStartOfDay());
            break;
        case T::Timestamp: {
            const QDateTime at = v.toDateTime();
            // Days since day zero times 86400000 plus the milliseconds of the day, the same split
            // the reader undoes: day 2 at 01:00 is 2 × 86400000 + 3600000 = 176400000.
            PX_put_data_double(d->doc, data, length,
                               static_cast<double>(at.date().toJulianDay() - kJulianDayOfDayZero) *
                                       86400000.0 +
                                   at.time().msecsSinceStartOfDay());
            break;
        }
        case T::Logical:
            PX_put_data_byte(d->doc, data, length, v.toBool() ? 1 : 0);
            break;
        case T::Short:
            PX_put_data_short(d->doc, data, length, static_cast<short>(v.toInt()));
            break;
        case T::Long:
        case T::AutoInc:
            PX_put_data_long(d->doc, data, length, v.toInt());
            break;
        case T::Currency:
        case T::Number:
            PX_put_data_double(d->doc, data, length, v.toDouble());
            break;
        case T::Unknown:
            break;
        }
    }
    // Written at index px_numrecords, the slot right after the last row, so pxlib goes straight to
    // the end instead of searching for a free slot.
    if (PX_put_recordn(d->doc, d->record.data(), head->px_numrecords) < 0) {
        m_error = d->lastMessage;
        return false;
    }
    return true;
}

bool ParadoxWriter::close()
{
    bool ok = true;
    if (d->doc) {
        PX_close(d->doc); // the last block and the header go into the image
        PX_delete(d->doc);
        d->doc = nullptr;
        // An empty image means takeOver() never ran; the file is then left as pxlib wrote it.
        if (!d->image.empty()) {
            QFile file(d->fileName);
            ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                 file.write(d->image.data(), static_cast<qint64>(d->image.size())) ==
                     static_cast<qint64>(d->image.size());
            if (!ok)
                m_error = u"파일을 쓸 수 없습니다: %1"_s.arg(QDir::toNativeSeparators(d->fileName));
        }
    }
    // Assigning an empty vector gives back the image's memory, not just its size.
    d->image = {};
    d->position = 0;
    m_fields.clear();
    return ok;
}

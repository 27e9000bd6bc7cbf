#include "ParadoxWriter.h"

#include "Cp949.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

// pxlib's header declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kJulianDayOfDayZero = 1721425;
constexpr int kBlobPointer = 10;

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
    QString lastMessage;

    static void onError(pxdoc_t*, int, const char* msg, void* data)
    {
        static_cast<Impl*>(data)->lastMessage = QString::fromLocal8Bit(msg);
    }
};

ParadoxWriter::ParadoxWriter() : d(std::make_unique<Impl>()) {}

ParadoxWriter::~ParadoxWriter()
{
    close();
}

bool ParadoxWriter::create(const QString& fileName, const QList<Field>& fields)
{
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
    if (PX_create_file(d->doc, pxFields, static_cast<int>(fields.size()),
                       QFile::encodeName(fileName).constData(), pxfFileTypNonIndexDB) < 0) {
        m_error = d->lastMessage;
        close();
        return false;
    }
    PX_set_parameter(d->doc, "warning", "false");
    if (hasBlobs) {
        const QFileInfo info(fileName);
        const QString blobs = info.absoluteDir().filePath(info.completeBaseName() + u".MB"_s);
        QFile::remove(blobs);
        if (PX_set_blob_file(d->doc, QFile::encodeName(blobs).constData()) < 0) {
            m_error = d->lastMessage;
            close();
            return false;
        }
    }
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
    const int n = static_cast<int>(m_fields.size());
    QList<QByteArray> texts(n); // keeps the bytes alive until the row is written
    QList<pxval_t> cells(n);
    QList<pxval_t*> row(n);
    for (int i = 0; i < n; ++i) {
        pxval_t& c = cells[i];
        row[i] = &c;
        c = pxval_t{};
        const QVariant v = i < values.size() ? values.at(i) : QVariant();
        const T type = m_fields.at(i).type;
        c.type = pxTypeOf(type);
        if (!v.isValid() || v.isNull()) {
            c.isnull = 1;
            continue;
        }
        switch (type) {
        case T::Alpha:
        case T::Memo:
        case T::FormattedMemo:
        case T::Blob:
        case T::Ole:
        case T::Graphic:
        case T::Bytes:
            texts[i] = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : Cp949::encode(v.toString());
            // pxlib writes past its record for a value wider than a fixed field.
            if ((type == T::Alpha || type == T::Bytes) && texts[i].size() > m_fields.at(i).size) {
                m_error = u"%1 필드보다 긴 값입니다."_s.arg(m_fields.at(i).name);
                return false;
            }
            c.value.str.val = texts[i].data();
            c.value.str.len = static_cast<int>(texts[i].size());
            break;
        case T::Bcd:
            texts[i] = QByteArray::number(v.toDouble(), 'f', 2);
            c.value.str.val = texts[i].data();
            c.value.str.len = static_cast<int>(texts[i].size());
            break;
        case T::Date:
            c.value.lval = static_cast<long>(v.toDate().toJulianDay() - kJulianDayOfDayZero);
            break;
        case T::Time:
            c.value.lval = v.toTime().msecsSinceStartOfDay();
            break;
        case T::Timestamp: {
            const QDateTime at = v.toDateTime();
            c.value.dval = static_cast<double>(at.date().toJulianDay() - kJulianDayOfDayZero) * 86400000.0 +
                           at.time().msecsSinceStartOfDay();
            break;
        }
        case T::Logical:
            c.value.lval = v.toBool() ? 1 : 0;
            break;
        case T::Short:
        case T::Long:
        case T::AutoInc:
            c.value.lval = v.toInt();
            break;
        case T::Currency:
        case T::Number:
            c.value.dval = v.toDouble();
            break;
        case T::Unknown:
            c.isnull = 1;
            break;
        }
    }
    d->lastMessage.clear();
    if (PX_insert_record(d->doc, row.data()) < 0) {
        m_error = d->lastMessage;
        return false;
    }
    return true;
}

void ParadoxWriter::close()
{
    if (d->doc) {
        PX_close(d->doc);
        PX_delete(d->doc);
        d->doc = nullptr;
    }
    m_fields.clear();
}

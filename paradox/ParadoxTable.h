#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

// A table of the old program's data folder: a Paradox `.DB` file with its memos in the `.MB` file of the same
// name beside it. Read only, row by row, so that a table of millions of rows never sits in memory whole.
// Text is CP949 in the file and UTF-8 here.
class ParadoxTable
{
public:
    enum class FieldType {
        Alpha,
        Date,
        Short,
        Long,
        Currency,
        Number,
        Logical,
        Memo,
        Blob,
        FormattedMemo,
        Ole,
        Graphic,
        Time,
        Timestamp,
        AutoInc,
        Bcd,
        Bytes,
        Unknown,
    };

    struct Field
    {
        QString name;
        FieldType type = FieldType::Unknown;
        int size = 0; // bytes in the record (for a memo: the part kept in the row plus its 10-byte pointer)
        int decimals = 0; // BCD digits after the point
    };

    ParadoxTable();
    ~ParadoxTable();
    ParadoxTable(const ParadoxTable&) = delete;
    ParadoxTable& operator=(const ParadoxTable&) = delete;

    // Opens the table and, when it has memo or blob fields, its `.MB` file (found without regard to case).
    // False with errorString() when the file is missing or not a Paradox table.
    bool open(const QString& fileName);
    void close();
    bool isOpen() const;

    QString errorString() const { return m_error; }
    const QList<Field>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const; // -1 when absent; case-insensitive
    int rowCount() const;

    // The values of row `row` (0-based), one per field in the order of fields(): QString for text and memos,
    // QDate, QTime, QDateTime, bool, int (short, long, auto-increment), double (number, currency, BCD),
    // QByteArray (bytes, blobs, graphics). An empty field is a null QVariant. False with errorString() when
    // the row cannot be read (a broken block, a memo whose `.MB` part is missing).
    bool readRow(int row, QList<QVariant>& values);

    static QString typeName(FieldType type);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QList<Field> m_fields;
    QString m_error;
};

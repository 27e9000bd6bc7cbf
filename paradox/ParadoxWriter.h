#pragma once

#include "ParadoxTable.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

// Writes a Paradox table as the old program kept them: CP949 text, memos in the `.MB` file beside the
// `.DB`. The tests build their fixtures of old data folders with it and the benchmarks write generated
// data out with it; the program itself only reads such tables.
class ParadoxWriter
{
public:
    struct Field
    {
        QString name;
        ParadoxTable::FieldType type = ParadoxTable::FieldType::Alpha;
        int size = 0; // Alpha and Bytes: bytes; Memo: bytes kept in the row (the pointer is added)
    };

    ParadoxWriter();
    ~ParadoxWriter();
    ParadoxWriter(const ParadoxWriter&) = delete;
    ParadoxWriter& operator=(const ParadoxWriter&) = delete;

    // Creates the table (replacing a file of that name) and, when a field is a memo, its `.MB` file.
    bool create(const QString& fileName, const QList<Field>& fields);
    // One row, a value per field in order: QString (written as CP949) or QByteArray (written as it is) for
    // text, QDate, QTime, QDateTime, bool, numbers; a null QVariant leaves the field empty (an empty
    // auto-increment field takes the table's next number).
    bool append(const QList<QVariant>& values);
    // Writes the table out; false with errorString() when the file cannot be written.
    bool close();

    QString errorString() const { return m_error; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QList<Field> m_fields;
    QString m_error;
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The tables of the data folder described as data. Tables and indexes are created, checked and upgraded
// from these definitions; nothing else in the program lists columns by hand.

enum class FieldType {
    String,  // text of at most `size` CP949 bytes
    Float,   // 8-byte real: money, counts, ages
    Integer, // 32-bit
    AutoInc, // 32-bit row number set by the engine on post, read-only
    Boolean,
    Memo, // unbounded text
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0;          // bytes, for String (and Memo's in-row part, informational)
    QString caption;       // column title in grids; empty shows the field name
    bool hidden = false;   // not shown in grids
    QString displayFormat; // numeric display format such as ",0.;-,0."
    // A resident registration number: shown everywhere as its birth date and sex digit only
    // ("800315-1******"); the input screens read the stored value in full.
    bool masked = false;
    // Words shown for stored codes (e.g. "True" shown as "유효"); codes not listed show as they are.
    QList<std::pair<QString, QString>> displayWords;

    QString displayCaption() const { return caption.isEmpty() ? name : caption; }
    bool isNumeric() const
    {
        return type == FieldType::Float || type == FieldType::Integer || type == FieldType::AutoInc;
    }
    bool isText() const { return type == FieldType::String || type == FieldType::Memo; }
};

struct IndexDef
{
    QString name;       // empty for the unnamed primary index
    QStringList fields; // one or two fields
    bool primary = false;
    bool unique = false;
};

struct TableDef
{
    QString name;     // table name as the program spells it, matched without regard to case
    QString fileName; // the file name the table had in the old program's data folder, e.g. "Gomast.DB"
    QList<FieldDef> fields;
    QList<IndexDef> indexes; // primary first (when the table has one), then the named ones in order

    int fieldIndex(const QString& fieldName) const; // -1 when absent; case-insensitive
    const FieldDef* field(const QString& fieldName) const;
    const IndexDef* index(const QString& indexName) const; // case-insensitive; empty name = primary
    const IndexDef* primaryIndex() const;
    QString rowNumberField() const; // the auto-increment field, empty when none
};

namespace Schema {

// Every table in the order in which they are created.
const QList<TableDef>& tables();

// The table definition by name, case-insensitive; nullptr when unknown.
const TableDef* table(const QString& name);

// Whether a field of that name is masked in any table: a query's column carries no table, and a resident
// number read through a report or an export must stay masked as it is in the grids.
bool isMaskedName(const QString& fieldName);

} // namespace Schema

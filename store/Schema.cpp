/*
 * Looks up table, field and index definitions by name without regard to case, and returns -1 or
 * nullptr when nothing matches.
 */
#include "Schema.h"

int TableDef::fieldIndex(const QString& fieldName) const
{
    for (int i = 0; i < fields.size(); ++i) {
        // Names of another length are passed over before the costlier case-insensitive compare.
        if (fields[i].name.size() == fieldName.size() &&
            fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const FieldDef* TableDef::field(const QString& fieldName) const
{
    const int i = fieldIndex(fieldName);
    return i < 0 ? nullptr : &fields[i];
}

const IndexDef* TableDef::index(const QString& indexName) const
{
    // An empty name asks for the primary index, which is nullptr for a table that has none.
    if (indexName.isEmpty())
        return primaryIndex();
    for (const IndexDef& ix : indexes) {
        if (ix.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &ix;
    }
    return nullptr;
}

const IndexDef* TableDef::primaryIndex() const
{
    for (const IndexDef& ix : indexes) {
        if (ix.primary)
            return &ix;
    }
    return nullptr;
}

QString TableDef::rowNumberField() const
{
    for (const FieldDef& f : fields) {
        // The first AutoInc field in field order is the one returned.
        if (f.type == FieldType::AutoInc)
            return f.name;
    }
    return {};
}

const TableDef* Schema::table(const QString& name)
{
    for (const TableDef& t : tables()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

bool Schema::isMaskedName(const QString& fieldName)
{
    // Asked for every column of every query result: the few names are gathered once.
    static const QStringList masked = [] {
        QStringList names;
        for (const TableDef& t : tables()) {
            for (const FieldDef& f : t.fields) {
                // Each name is kept once, compared without regard to case, so a field masked in
                // several tables adds only one entry.
                if (f.masked && !names.contains(f.name, Qt::CaseInsensitive))
                    names << f.name;
            }
        }
        return names;
    }();
    return masked.contains(fieldName, Qt::CaseInsensitive);
}

/*
 * Loads the Zipcode table from a Paradox file. columns maps each text field of the Zipcode schema
 * to the file's column of the same name. checkFile reads every row without writing, and replace
 * deletes and refills the table inside one transaction. Both refuse a file without a Zipcode
 * column.
 */
#include "ZipcodeImport.h"

#include "Cp949.h"
#include "Database.h"
#include "EngineError.h"
#include "ParadoxTable.h"
#include "Schema.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

QString notPostcodes()
{
    return u"우편번호 파일의 형식이 올바르지 않습니다."_s;
}

// The text fields of Zipcode with the column of the file that fills each (-1: none).
struct Column
{
    QString name;
    int size;
    int source;
};

// Only String fields of the schema are filled. A field the file lacks gets source -1, and replace
// writes an empty string for it in every row.
QList<Column> columns(const ParadoxTable& table)
{
    QList<Column> out;
    for (const FieldDef& f : Schema::table(u"Zipcode"_s)->fields)
        if (f.type == FieldType::String)
            out.append({f.name, f.size, table.fieldIndex(f.name)});
    return out;
}

// Only the Zipcode field has to be present; any other field may be missing.
bool hasPostcodes(const QList<Column>& cols)
{
    for (const Column& c : cols)
        if (c.name.compare(u"Zipcode"_s, Qt::CaseInsensitive) == 0)
            return c.source >= 0;
    return false;
}

} // namespace

QString ZipcodeImport::checkFile(const QString& path)
{
    ParadoxTable table;
    if (!table.open(path))
        return notPostcodes();
    if (!hasPostcodes(columns(table)))
        return notPostcodes();
    QList<QVariant> values;
    // Every row is read, so a damaged row fails here before any data is replaced.
    for (int row = 0; row < table.rowCount(); ++row)
        if (!table.readRow(row, values))
            return table.errorString();
    return {};
}

ZipcodeImport::Outcome ZipcodeImport::replace(TDatabase& db, const QString& path)
{
    Outcome out;
    ParadoxTable table;
    if (!table.open(path)) {
        out.error = notPostcodes();
        return out;
    }
    const QList<Column> cols = columns(table);
    if (!hasPostcodes(cols)) {
        out.error = notPostcodes();
        return out;
    }
    QStringList names;
    QStringList params;
    for (const Column& c : cols) {
        names << c.name;
        params << u"?"_s;
    }
    // There is one placeholder per column, in the same order as the values bound at each insert.
    const QString insert =
        u"INSERT INTO Zipcode (%1) VALUES (%2)"_s.arg(names.join(u", "_s), params.join(u", "_s));
    try {
        TTransaction transaction(db);
        // The delete is inside the transaction, so it is undone along with the inserts when any
        // row fails.
        db.exec(u"DELETE FROM Zipcode"_s);
        QList<QVariant> row;
        for (int r = 0; r < table.rowCount(); ++r) {
            if (!table.readRow(r, row)) {
                out.error = table.errorString();
                return out; // rolled back: the old rows stay
            }
            QVariantList values;
            // Each value is trimmed and passed through Cp949::cut with the field's size.
            for (const Column& c : cols)
                values << (c.source >= 0 ? Cp949::cut(row.value(c.source).toString().trimmed(), c.size)
                                         : QString());
            db.exec(insert, values);
        }
        transaction.commit();
    } catch (const EngineError& e) {
        out.error = e.message();
        return out;
    }
    out.ok = true;
    out.rows = table.rowCount();
    return out;
}

void ZipcodeImport::removeStaleIndexes(const QString& dataFolder)
{
    static const QStringList stale{u"post.db"_s,    u"post.px"_s,     u"post.xg0"_s,   u"post.yg0"_s,
                                   u"zipcode.px"_s, u"zipcode.xg0"_s, u"zipcode.yg0"_s};
    const QDir dir(dataFolder);
    // Names are lower-cased before the match, so POST.PX is removed too.
    for (const QString& name : dir.entryList(QDir::Files))
        if (stale.contains(name.toLower()))
            QFile::remove(dir.filePath(name));
}

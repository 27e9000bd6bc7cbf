#include "SchemaSetup.h"

#include "AuditTrail.h"
#include "Clock.h"
#include "Conflict.h"
#include "Database.h"
#include "EngineError.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "ResidentSeal.h"
#include "Schema.h"
#include "Table.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// The row number a server index ends in, empty for one that needs none. SQLite's indexes end in the row
// number by themselves; on the server a list read in an index's order and then by row number (a member's
// visits newest first) is then read in the index's own order instead of being sorted at every read.
QString rowNumberTail(const SqlDialect& d, const TableDef& table, const IndexDef& index)
{
    const QString rowNumber = table.rowNumberField();
    if (!d.isServer() || index.unique || index.primary || rowNumber.isEmpty() ||
        index.fields.contains(rowNumber, Qt::CaseInsensitive))
        return {};
    return rowNumber;
}

QString createIndexSql(const SqlDialect& d, const TableDef& table, const IndexDef& index)
{
    QStringList cols;
    for (const QString& name : index.fields) {
        const FieldDef* f = table.field(name);
        const bool text = f && f->isText();
        cols << d.name(f ? f->name : name) + (text ? d.nocase() : QString());
    }
    if (const QString tail = rowNumberTail(d, table, index); !tail.isEmpty())
        cols << d.name(tail);
    return (index.unique ? u"CREATE UNIQUE INDEX "_s : u"CREATE INDEX "_s) +
           d.name(SchemaSetup::indexSqlName(table, index)) + u" ON "_s + d.name(table.name) + u" ("_s +
           cols.join(u", "_s) + u')';
}

// The row-number primary index is the table's INTEGER PRIMARY KEY itself; every other index is an index
// object of its own.
bool needsIndexObject(const TableDef& table, const IndexDef& index)
{
    if (!index.primary)
        return true;
    const QString rowNumber = table.rowNumberField();
    return !(index.fields.size() == 1 && index.fields[0].compare(rowNumber, Qt::CaseInsensitive) == 0);
}

// The last column of each index of a server table, by the index's name in lower case.
QHash<QString, QString> lastIndexColumns(TDatabase& db, const QString& table)
{
    QHash<QString, QString> out;
    QSqlQuery q(db.connection());
    q.prepare(
        u"SELECT lower(i.relname), lower(a.attname) FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
        "JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
        "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = x.indkey[x.indnkeyatts - 1] "
        "WHERE n.nspname = current_schema() AND t.relname = lower(?)"_s);
    q.addBindValue(table);
    if (!q.exec())
        ThrowSqlError(q.lastError());
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1).toString());
    return out;
}

void createIndexes(TDatabase& db, const TableDef& table)
{
    // On the server the indexes come with their last columns: a database made before its indexes ended in
    // the row number has them made again, once.
    const QHash<QString, QString> lastColumns =
        db.isServer() ? lastIndexColumns(db, table.name) : QHash<QString, QString>();
    const QStringList existing = db.isServer() ? lastColumns.keys() : db.indexNames(table.name);
    for (const IndexDef& ix : table.indexes) {
        if (!needsIndexObject(table, ix))
            continue;
        const QString name = SchemaSetup::indexSqlName(table, ix).toLower();
        if (!existing.contains(name)) {
            db.exec(createIndexSql(db.dialect(), table, ix));
            continue;
        }
        const QString tail = rowNumberTail(db.dialect(), table, ix).toLower();
        if (!tail.isEmpty() && lastColumns.value(name) != tail) {
            TTransaction tx(db);
            db.exec(u"DROP INDEX "_s + db.dialect().name(name));
            db.exec(createIndexSql(db.dialect(), table, ix));
            tx.commit();
        }
    }
}

// On the server every change of a table tells the other desks its name (once per statement; the server
// tells a name once per transaction however often it changed).
void announceChanges(TDatabase& db)
{
    db.exec(u"CREATE OR REPLACE FUNCTION drivana_changed() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN "
            "PERFORM pg_notify('"_s +
            TDatabase::changesChannel() + u"', TG_TABLE_NAME); RETURN NULL; END $body$"_s);
    for (const TableDef& table : Schema::tables()) {
        const QString name = db.dialect().name(table.name);
        db.exec(
            u"CREATE OR REPLACE TRIGGER drivana_changed AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON "_s +
            name + u" FOR EACH STATEMENT EXECUTE FUNCTION drivana_changed()"_s);
    }
}

// Rows written with their row numbers (an import, a restore) leave the server's counter behind them: it is
// brought past the highest number, so the next new row never takes a number in use. Only forward: another
// desk may hold numbers it took and has not yet committed.
void advanceRowNumbers(TDatabase& db)
{
    for (const TableDef& table : Schema::tables()) {
        const QString field = table.rowNumberField();
        if (field.isEmpty())
            continue;
        const QString name = db.dialect().name(table.name);
        const QString sequence =
            db.scalar(u"SELECT pg_get_serial_sequence(?, ?)"_s, {name, field.toLower()}).toString();
        if (sequence.isEmpty())
            continue;
        db.scalar(u"SELECT setval('"_s + sequence + u"', m) FROM (SELECT max("_s + db.dialect().name(field) +
                  u") AS m FROM "_s + name + u") AS t, "_s + sequence +
                  u" AS s WHERE m >= CASE WHEN s.is_called THEN s.last_value + 1 ELSE s.last_value END"_s);
    }
}

void appendSetupDefaults(TDatabase& db)
{
    TTable setup(db, u"Setup"_s);
    setup.open();
    setup.append();
    setup.field(u"Reader"_s).setAsString(u"KBTYPE"_s);
    setup.field(u"Port"_s).setAsString(u"NONE"_s);
    setup.field(u"ReadStart"_s).setAsFloat(1);
    setup.field(u"ReadEnd"_s).setAsFloat(5);
    setup.field(u"CashRate"_s).setAsFloat(0);
    setup.field(u"CreditRate"_s).setAsFloat(0);
    setup.field(u"IncentRate"_s).setAsFloat(0);
    setup.field(u"BirthChk"_s).setAsFloat(1);
    setup.field(u"MarryChk"_s).setAsFloat(1);
    setup.field(u"BackupDate"_s).setAsString(Clock::today().toString(u"yyyy-MM-dd"_s));
    setup.field(u"BackupChk"_s).setAsFloat(0);
    setup.field(u"Printer"_s).setAsString(u"NONE"_s);
    setup.field(u"Port2"_s).setAsString(u"NONE"_s);
    setup.field(u"PrinterUse"_s).setAsBoolean(false);
    // Empty: the program folder's own Backup wherever the program runs (BackupFolder).
    setup.field(u"BackupPath"_s).setAsString(QString());
    setup.post();
    setup.close();
}

} // namespace

QString SchemaSetup::indexSqlName(const TableDef& table, const IndexDef& index)
{
    return table.name + u'_' + (index.name.isEmpty() ? u"PK"_s : index.name);
}

QString SchemaSetup::createTableSql(const TableDef& table, const SqlDialect& dialect)
{
    QStringList cols;
    for (const FieldDef& f : table.fields)
        cols << dialect.columnDefinition(f);
    // A table without a row number of its own gets the engine's hidden one (SQLite has it always).
    if (table.rowNumberField().isEmpty() && !dialect.rowIdDefinition().isEmpty())
        cols << dialect.rowIdDefinition();
    return u"CREATE TABLE "_s + dialect.name(table.name) + u" ("_s + cols.join(u", "_s) + u')';
}

int SchemaSetup::readVersion()
{
    TIniFile ini(ProgramFolder::drivanaIni());
    return ini.readInteger(u"VerInfo"_s, u"Ver"_s, OldestVersion);
}

void SchemaSetup::writeVersion()
{
    TIniFile ini(ProgramFolder::drivanaIni());
    ini.writeInteger(u"VerInfo"_s, u"Ver"_s, CurrentVersion);
}

void SchemaSetup::addSealFields(TDatabase& db)
{
    TTransaction tx(db);
    for (const TableDef& table : Schema::tables()) {
        if (!db.tableExists(table.name))
            continue;
        const QStringList cols = db.columnNames(table.name);
        for (const FieldDef& f : table.fields) {
            const QString seal = ResidentSeal::sealFieldOf(table, f);
            if (!seal.isEmpty() && !cols.contains(seal, Qt::CaseInsensitive))
                db.exec(u"ALTER TABLE "_s + db.dialect().name(table.name) + u" ADD COLUMN "_s +
                        db.dialect().columnDefinition(*table.field(seal)));
        }
    }
    tx.commit();
}

void SchemaSetup::upgrade(TDatabase& db, int fromVersion)
{
    if (fromVersion <= OldestVersion)
        renameCashBookRowNumber(db);
    addSealFields(db);
}

void SchemaSetup::renameCashBookRowNumber(TDatabase& db)
{
    try {
        if (!db.tableExists(u"Account"_s))
            return;
        const QStringList cols = db.columnNames(u"Account"_s);
        if (!cols.contains(u"No"_s, Qt::CaseInsensitive) || cols.contains(u"Num"_s, Qt::CaseInsensitive))
            return;
        TTransaction tx(db);
        db.renameField(u"Account"_s, u"No"_s, u"Num"_s);
        for (const QString& ix : db.indexNames(u"Account"_s))
            db.exec(u"DROP INDEX "_s + db.dialect().name(ix));
        tx.commit();
    } catch (const EngineError&) {
        // An old folder that cannot be upgraded still starts; the version is written all the same.
    }
}

void SchemaSetup::createMissing(TDatabase& db)
{
    for (const TableDef& table : Schema::tables()) {
        if (db.tableExists(table.name)) {
            createIndexes(db, table);
            continue;
        }
        TTransaction tx(db);
        db.exec(createTableSql(table, db.dialect()));
        createIndexes(db, table);
        // The settings row comes with its table, so a start cut short never leaves a Setup without it.
        if (table.name.compare(u"Setup"_s, Qt::CaseInsensitive) == 0)
            appendSetupDefaults(db);
        tx.commit();
    }
    for (const QString& sql : AuditTrail::guardSql(db.dialect()))
        db.exec(sql);
    if (db.isServer()) {
        announceChanges(db);
        advanceRowNumbers(db);
    }
}

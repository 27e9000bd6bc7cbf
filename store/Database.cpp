#include "Database.h"

#include "AuditTrail.h"
#include "DataSet.h"
#include "Engine.h"
#include "EngineError.h"
#include "ResidentSeal.h"
#include "Schema.h"
#include "SqlErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString uniqueConnectionName(const QString& stem)
{
    return stem + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString errorText(const QSqlError& e)
{
    return SqlErrorText(e);
}

// The columns of a table as the driver reports them; none for a table that is not there.
QStringList columnsOf(const QSqlDatabase& db, const QString& table)
{
    QStringList out;
    const QSqlRecord rec = db.record(table);
    for (int i = 0; i < rec.count(); ++i)
        out << rec.fieldName(i);
    return out;
}

// The first table or field of the schema that the database lacks, as "테이블이 없습니다 : GoMast" or
// "필드가 없습니다 : Account.Num"; empty when it has them all. Names match without regard to case.
QString missingSchemaPart(const QSqlDatabase& db)
{
    for (const TableDef& table : Schema::tables()) {
        const QStringList columns = columnsOf(db, table.name);
        // Older files have no audit trail yet: the start makes it.
        if (columns.isEmpty() && table.name == AuditTrail::TableName)
            continue;
        if (columns.isEmpty())
            return u"테이블이 없습니다 : %1"_s.arg(table.name);
        for (const FieldDef& field : table.fields) {
            // An older file lacks the field of sealed numbers: the schema step adds it on opening.
            if (ResidentSeal::isSealName(field.name))
                continue;
            if (!columns.contains(field.name, Qt::CaseInsensitive))
                return u"필드가 없습니다 : %1.%2"_s.arg(table.name, field.name);
        }
    }
    return {};
}

constexpr size_t ScalarStatements = 32; // prepared look-ups kept; beyond it they are made again

void bindAll(QSqlQuery& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
}

} // namespace

TDatabase::TDatabase(QObject* parent)
    : QObject(parent), m_connectionName(uniqueConnectionName(u"Database-"_s))
{
}

TDatabase::~TDatabase()
{
    close();
}

QString TDatabase::fileName()
{
    return u"Drivana.db"_s;
}

QStringList TDatabase::sideFiles(const QString& databaseName)
{
    return {databaseName + u"-wal"_s, databaseName + u"-shm"_s, databaseName + u"-journal"_s};
}

bool TDatabase::isSideFile(const QString& fileName, const QString& databaseName)
{
    const QStringList sides = sideFiles(databaseName);
    return std::any_of(sides.cbegin(), sides.cend(),
                       [&](const QString& side) { return fileName.compare(side, Qt::CaseInsensitive) == 0; });
}

QString TDatabase::databaseFile() const
{
    return QDir(m_dataPath).filePath(fileName());
}

void TDatabase::open(const QString& dataPath)
{
    close();
    m_dataPath = QDir::cleanPath(dataPath);
    const QString file = databaseFile();
    const QFileInfo fi(file);
    if (fi.exists() && !fi.isFile())
        throw EngineError(u"데이터 파일을 열 수 없습니다: "_s + file);

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Engine::driverName(), m_connectionName);
        db.setDatabaseName(file);
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
        if (!db.open()) {
            const QString reason = errorText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw EngineError(u"데이터 파일을 열 수 없습니다: "_s + file + u"\n"_s + reason);
        }
    }
    try {
        // Reading the schema is the first access to the file: a file of another kind fails here, before
        // anything has been written to it.
        scalar(u"SELECT count(*) FROM sqlite_master"_s);
        exec(u"PRAGMA journal_mode=WAL"_s);
        exec(u"PRAGMA synchronous=FULL"_s);
        // Space freed by an update or a deletion is zeroed, so a value once replaced (a resident number
        // sealed, a deleted member) cannot be read back from the file's free space.
        exec(u"PRAGMA secure_delete=ON"_s);
        // Members' details and the operators' password hashes: for the desk's own user only.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } catch (const EngineError& e) {
        close();
        throw EngineError(u"데이터 파일을 열 수 없습니다: "_s + file + u"\n"_s + e.message());
    }
}

void TDatabase::close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    for (TDataSet* ds : std::as_const(m_dataSets))
        ds->close();
    m_scalars.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_depth = 0;
}

bool TDatabase::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && connection().isOpen();
}

QSqlDatabase TDatabase::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void TDatabase::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(connection());
    if (!q.prepare(sql))
        throw EngineError(errorText(q.lastError()));
    bindAll(q, values);
    if (!q.exec())
        throw EngineError(errorText(q.lastError()));
}

QVariant TDatabase::scalar(const QString& sql, const QVariantList& values)
{
    // Look-ups such as "is this member number in use" run again and again: their statements are kept
    // prepared. Each is reset after its one row, so none holds a read open.
    auto it = m_scalars.find(sql);
    if (it == m_scalars.end()) {
        if (m_scalars.size() >= ScalarStatements)
            m_scalars.clear();
        auto q = std::make_unique<QSqlQuery>(connection());
        q->setForwardOnly(true);
        if (!q->prepare(sql))
            throw EngineError(errorText(q->lastError()));
        it = m_scalars.emplace(sql, std::move(q)).first;
    }
    QSqlQuery& q = *it->second;
    bindAll(q, values);
    if (!q.exec()) {
        const QString error = errorText(q.lastError());
        q.finish();
        throw EngineError(error);
    }
    const QVariant value = q.next() ? q.value(0) : QVariant();
    q.finish();
    return value;
}

bool TDatabase::tableExists(const QString& table)
{
    return scalar(u"SELECT count(*) FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"_s,
                  {table})
               .toInt() > 0;
}

QStringList TDatabase::columnNames(const QString& table)
{
    return columnsOf(connection(), table);
}

QStringList TDatabase::indexNames(const QString& table)
{
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    q.prepare(u"SELECT lower(name) FROM sqlite_master WHERE type='index' AND tbl_name=? COLLATE NOCASE "
              "AND sql IS NOT NULL ORDER BY name"_s);
    q.addBindValue(table);
    if (!q.exec())
        throw EngineError(errorText(q.lastError()));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void TDatabase::begin()
{
    // A batch job opens and releases a savepoint for every row: their statements are kept prepared.
    scalar(m_depth == 0 ? u"BEGIN IMMEDIATE"_s : u"SAVEPOINT sp%1"_s.arg(m_depth));
    ++m_depth;
}

void TDatabase::commit()
{
    Q_ASSERT(m_depth > 0);
    scalar(m_depth == 1 ? u"COMMIT"_s : u"RELEASE sp%1"_s.arg(m_depth - 1));
    --m_depth;
}

void TDatabase::rollback()
{
    Q_ASSERT(m_depth > 0);
    --m_depth;
    try {
        if (m_depth == 0) {
            exec(u"ROLLBACK"_s);
        } else {
            exec(u"ROLLBACK TO sp%1"_s.arg(m_depth));
            exec(u"RELEASE sp%1"_s.arg(m_depth));
        }
    } catch (const EngineError&) {
        // SQLite may have rolled back by itself (a full disk, say); there is nothing more to undo.
    }
    Q_EMIT rolledBack();
    for (TDataSet* ds : std::as_const(m_dataSets)) {
        if (ds->active())
            ds->refresh();
    }
}

void TDatabase::renameField(const QString& table, const QString& from, const QString& to)
{
    exec(u"ALTER TABLE \"%1\" RENAME COLUMN \"%2\" TO \"%3\""_s.arg(table, from, to));
}

void TDatabase::packTable(const QString& table)
{
    if (!tableExists(table))
        throw EngineError(u"테이블을 찾을 수 없습니다: "_s + table);
    exec(u"REINDEX \"%1\""_s.arg(table));
    // Free pages belong to the whole file: the first pack of a run gives them back, the rest find none.
    if (scalar(u"PRAGMA freelist_count"_s).toLongLong() > 0)
        exec(u"VACUUM"_s);
}

void TDatabase::snapshotTo(const QString& file)
{
    exec(u"VACUUM INTO ?"_s, {file});
}

bool TDatabase::checkFile(const QString& file, QString* error)
{
    const QString name = uniqueConnectionName(u"Check-"_s);
    QString reason;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Engine::driverName(), name);
        db.setDatabaseName(file);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        if (!db.open()) {
            reason = errorText(db.lastError());
        } else {
            QSqlQuery q(db);
            if (!q.exec(u"PRAGMA integrity_check"_s))
                reason = errorText(q.lastError());
            else if (!q.next())
                reason = u"PRAGMA integrity_check"_s;
            else if (q.value(0).toString() != u"ok"_s)
                reason = q.value(0).toString();
            q.finish();
            // A sound file of another program, or one without a table the data module opens, would be
            // taken in and then fail to open: every table and field of the schema must be there.
            if (reason.isEmpty())
                reason = missingSchemaPart(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!reason.isEmpty() && error)
        *error = reason;
    return reason.isEmpty();
}

void TDatabase::registerDataSet(TDataSet* ds)
{
    if (!m_dataSets.contains(ds))
        m_dataSets.append(ds);
}

void TDatabase::unregisterDataSet(TDataSet* ds)
{
    m_dataSets.removeAll(ds);
}

TTransaction::TTransaction(TDatabase& db) : m_db(db)
{
    m_db.begin();
}

TTransaction::~TTransaction()
{
    if (!m_done)
        m_db.rollback();
}

void TTransaction::commit()
{
    m_db.commit();
    m_done = true;
}

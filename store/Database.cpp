#include "Database.h"

#include "AuditTrail.h"
#include "Conflict.h"
#include "DataSet.h"
#include "Engine.h"
#include "EngineError.h"
#include "ResidentSeal.h"
#include "Schema.h"
#include "SchemaCheck.h"
#include "ServerBackup.h"
#include "ServerConnection.h"
#include "SqlErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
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

// The first column of every row of a prepared read, as text.
QStringList firstColumn(QSqlQuery& q)
{
    if (!q.exec())
        throw EngineError(errorText(q.lastError()));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

const QString CommitRolledBackText = u"앞선 오류로 서버가 작업 전체를 취소하여 저장되지 않았습니다."_s;
constexpr size_t ScalarStatements = 32; // prepared look-ups kept; beyond it they are made again

void bindAll(QSqlQuery& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
}

} // namespace

// The columns of a table as the driver reports them; none for a table that is not there. The server's
// driver takes the name as it is stored there, in lower case.
static QStringList columnsOf(const QSqlDatabase& db, const QString& table)
{
    QStringList out;
    const QSqlRecord rec = db.record(SqlDialect::forDriver(db.driverName()).name(table));
    for (int i = 0; i < rec.count(); ++i)
        out << rec.fieldName(i);
    return out;
}

QString MissingSchemaPart(const QSqlDatabase& db)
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

QString MissingSchemaPart(TDatabase& db)
{
    return MissingSchemaPart(db.connection());
}

TDatabase::TDatabase(QObject* parent)
    : QObject(parent), m_connectionName(uniqueConnectionName(u"Database-"_s))
{
    // Changes that arrive together (a check-in writes a visit and a member) are read once: the server tells
    // them at the commit in one message, and the timer fires once they have all been taken in.
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(0);
    connect(&m_changeTimer, &QTimer::timeout, this, [this] {
        const QSet<QString> tables = std::exchange(m_changed, {});
        for (const QString& table : tables)
            Q_EMIT changedElsewhere(table);
    });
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
    if (ServerConnection::configured())
        openServer();
    else
        openFile(databaseFile());
}

void TDatabase::openLocal(const QString& dataPath)
{
    close();
    m_dataPath = QDir::cleanPath(dataPath);
    openFile(databaseFile());
}

void TDatabase::openFile(const QString& file)
{
    m_dialect = &SqlDialect::sqlite();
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

void TDatabase::openServer()
{
    m_dialect = &SqlDialect::server();
    if (!QSqlDatabase::isDriverAvailable(ServerConnection::DriverName))
        throw EngineError(u"PostgreSQL 드라이버(libqt6sql6-psql)를 설치하세요."_s);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(ServerConnection::DriverName, m_connectionName);
        try {
            ServerConnection::open(db, ServerConnection::settings());
        } catch (const EngineError&) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw;
        }
    }
    try {
        // Every commit waits for the server's log to reach its disk, whatever the server's default.
        exec(u"SET synchronous_commit = on"_s);
        exec(u"SET client_min_messages = warning"_s);
        // Text that ignores case as SQLite's NOCASE does; a database made by its owner may create it.
        if (!scalar(u"SELECT 1 FROM pg_extension WHERE extname = 'citext'"_s).isValid())
            exec(u"CREATE EXTENSION IF NOT EXISTS citext"_s);
        listenForChanges();
    } catch (const EngineError& e) {
        close();
        throw EngineError(u"데이터베이스 서버를 준비할 수 없습니다 (citext 확장이 필요합니다).\n"_s +
                          e.message());
    }
}

void TDatabase::listenForChanges()
{
    QSqlDriver* driver = connection().driver();
    if (!driver->subscribeToNotification(changesChannel()))
        throw EngineError(SqlErrorText(driver->lastError()));
    connect(driver, &QSqlDriver::notification, this,
            [this](const QString& name, QSqlDriver::NotificationSource source, const QVariant& payload) {
                // The desk's own changes are shown as it makes them.
                if (name != changesChannel() || source == QSqlDriver::SelfSource)
                    return;
                m_changed.insert(payload.toString().toLower());
                if (!m_changeTimer.isActive())
                    m_changeTimer.start();
            });
}

void TDatabase::lockForWrites(const QString& table)
{
    Q_ASSERT(m_depth > 0);
    if (isServer())
        exec(u"LOCK TABLE "_s + m_dialect->name(table) + u" IN SHARE ROW EXCLUSIVE MODE"_s);
}

void TDatabase::close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    for (TDataSet* ds : std::as_const(m_dataSets))
        ds->close();
    m_scalars.clear();
    m_changeTimer.stop();
    m_changed.clear();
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
    // The server prepares only reads and writes of rows: a statement of the schema runs as it is.
    if (values.isEmpty()) {
        if (!q.exec(sql))
            ThrowSqlError(q.lastError());
        return;
    }
    if (!q.prepare(sql))
        ThrowSqlError(q.lastError());
    bindAll(q, values);
    if (!q.exec())
        ThrowSqlError(q.lastError());
}

QVariant TDatabase::scalar(const QString& sql, const QVariantList& values)
{
    if (isServer() && values.isEmpty()) {
        // Transaction statements and reads without values: the server cannot prepare the former, and
        // the latter gain nothing from it.
        QSqlQuery q(connection());
        if (!q.exec(sql))
            ThrowSqlError(q.lastError());
        return q.next() ? q.value(0) : QVariant();
    }
    // Look-ups such as "is this member number in use" run again and again: their statements are kept
    // prepared. Each is reset after its one row, so none holds a read open.
    auto it = m_scalars.find(sql);
    if (it == m_scalars.end()) {
        if (m_scalars.size() >= ScalarStatements)
            m_scalars.clear();
        auto q = std::make_unique<QSqlQuery>(connection());
        q->setForwardOnly(m_dialect->forwardOnlyReads());
        if (!q->prepare(sql))
            ThrowSqlError(q->lastError());
        it = m_scalars.emplace(sql, std::move(q)).first;
    }
    QSqlQuery& q = *it->second;
    bindAll(q, values);
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        q.finish();
        ThrowSqlError(error);
    }
    const QVariant value = q.next() ? q.value(0) : QVariant();
    q.finish();
    return value;
}

bool TDatabase::tableExists(const QString& table)
{
    if (isServer())
        return scalar(u"SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                      "AND table_name = lower(?)"_s,
                      {table})
                   .toInt() > 0;
    return scalar(u"SELECT count(*) FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"_s,
                  {table})
               .toInt() > 0;
}

QStringList TDatabase::columnNames(const QString& table)
{
    if (!isServer())
        return columnsOf(connection(), table);
    // The server's row number of a table without one of its own is the engine's, not the schema's.
    QSqlQuery q(connection());
    q.prepare(u"SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
              "AND table_name = lower(?) AND column_name <> ? ORDER BY ordinal_position"_s);
    q.addBindValue(table);
    q.addBindValue(m_dialect->rowIdColumn());
    return firstColumn(q);
}

QStringList TDatabase::indexNames(const QString& table)
{
    QSqlQuery q(connection());
    q.setForwardOnly(m_dialect->forwardOnlyReads());
    if (isServer())
        q.prepare(u"SELECT lower(i.relname) FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                  "JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
                  "WHERE n.nspname = current_schema() AND t.relname = lower(?) AND NOT x.indisprimary "
                  "ORDER BY 1"_s);
    else
        q.prepare(u"SELECT lower(name) FROM sqlite_master WHERE type='index' AND tbl_name=? COLLATE NOCASE "
                  "AND sql IS NOT NULL ORDER BY name"_s);
    q.addBindValue(table);
    return firstColumn(q);
}

void TDatabase::begin()
{
    // A batch job opens and releases a savepoint for every row: their statements are kept prepared.
    scalar(m_depth == 0 ? m_dialect->beginTransaction() : u"SAVEPOINT sp%1"_s.arg(m_depth));
    ++m_depth;
}

void TDatabase::commit()
{
    Q_ASSERT(m_depth > 0);
    if (m_depth == 1 && isServer()) {
        // After a refused statement the server ends the whole transaction, and a COMMIT then rolls it back
        // without an error of its own; the driver's commit tells that case apart, so nothing is reported as
        // saved that was not. As on SQLite, a failed commit leaves the depth for the caller's rollback.
        QSqlDatabase db = connection();
        if (!db.commit()) {
            const QSqlError error = db.lastError();
            if (error.nativeErrorCode().isEmpty())
                throw EngineError(CommitRolledBackText);
            ThrowSqlError(error);
        }
        --m_depth;
        return;
    }
    scalar(m_depth == 1 ? u"COMMIT"_s : u"RELEASE sp%1"_s.arg(m_depth - 1));
    --m_depth;
}

void TDatabase::rollbackQuietly()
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
}

void TDatabase::rollback()
{
    rollbackQuietly();
    Q_EMIT rolledBack();
    for (TDataSet* ds : std::as_const(m_dataSets)) {
        if (ds->active())
            ds->refresh();
    }
}

void TDatabase::renameField(const QString& table, const QString& from, const QString& to)
{
    exec(u"ALTER TABLE "_s + m_dialect->name(table) + u" RENAME COLUMN "_s + m_dialect->name(from) +
         u" TO "_s + m_dialect->name(to));
}

void TDatabase::packTable(const QString& table)
{
    if (!tableExists(table))
        throw EngineError(u"테이블을 찾을 수 없습니다: "_s + table);
    if (isServer()) {
        exec(u"REINDEX TABLE "_s + m_dialect->name(table));
        exec(u"VACUUM "_s + m_dialect->name(table));
        return;
    }
    exec(u"REINDEX \"%1\""_s.arg(table));
    // Free pages belong to the whole file: the first pack of a run gives them back, the rest find none.
    if (scalar(u"PRAGMA freelist_count"_s).toLongLong() > 0)
        exec(u"VACUUM"_s);
}

void TDatabase::snapshotTo(const QString& file)
{
    if (isServer()) {
        ServerBackup::dump(*this, file);
        return;
    }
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
                reason = MissingSchemaPart(db);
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

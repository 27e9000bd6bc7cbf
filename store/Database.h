#pragma once

#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include "SqlDialect.h"

#include <memory>
#include <unordered_map>

class TDataSet;

// The connection to the one database of a data folder: its SQLite file, or the PostgreSQL server that
// Install.ini names for several desks. Only store/ sees the driver underneath.
//
// Durability (SQLite): the file runs in WAL mode with synchronous=FULL. Every commit (each post and delete
// outside a transaction, or the end of a transaction) is fsynced to the log before control returns, so a
// power cut loses nothing that was posted; WAL needs one sync per commit where a rollback journal needs
// several, and a backup can take a consistent snapshot while the desk keeps writing. On the server every
// commit waits for the server's log to reach its disk (synchronous_commit on, set for the session).
class TDatabase : public QObject
{
    Q_OBJECT
public:
    explicit TDatabase(QObject* parent = nullptr);
    ~TDatabase() override;

    static QString fileName(); // "Drivana.db"
    // The files the engine keeps beside a database file while it is live (log, shared memory, journal):
    // never archived, and one left beside a restored database would be replayed into it.
    static QStringList sideFiles(const QString& databaseName);
    static bool isSideFile(const QString& fileName, const QString& databaseName); // case ignored

    // Opens (creating when missing) the database of a data folder. Throws EngineError naming the file when
    // it is not a database this engine can open; nothing in the folder is changed then.
    void open(const QString& dataPath);
    // Opens the SQLite file of a folder whatever Install.ini names: a folder an import stages its tables in.
    void openLocal(const QString& dataPath);
    void close();
    bool isOpen() const;
    QString dataPath() const { return m_dataPath; }
    QString databaseFile() const;
    // Whether the tables live on the PostgreSQL server that Install.ini names rather than in the file.
    bool isServer() const { return m_dialect->isServer(); }
    const SqlDialect& dialect() const { return *m_dialect; }

    // Statements without a result; values bound in order. Throws EngineError.
    void exec(const QString& sql, const QVariantList& values = {});
    // The first column of the first row, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    bool tableExists(const QString& table);
    QStringList columnNames(const QString& table);
    QStringList indexNames(const QString& table); // the named indexes this engine made, in lower case

    // Transactions nest: the outermost is a transaction, inner ones are savepoints. Use TTransaction.
    void begin();
    void commit();
    void rollback();
    // A rollback that leaves the open components as they are: for a write of one component that failed and
    // keeps its edit.
    void rollbackQuietly();
    int transactionDepth() const { return m_depth; }

    // Inside a transaction: no other desk writes the table until the transaction ends (readers go on). For
    // work that reads the table to write it, such as the cash book's balances. SQLite's write transaction
    // holds the whole file already.
    void lockForWrites(const QString& table);

    // Exclusive maintenance: rename a field keeping its type and data; pack a table (free space dropped,
    // indexes rebuilt). Throw EngineError.
    void renameField(const QString& table, const QString& from, const QString& to);
    void packTable(const QString& table);

    // A consistent copy of the live database into `file`, which must not exist: a copy of the SQLite file,
    // or on the server its dump (pg_dump's custom format).
    void snapshotTo(const QString& file);
    // Whether a database file apart from the live one is one this program can work on: it opens read-only,
    // passes the integrity check and holds every table of the schema with every field. False with the
    // reason otherwise.
    static bool checkFile(const QString& file, QString* error);

    // store/ internal: the connection for table components and queries.
    QSqlDatabase connection() const;
    void registerDataSet(TDataSet* ds);
    void unregisterDataSet(TDataSet* ds);

    // The name of the server's notifications of changed tables.
    static QString changesChannel() { return QStringLiteral("drivana_changes"); }

Q_SIGNALS:
    // After a rollback every open component reads its rows anew: they may have shown rows that are gone.
    void rolledBack();
    // Another desk changed a table (its name in lower case); the table components read it anew.
    void changedElsewhere(const QString& table);

private:
    void openFile(const QString& file);
    void openServer();
    void listenForChanges();

    QString m_connectionName;
    const SqlDialect* m_dialect = &SqlDialect::sqlite();
    QString m_dataPath;
    int m_depth = 0;
    QList<TDataSet*> m_dataSets;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_scalars;
    QSet<QString> m_changed; // tables other desks changed, told together
    QTimer m_changeTimer;
};

// Rolls back in its destructor unless committed: every write of several rows that belong together uses it.
class TTransaction
{
public:
    explicit TTransaction(TDatabase& db);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;
    void commit();

private:
    TDatabase& m_db;
    bool m_done = false;
};

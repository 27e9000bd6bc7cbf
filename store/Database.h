#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <memory>
#include <unordered_map>

class TDataSet;

// The connection to the one database file of a data folder. Only store/ sees the driver underneath.
//
// Durability: the file runs in WAL mode with synchronous=FULL. Every commit (each post and delete outside a
// transaction, or the end of a transaction) is fsynced to the log before control returns, so a power cut
// loses nothing that was posted; WAL needs one sync per commit where a rollback journal needs several, and
// a backup can take a consistent snapshot while the desk keeps writing.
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
    void close();
    bool isOpen() const;
    QString dataPath() const { return m_dataPath; }
    QString databaseFile() const;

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
    int transactionDepth() const { return m_depth; }

    // Exclusive maintenance: rename a field keeping its type and data; pack a table (free space dropped,
    // indexes rebuilt). Throw EngineError.
    void renameField(const QString& table, const QString& from, const QString& to);
    void packTable(const QString& table);

    // A consistent copy of the live database into `file`, which must not exist.
    void snapshotTo(const QString& file);
    // Whether a database file apart from the live one is one this program can work on: it opens read-only,
    // passes the integrity check and holds every table of the schema with every field. False with the
    // reason otherwise.
    static bool checkFile(const QString& file, QString* error);

    // store/ internal: the connection for table components and queries.
    QSqlDatabase connection() const;
    void registerDataSet(TDataSet* ds);
    void unregisterDataSet(TDataSet* ds);

Q_SIGNALS:
    // After a rollback every open component reads its rows anew: they may have shown rows that are gone.
    void rolledBack();

private:
    QString m_connectionName;
    QString m_dataPath;
    int m_depth = 0;
    QList<TDataSet*> m_dataSets;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_scalars;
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

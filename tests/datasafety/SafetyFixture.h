#pragma once

// What the backup and restore tests share: a live database in the data folder driven through Qt SQL the
// way the table engine will drive it, the engine callbacks built on it, and outside checks of archives.

#include "BackupJob.h"
#include "RestoreJob.h"
#include "ZipObserver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QUuid>

namespace SafetyFixture {

using namespace Qt::StringLiterals;

inline QString uniqueConnection()
{
    return u"conn-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Runs fn with a connection of its own on file, closed and removed afterwards.
template <typename Fn> auto withConnection(const QString& file, Fn fn)
{
    const QString name = uniqueConnection();
    struct Remove
    {
        QString name;
        ~Remove() { QSqlDatabase::removeDatabase(name); }
    } remove{name};
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
    db.setDatabaseName(file);
    if (!db.open())
        return decltype(fn(db))();
    auto value = fn(db);
    db.close();
    return value;
}

// The rows of Gomast as "Gono:Name", in key order; empty when the file cannot be read as a database.
inline QStringList rowsOf(const QString& file)
{
    return withConnection(file, [](QSqlDatabase& db) {
        QStringList rows;
        QSqlQuery q(db);
        if (!q.exec(u"SELECT Gono, Name FROM Gomast ORDER BY Gono"_s))
            return QStringList{QString(u"<error: "_s + q.lastError().text() + u">"_s)};
        while (q.next())
            rows << q.value(0).toString() + u':' + q.value(1).toString();
        return rows;
    });
}

// The rows rowsOf() gives for members first..last as LiveDatabase inserts them ("7:회원7"), each name with
// `suffix` after it.
inline QStringList rowRange(int first, int last, const QString& suffix = {})
{
    QStringList rows;
    for (int i = first; i <= last; ++i)
        rows << u"%1:회원%1%2"_s.arg(i).arg(suffix);
    return rows;
}

inline QString integrityOf(const QString& file)
{
    return withConnection(file, [](QSqlDatabase& db) -> QString {
        QSqlQuery q(db);
        if (!q.exec(u"PRAGMA integrity_check"_s) || !q.next())
            return u"<error: "_s + q.lastError().text() + u">"_s;
        return q.value(0).toString();
    });
}

// The table component of the tests: one connection kept open on the live database in WAL mode, with
// automatic checkpoints off so committed rows stay in the WAL until it closes.
class LiveDatabase
{
public:
    explicit LiveDatabase(QString file) : m_file(std::move(file)), m_name(uniqueConnection()) {}
    ~LiveDatabase()
    {
        close();
        QSqlDatabase::removeDatabase(m_name);
    }

    bool open()
    {
        QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                         : QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        db.setDatabaseName(m_file);
        if (!db.open())
            return false;
        return exec(u"PRAGMA journal_mode=WAL"_s) && exec(u"PRAGMA wal_autocheckpoint=0"_s) &&
               exec(u"CREATE TABLE IF NOT EXISTS Gomast (Gono INTEGER PRIMARY KEY, Name TEXT)"_s) &&
               exec(u"SELECT count(*) FROM Gomast"_s);
    }
    void close()
    {
        if (QSqlDatabase::contains(m_name))
            QSqlDatabase::database(m_name, false).close();
    }
    bool isOpen() const
    {
        return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
    }

    bool exec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(sql)) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            return false;
        }
        return true;
    }
    // Rows first..last named "회원<n><suffix>", committed at once.
    bool insert(int first, int last, const QString& suffix = {})
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (!db.transaction())
            return false;
        QSqlQuery q(db);
        q.prepare(u"INSERT INTO Gomast (Gono, Name) VALUES (?, ?)"_s);
        for (int i = first; i <= last; ++i) {
            q.addBindValue(i);
            q.addBindValue(u"회원%1%2"_s.arg(i).arg(suffix));
            if (!q.exec())
                return false;
        }
        return db.commit();
    }

private:
    QString m_file;
    QString m_name;
};

// The engine callbacks as the store will give them.
inline bool snapshot(const QString& live, const QString& target, QString* error)
{
    return withConnection(live, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(u"VACUUM INTO ?"_s);
        q.addBindValue(target);
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
        return true;
    });
}

inline bool verify(const QString& file, QString* error)
{
    const QString result = integrityOf(file);
    if (result != u"ok"_s)
        *error = result.isEmpty() ? u"cannot open"_s : result;
    return result == u"ok"_s;
}

// Everything under folder, relative path -> contents, to compare byte for byte.
inline QMap<QString, QByteArray> contentsOf(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files.insert(QDir(folder).relativeFilePath(path),
                     f.open(QIODevice::ReadOnly) ? f.readAll() : "<unreadable>");
    }
    return files;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Debian's Python, found before any version manager's shims on the path.
inline QString python()
{
    const QString system = QStandardPaths::findExecutable(u"python3"_s, {u"/usr/bin"_s});
    return system.isEmpty() ? u"python3"_s : system;
}

struct ProcessResult
{
    int exitCode = -1;
    QString output;
};

inline ProcessResult run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, u"<did not finish>"_s};
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

// Python's zipfile reads the archive: names, methods, dates, its own CRC test; optionally extracts one entry.
inline QJsonObject pythonInspect(const QString& archive, const QString& extractName = {},
                                 const QString& extractTo = {})
{
    static const QString script = uR"(
import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
out = {"bad": z.testzip(), "entries": [
    {"name": i.filename, "method": i.compress_type, "date": "%04d-%02d-%02d %02d:%02d:%02d" % i.date_time,
     "size": i.file_size} for i in z.infolist()]}
if len(sys.argv) > 3:
    open(sys.argv[3], "wb").write(z.read(sys.argv[2]))
print(json.dumps(out))
)"_s;
    QStringList arguments{u"-c"_s, script, archive};
    if (!extractName.isEmpty())
        arguments << extractName << extractTo;
    const ProcessResult r = run(python(), arguments);
    if (r.exitCode != 0) {
        qWarning("python3: %s", qPrintable(r.output));
        return {};
    }
    return QJsonDocument::fromJson(r.output.toUtf8()).object();
}

// The entry names of an archive as pythonInspect() lists them.
inline QStringList entryNames(const QJsonObject& inspected)
{
    QStringList names;
    const QJsonArray entries = inspected.value(u"entries"_s).toArray();
    for (const QJsonValue& e : entries)
        names << e.toObject().value(u"name"_s).toString();
    return names;
}

// Builds an archive with a Python snippet; `p` is its path and zipfile, zlib and struct are imported.
inline bool pythonBuild(const QString& archive, const QString& body)
{
    const QString script = u"import sys, zipfile, zlib, struct\np = sys.argv[1]\n"_s + body;
    const ProcessResult r = run(python(), {u"-c"_s, script, archive});
    if (r.exitCode != 0)
        qWarning("python3: %s", qPrintable(r.output));
    return r.exitCode == 0;
}

// Records what a job tells its screen.
struct Recorder
{
    QStringList files;
    QStringList statuses;
    QList<int> totals;
    QString archive;
    int listClears = 0;
    bool fileBarInRange = true;

    ZipObserver observer()
    {
        ZipObserver o;
        o.archiveStarted = [this](const QString& path) { archive = path; };
        o.fileStarted = [this](const QString& name) { files << name; };
        o.progress = [this](int file, int total) {
            fileBarInRange = fileBarInRange && file >= 0 && file <= 100;
            totals << total;
        };
        o.status = [this](const QString& text) { statuses << text; };
        o.listCleared = [this] {
            ++listClears;
            files.clear();
        };
        return o;
    }
};

} // namespace SafetyFixture

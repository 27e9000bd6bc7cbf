#pragma once

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

// Volumes of a busy range after some years.
struct Volumes
{
    int members = 100'000;
    int visits = 2'000'000;
    int registrations = 300'000;
    int sales = 1'000'000; // goods sales and payments
    int tickets = 200'000;
    int coupons = 100'000;
    int personalLockers = 400;
    int clubLockers = 300;
    int cashBook = 50'000;
};

// Fills the program folder's data folder (made by the start-up steps) with generated rows, deterministic
// for a seed. Returns false with a reason printed when the folder cannot be prepared.
bool GenerateData(const QString& programFolder, const Volumes& v, unsigned seed = 1);

QString GeneratedNumber(int i); // "000001"...

// Runs `work` `rounds` times and returns the median time of one round in microseconds.
double MedianMicros(int rounds, const std::function<void(int round)>& work);

// The program folder given on the command line, with generated data made there when it has none; empty
// (after saying why) when it cannot be had.
QString BenchFolder(int argc, char* argv[], const char* usage);
// Copies a generated program folder's database (and its Drivana.ini, when there is one) into `to`, for a
// benchmark that must not write to the source.
bool CopyGeneratedData(const QString& from, const QString& to);
// Copies `source`'s data into `work` and starts there as the program does (the program folder set, the data
// folder prepared); false after saying why.
bool StartOnCopy(const QString& source, const QString& work);

// The program's work and the plain work it is set beside, timed in alternating rounds so that both meet the
// same machine (a neighbour's load, the state of the page cache); the median of each.
struct PairTimes
{
    double ours = 0;
    double plain = 0;
};
// `untimed`, when given, runs before each round of either side without being counted (ours: which side);
// it brings both to the same starting point, caches included.
PairTimes MedianPair(int rounds, const std::function<void(int round)>& ours,
                     const std::function<void(int round)>& plain,
                     const std::function<void(int round, bool ours)>& untimed = {});

// The same file opened the plain way, for the figures the program's work is set beside.
class PlainDatabase
{
public:
    explicit PlainDatabase(const QString& file);
    // A connection to a PostgreSQL server: `host` a name or a Unix socket's folder.
    PlainDatabase(const QString& host, const QString& database, const QString& user, const QString& password);
    ~PlainDatabase();
    PlainDatabase(const PlainDatabase&) = delete;
    PlainDatabase& operator=(const PlainDatabase&) = delete;
    QSqlDatabase& db() { return m_db; }
    QSqlQuery prepare(const QString& sql) const;

private:
    static inline int s_connections = 0;
    QString m_name =
        QStringLiteral("plain-") + QString::number(++s_connections); // several may be open at once
    QSqlDatabase m_db;
};

// The audit trail's entries written the plain way, so that the plain side of a change writes every row the
// program writes: one prepared insert of an entry of the usual size.
class PlainAudit
{
public:
    explicit PlainAudit(const PlainDatabase& p);
    void write(const QString& table, const QString& row, const QString& changes);

private:
    QSqlQuery m_insert;
};
// The number of entries in the audit trail, to check that both sides wrote as many.
qint64 AuditEntries(const PlainDatabase& p);

// The plain reads of a member's five histories (Visit, Registry, Inout, Inout3, RacaUsed) by member number,
// in the tables' order.
std::vector<QSqlQuery> HistoryQueries(const PlainDatabase& p);

class TDataSet;

constexpr int Screen = 40; // rows in the first screen of a maximised viewer

// What a viewer's first paint reads of a component: the count and every visible cell of the first screen;
// returns the cells that hold text.
int FirstScreen(TDataSet& ds);

// Reads the rows of an executed statement (at most `limit`), every column of each; returns the count.
int ReadAll(QSqlQuery& q, int limit = -1);
// Binds, runs and reads.
int ExecRead(QSqlQuery& q, const QVariantList& values = {}, int limit = -1);

void Report(const char* what, double ours, double plain);
void Report(const char* what, PairTimes times);
void Note(const char* what, double ours);

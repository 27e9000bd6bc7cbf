#pragma once

#include <QElapsedTimer>
#include <QString>

#include <exception>
#include <functional>

class TDatabase;

// A job that writes many rows (a yearly refresh, a bank of lockers, balances, a summary, a clean-up).
// One durable commit per row would take minutes and one transaction over the whole job would hold the file
// for as long, so the rows go in batches: a transaction committed every few hundred rows or a fraction of a
// second, whichever comes first. Each row is written under a savepoint of its batch: an engine error undoes
// that row alone, the rows before it are committed, and the job stops.
//
//     TBatchJob job(db, total, progress);
//     for (...) if (!job.row([&] { ...write one row... })) break;
//     const TBatchJob::Outcome out = job.finish();
//
// Started inside a caller's transaction, the batches are savepoints of it and the caller's commit makes
// them durable.
// How often a batch is committed: after this many rows or this long, whichever comes first.
struct TBatchPace
{
    int rows = 500;
    int milliseconds = 200;
};

class TBatchJob
{
public:
    using Pace = TBatchPace;
    using Progress = std::function<void(int done, int total)>;

    struct Outcome
    {
        bool stopped = false; // the engine refused a row; `error` holds its message
        int done = 0;         // rows written and committed
        QString error;
    };

    // Tells progress (0, total) at once and (rows done, total) after each row.
    TBatchJob(TDatabase& db, int total, Progress progress = {}, Pace pace = {});
    // A job left without finish() (an exception of the caller's) keeps the rows it had written.
    ~TBatchJob();
    TBatchJob(const TBatchJob&) = delete;
    TBatchJob& operator=(const TBatchJob&) = delete;

    // A row written by one statement is undone by the engine itself when refused: it needs no savepoint.
    enum class Row { Statements, OneStatement };

    // Writes one row. False when the engine refused it (the job has stopped: the row is undone, the rows
    // before it are committed) or when the job had stopped already; `write` is not called then.
    template <typename Write> bool row(Write&& write, Row kind = Row::Statements)
    {
        if (m_stopped)
            return false;
        try {
            beginRow(kind == Row::Statements);
            write();
            endRow();
        } catch (...) {
            failRow(std::current_exception()); // rethrows what is not an engine error
            return false;
        }
        afterRow();
        return !m_stopped;
    }

    // Commits the last batch; when it returns the rows are on disk.
    Outcome finish();

    int done() const { return m_done; }
    bool stopped() const { return m_stopped; }

private:
    void beginRow(bool savepoint);
    void endRow();
    void afterRow();
    void failRow(std::exception_ptr error);
    void commitBatch();

    TDatabase& m_db;
    int m_total;
    Progress m_progress;
    Pace m_pace;
    int m_done = 0;      // rows written, committed or in the open batch
    int m_committed = 0; // rows committed
    int m_inBatch = 0;   // rows in the open batch
    bool m_batchOpen = false;
    bool m_rowOpen = false;
    bool m_stopped = false;
    bool m_finished = false;
    QString m_error;
    QElapsedTimer m_batchTime;
};

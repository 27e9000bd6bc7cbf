#include "BatchJob.h"

#include "Database.h"
#include "EngineError.h"

TBatchJob::TBatchJob(TDatabase& db, int total, Progress progress, Pace pace)
    : m_db(db), m_total(total), m_progress(std::move(progress)), m_pace(pace)
{
    if (m_progress)
        m_progress(0, m_total);
}

TBatchJob::~TBatchJob()
{
    if (m_finished)
        return;
    try {
        commitBatch();
    } catch (...) {
        // A destructor has no one to tell; what could not be committed is rolled back by the engine.
    }
}

void TBatchJob::beginRow(bool savepoint)
{
    if (!m_batchOpen) {
        m_db.begin();
        m_batchOpen = true;
        m_inBatch = 0;
        m_batchTime.start();
    }
    // A refused statement undoes itself on SQLite; the server ends the whole transaction instead, so
    // there every row gets its savepoint and the rows before it stay.
    if (savepoint || m_db.isServer()) {
        m_db.begin();
        m_rowOpen = true;
    }
}

void TBatchJob::endRow()
{
    if (m_rowOpen) {
        m_db.commit();
        m_rowOpen = false;
    }
}

void TBatchJob::afterRow()
{
    ++m_done;
    ++m_inBatch;
    if (m_inBatch >= m_pace.rows || m_batchTime.elapsed() >= m_pace.milliseconds)
        commitBatch();
    if (m_progress && !m_stopped)
        m_progress(m_done, m_total);
}

void TBatchJob::failRow(std::exception_ptr error)
{
    // The row is undone whole, whatever part of it was written.
    if (m_rowOpen) {
        m_rowOpen = false;
        m_db.rollback();
    }
    try {
        std::rethrow_exception(error);
    } catch (const EngineError& e) {
        m_stopped = true;
        m_error = e.message();
        commitBatch();
    }
}

void TBatchJob::commitBatch()
{
    if (!m_batchOpen)
        return;
    m_batchOpen = false;
    try {
        m_db.commit();
        m_committed = m_done;
    } catch (const EngineError& e) {
        // The batch is lost (a full disk, say): the job stops at the last batch that reached the file.
        m_db.rollback();
        m_done = m_committed;
        if (!m_stopped) {
            m_stopped = true;
            m_error = e.message();
        }
    }
}

TBatchJob::Outcome TBatchJob::finish()
{
    commitBatch();
    m_finished = true;
    return {m_stopped, m_committed, m_error};
}

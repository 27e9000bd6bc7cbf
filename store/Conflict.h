#pragma once

#include "Database.h"
#include "EngineError.h"

#include <utility>

class QSqlError;

// The server broke this desk's transaction off because it and another desk's could not both go on (a
// deadlock, or a serialization conflict). Nothing of the transaction was written, so the whole unit of work
// can simply run again.
class ConflictError : public EngineError
{
public:
    using EngineError::EngineError;
};

// Throws the engine error of a failed statement as the operator reads it (SqlErrorText): a ConflictError
// for the server's conflict states.
[[noreturn]] void ThrowSqlError(const QSqlError& error);

// Runs `work`, a unit that makes its own transaction, again when the server broke it off for a conflict
// with another desk; `again` runs before each new attempt (to put back what the rollback took from the
// components, such as a row the operator typed). A desk that loses a few times in a row is told. Inside an
// outer transaction the error goes on to the outer unit, which alone can run again.
template <typename Work, typename Again>
decltype(auto) RetryOnConflict(TDatabase& db, Work&& work, Again&& again)
{
    constexpr int Attempts = 5;
    for (int attempt = 1;; ++attempt) {
        try {
            return work();
        } catch (const ConflictError&) {
            if (attempt >= Attempts || db.transactionDepth() > 0)
                throw;
        }
        again();
    }
}

template <typename Work> decltype(auto) RetryOnConflict(TDatabase& db, Work&& work)
{
    return RetryOnConflict(db, std::forward<Work>(work), [] {});
}

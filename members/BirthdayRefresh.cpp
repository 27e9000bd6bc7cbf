#include "BirthdayRefresh.h"

#include "BatchJob.h"
#include "Birthday.h"
#include "Dm.h"
#include "Query.h"

using namespace Qt::StringLiterals;

namespace {

// Grids bound to the member table stay still during the pass instead of repainting each row.
class FrozenSource
{
public:
    explicit FrozenSource(TDataSource* source) : m_source(source), m_wasEnabled(source->enabled())
    {
        m_source->setEnabled(false);
    }
    ~FrozenSource() { m_source->setEnabled(m_wasEnabled); }
    FrozenSource(const FrozenSource&) = delete;
    FrozenSource& operator=(const FrozenSource&) = delete;

private:
    TDataSource* m_source;
    bool m_wasEnabled;
};

} // namespace

BirthdayRefresh::Outcome BirthdayRefresh::run(TDm& dm, const Progress& progress, const QDate& today)
{
    TTable& shared = *dm.DbGomast;
    Outcome outcome;
    if (shared.isEmpty())
        return outcome;

    const FrozenSource frozen(dm.DsGomast);
    shared.cancel();
    // The pass reads the members with one query and writes each with one statement kept prepared (the
    // engine keeps the statements it runs through scalar()): walking the shared
    // component would make the member's five histories follow every row.
    TQuery members(dm.Database);
    members.setSql(u"SELECT No, Gono, BirthDay, bEm FROM GoMast ORDER BY No"_s);
    members.open();
    const QString both = u"UPDATE GoMast SET yBirthDay = ?, Nai = ? WHERE No = ?"_s;
    const QString ageOnly = u"UPDATE GoMast SET Nai = ? WHERE No = ?"_s;

    TBatchJob job(dm.Database, members.recordCount(), progress);
    QString stoppedAt;
    for (members.first(); !members.eof(); members.next()) {
        const std::optional<Birthday::ThisYear> now =
            Birthday::thisYear(members.field(2).asString(), members.field(3).asString(), today);
        const QVariant no = members.field(0).value();
        const bool written = job.row(
            [&] {
                if (!now)
                    return; // no birth date: nothing to change
                if (now->yBirthDay)
                    dm.Database.scalar(both, {*now->yBirthDay, now->age, no});
                else
                    dm.Database.scalar(ageOnly, {now->age, no});
            },
            TBatchJob::Row::OneStatement);
        if (!written) {
            stoppedAt = members.field(1).asString();
            break;
        }
    }
    const TBatchJob::Outcome done = job.finish();
    // The shared component reads the rows anew and stands where the pass stopped.
    shared.refresh();
    if (stoppedAt.isEmpty() || !shared.locate(u"Gono"_s, stoppedAt))
        shared.last();
    outcome.posted = done.done;
    if (done.stopped) {
        outcome.result = Result::Stopped;
        outcome.error = done.error;
        return outcome;
    }
    outcome.result = Result::Done;
    return outcome;
}

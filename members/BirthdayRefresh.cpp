#include "BirthdayRefresh.h"

#include "BatchJob.h"
#include "Birthday.h"
#include "Dm.h"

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
    TTable& members = *dm.DbGomast;
    Outcome outcome;
    if (members.isEmpty())
        return outcome;

    const FrozenSource frozen(dm.DsGomast);
    // Field positions once, not a lookup by name for every member.
    const int birthDay = members.fieldIndex(u"BirthDay"_s);
    const int calendarMark = members.fieldIndex(u"bEm"_s);
    const int yBirthDay = members.fieldIndex(u"yBirthDay"_s);
    const int age = members.fieldIndex(u"Nai"_s);

    TBatchJob job(dm.Database, members.recordCount(), progress);
    members.first();
    while (!members.eof()) {
        const bool written = job.row([&] {
            members.edit();
            const std::optional<Birthday::ThisYear> now = Birthday::thisYear(
                members.field(birthDay).asString(), members.field(calendarMark).asString(), today);
            if (now) {
                if (now->yBirthDay)
                    members.field(yBirthDay).setAsString(*now->yBirthDay);
                members.field(age).setAsInteger(now->age);
            }
            members.post();
        });
        if (!written)
            break;
        members.next();
    }
    const TBatchJob::Outcome done = job.finish();
    members.cancel(); // a refused row is given up, not left half edited
    outcome.posted = done.done;
    if (done.stopped) {
        outcome.result = Result::Stopped;
        outcome.error = done.error;
        return outcome;
    }
    outcome.result = Result::Done;
    return outcome;
}

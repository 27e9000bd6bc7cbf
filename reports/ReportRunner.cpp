/*
 * Runs catalogue reports against the data module: the report is looked up by number, its query is
 * built from the request and today's date, and the result is opened on a shared query with its
 * parameters bound by name. Report results go to QrAnalyze and recipient lists go to DmQuery. Kind
 * S reports refill the revenue summary for the request's dates before their query opens.
 */
#include "ReportRunner.h"

#include "Clock.h"
#include "Dm.h"
#include "EngineError.h"
#include "ReportQuery.h"
#include "RevenueSummary.h"

using namespace Qt::StringLiterals;

namespace ReportRunner {

namespace {

const ReportCatalogue::Report& reportOf(int number)
{
    const ReportCatalogue::Report* r = ReportCatalogue::find(number);
    if (!r)
        throw EngineError(u"보고서 번호가 없습니다: "_s + QString::number(number));
    return *r;
}

// Closing first lets the statement be replaced on a query that may still hold an earlier result;
// each named parameter is bound before the open.
void openOn(TQuery& q, const BuiltQuery& built)
{
    q.close();
    q.setSql(built.sql);
    for (auto it = built.params.cbegin(); it != built.params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
}

} // namespace

void applyCaptions(TDataSet& result, const ReportCatalogue::CaptionSet& set)
{
    CaptionSets::apply(result, set, CaptionSets::Mode::Replace);
}

void run(TDm& dm, const ReportRequest& request)
{
    const ReportCatalogue::Report& report = reportOf(request.number);
    TQuery& q = *dm.QrAnalyze;
    q.close();
    if (report.kind == ReportCatalogue::Kind::S)
        RevenueSummary::compute(dm, request.sDate, request.eDate);
    q.setReadOnDemand(true);
    openOn(q, ReportQuery::build(report, request, Clock::today()));
    if (report.captions) {
        applyCaptions(q, *report.captions);
        // The grids bound to the result take the new captions and columns.
        Q_EMIT q.rowsReset();
    }
}

bool buildRecipients(TDm& dm, const ReportRequest& request)
{
    const ReportCatalogue::Report& report = reportOf(request.number);
    if (report.recipientSql.isEmpty())
        return false;
    openOn(*dm.DmQuery, ReportQuery::buildRecipients(report, request, Clock::today()));
    return true;
}

} // namespace ReportRunner

#pragma once

#include "ReportCatalogue.h"
#include "ReportRequest.h"

class TDataSet;
class TDm;

// Runs the catalogue's reports on the data module: the result into QrAnalyze (read on demand, so a result
// of millions of rows opens with its first rows and its count), the recipient list into DmQuery.
namespace ReportRunner {

// Closes QrAnalyze, builds the report's query from the request, opens it and applies its captions; report
// 601 computes its summary first. Throws EngineError; QrAnalyze is then closed.
void run(TDm& dm, const ReportRequest& request);

// For a report with a recipient list: closes DmQuery, opens it on the list and answers true. Otherwise
// false, DmQuery untouched. Throws EngineError.
bool buildRecipients(TDm& dm, const ReportRequest& request);

// Captions and hidden columns of a set, fields looked up without regard to case; names the result lacks
// are skipped.
void applyCaptions(TDataSet& result, const ReportCatalogue::CaptionSet& set);

} // namespace ReportRunner

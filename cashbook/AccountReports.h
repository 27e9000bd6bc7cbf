#pragma once

#include "BandLayout.h"
#include "RowSource.h"

#include <QString>

#include <memory>

class TDm;
class TQuery;

// The cash book's three A4 printouts over a period: "현금 출납부" (every entry with its stored balance),
// "계정별 합계" (income and expense per account) and "계정별 원장" (the entries of each account in the
// chart, grouped, with subtotals).
namespace AccountReports {

enum class Kind { CashBook, TotalsByAccount, LedgerByAccount };

QString optionText(Kind kind); // as the print dialog offers it

struct Report
{
    QString caption; // the preview's and the document's title
    std::unique_ptr<TQuery> query;
    std::unique_ptr<TDataSetRowSource> rows;
    TBandLayout layout;
};

// Runs the report's query for from <= GDate <= to (texts "YYYY-MM-DD"). Throws EngineError.
std::unique_ptr<Report> build(TDm& dm, Kind kind, const QString& from, const QString& to);

} // namespace AccountReports

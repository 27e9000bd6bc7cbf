#pragma once

#include "ReportCatalogue.h"
#include "ReportRequest.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariant>

// A report's statement in the program's SQL dialect with the values of its named parameters. Every value,
// the user's condition bounds included, is a parameter; nothing typed is spliced into the text.
struct BuiltQuery
{
    QString sql;
    QMap<QString, QVariant> params;
};

namespace ReportQuery {

// The condition as the user's bounds give it: for a number only the digits of each bound, for the others
// each bound trimmed.
ReportFilter makeFilter(const QString& field, ReportFilter::Kind kind, const QString& low,
                        const QString& high);
QString filterLabel(const ReportFilter& filter);

// The report's query: lists (L1, L2) with the conditions and the ordering, fixed reports (F, S) as they are.
// A bound left empty leaves that side of the range open. Throws EngineError for a field name that is not
// a plain column name.
BuiltQuery build(const ReportCatalogue::Report& report, const ReportRequest& request, const QDate& today);
// The recipient list's query, or an empty statement for a report without one.
BuiltQuery buildRecipients(const ReportCatalogue::Report& report, const ReportRequest& request,
                           const QDate& today);

} // namespace ReportQuery

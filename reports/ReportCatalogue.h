#pragma once

#include "CaptionSets.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The fixed catalogue of reports of the "보고서" menu: what each entry asks, the query it runs, how the
// user's conditions and ordering join it, and the captions its result is shown with.
namespace ReportCatalogue {

// L1: list whose base query has no condition; L2: list whose base query has one; F: fixed, takes no user
// condition or ordering; S: the daily revenue summary.
enum class Kind { L1, L2, F, S };
// What the entry asks before the viewer opens.
enum class Period { None, Dates, DatesProgram };
// Parameters a report's query takes besides the user's conditions.
enum class Params { None, Period, Today, LastVisit, PeriodProgram };

// The caption sets of the tables are the data module's (CaptionSets); a report adds sets of its own columns.
using CaptionSet = ::CaptionSet;

struct Report
{
    int number = 0;
    QString menuCaption;
    QString title; // the viewer's caption; 205 takes the program's name instead
    Period period = Period::None;
    Kind kind = Kind::F;
    QString baseSql;
    Params params = Params::None;
    const CaptionSet* captions = nullptr;
    QString recipientSql; // empty: no recipient list
    Params recipientParams = Params::None;
    bool recipientConditions = false; // whether the user's conditions narrow the recipient list
};

const QList<Report>& reports();
const Report* find(int number); // nullptr for a number not in the catalogue

QString programTitle(const QString& programName); // report 205's title

} // namespace ReportCatalogue

#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TRowSource;

// Writes rows as a file the programs people use can open: tab-separated text, CSV (UTF-8 with a byte-order
// mark, so spreadsheet programs take it as UTF-8), HTML (with its charset), RTF (a table, Korean as Unicode
// escapes) or an .xlsx workbook with numbers as numbers. Rows stream from the source: nothing holds the
// result. The file appears whole or not at all.
namespace Exporter {

enum class Type { Text, Csv, Html, Rtf, Workbook };

// The save dialog's types in the order offered, and the type of a chosen filter (Text when unknown).
QStringList filters();
QString filter(Type type);
Type typeOfFilter(const QString& filter);
// Which formats keep codes with leading zeros as text in a spreadsheet: the tooltip of the "저장" buttons.
QString formatsHint();
// Without the dot: "txt", "csv", "htm", "rtf", "xlsx".
QString extension(Type type);
// The name as typed, with "." and the type's extension appended unless it already ends in it (any case).
QString fileNameFor(const QString& typed, Type type);

// Called every so many rows and once at the end; total is -1 when the source cannot tell.
using Progress = std::function<void(int done, int total)>;

struct Result
{
    bool ok = false;
    int rows = 0;
    QString error; // the message to show when not ok
};

// A result too long for the programs that open its format: an RTF document of more than 10,000 rows is a
// word processor's table that takes many minutes to open. Asked first through the dialogs service, No being
// the default, as a printout of that size is; true to go on (always for other formats and shorter results).
constexpr int LargeDocumentRows = 10000;
bool confirmSize(Type type, int rows, const QString& title);

// `title` names the HTML page, the RTF heading-less document's title and the workbook's sheet.
Result write(TRowSource& rows, const QString& fileName, Type type, const QString& title = {},
             const Progress& progress = {});

} // namespace Exporter

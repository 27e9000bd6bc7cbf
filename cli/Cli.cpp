/*
 * Command-line entry point: run takes the global options (--program-folder, --help) from anywhere
 * in the arguments, finds the command named by the first remaining word in the commands table,
 * parses the rest with that command's option lists and returns the Exit code the command function
 * gives. The commands share a few helpers: openData prepares the data folder and opens the data
 * module, runReport also runs a report into QrAnalyze, takeProgramLock refuses while the program
 * holds the single-instance lock, and TerminalProgress draws progress. Results go to stdout and
 * messages to stderr.
 */
#include "Cli.h"

#include "AppState.h"
#include "BackupJob.h"
#include "BirthdayRefresh.h"
#include "Cp949.h"
#include "DamagedStart.h"
#include "DataFileCheck.h"
#include "DataSafetyHooks.h"
#include "Database.h"
#include "Dm.h"
#include "EngineError.h"
#include "Exporter.h"
#include "Helpers.h"
#include "InstallSettings.h"
#include "OldDataImport.h"
#include "ProgramFolder.h"
#include "Query.h"
#include "ReportCatalogue.h"
#include "ReportQuery.h"
#include "ReportRunner.h"
#include "ResidentSeal.h"
#include "RestoreJob.h"
#include "RowSource.h"
#include "Schema.h"
#include "SchemaCheck.h"
#include "SettingsCheck.h"
#include "SingleInstance.h"
#include "Startup.h"
#include "TerminalProgress.h"

#include <QDir>
#include <QFileInfo>
#include <QMultiMap>
#include <QSet>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace Cli {
namespace {

void print(std::FILE* to, const QString& text)
{
    // A newline is added only when the text lacks one, so each call ends exactly one line; the
    // flush keeps stdout and stderr lines in the order they were written.
    const QByteArray bytes = (text.endsWith(u'\n') ? text : text + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}
void out(const QString& text)
{
    print(stdout, text);
}
void err(const QString& text)
{
    print(stderr, text);
}

// The command line of one command: positional words, options with a value ("--from 2024-01-01" or
// "--from=2024-01-01", repeatable) and flags.
struct Args
{
    // Words not starting with "--", and a bare "--", in the order given.
    QStringList positional;
    // A multimap, so an option given several times keeps every value.
    QMultiMap<QString, QString> values;
    QSet<QString> flags;
    // Set on the first bad word; parsing stops there and the rest of the line is ignored.
    QString error;

    // For a repeated option this is the last one given: "--from A --from B" gives B.
    QString value(const QString& name) const { return values.value(name); }
    QStringList all(const QString& name) const
    {
        QStringList v = values.values(name);
        // Turned back into command-line order: "--where a=1 --where b=2" gives [a=1, b=2].
        std::reverse(v.begin(), v.end()); // QMultiMap gives the latest first
        return v;
    }
    bool has(const QString& name) const { return flags.contains(name); }
};

Args parse(const QStringList& words, const QStringList& valued, const QStringList& flags)
{
    Args a;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words.at(i);
        // A bare "--" does not end the options: it is kept as a positional word and later "--x"
        // words are still parsed as options.
        if (!w.startsWith(u"--"_s) || w == u"--"_s) {
            a.positional << w;
            continue;
        }
        // Only the first '=' splits: "--where=a=b" gives the name --where and the value "a=b".
        const qsizetype eq = w.indexOf(u'=');
        const QString name = eq < 0 ? w : w.left(eq);
        if (valued.contains(name)) {
            if (eq >= 0) {
                a.values.insert(name, w.mid(eq + 1));
            } else if (i + 1 < words.size()) {
                // The next word is taken even if it starts with "--", so "--out --yes" stores
                // "--yes" as the file name.
                a.values.insert(name, words.at(++i));
            } else {
                a.error = u"%1 에 값이 없습니다."_s.arg(name);
                return a;
            }
        } else if (flags.contains(name) && eq < 0) {
            a.flags.insert(name);
        } else {
            a.error = u"알 수 없는 옵션입니다: %1"_s.arg(w);
            return a;
        }
    }
    return a;
}

void preparationFailed(const Startup::Result& prepared)
{
    err(prepared.message.isEmpty() ? u"자료 폴더를 준비할 수 없습니다."_s : prepared.message);
}

// The data module on the prepared data folder; null once the reason is said.
std::unique_ptr<TDm> openModule()
{
    // The data module reports an open failure by throwing EngineError; its message is printed
    // here, so callers just return Failed on null.
    try {
        return std::make_unique<TDm>();
    } catch (const EngineError& e) {
        err(e.message());
        return nullptr;
    }
}

// The data folder of the program folder brought to the current schema, and the data module on it.
std::unique_ptr<TDm> openData()
{
    const Startup::Result prepared = Startup::prepareDataFolder();
    if (!prepared.ok) {
        preparationFailed(prepared);
        return nullptr;
    }
    return openModule();
}

// The data module with the report's result in QrAnalyze; null once the reason is said.
std::unique_ptr<TDm> runReport(const ReportRequest& request)
{
    std::unique_ptr<TDm> dm = openData();
    if (!dm)
        return nullptr;
    try {
        ReportRunner::run(*dm, request);
    } catch (const EngineError& e) {
        err(e.message());
        return nullptr;
    }
    return dm;
}

// The program itself holds the lock while it runs; commands that replace the data take it for their time.
bool takeProgramLock(SingleInstance& lock)
{
    // Callers return Refused when this fails and keep the lock object in scope for the rest of the
    // command.
    if (lock.acquire(0))
        return true;
    err(u"드리바나+ 프로그램이 실행 중입니다. 프로그램을 모두 닫은 뒤 다시 실행하십시오."_s);
    return false;
}

ZipObserver progressObserver(TerminalProgress& bar)
{
    ZipObserver o;
    // The shared string lets both lambdas see the same file name after this function returns and
    // the observer is copied into the job.
    auto current = std::make_shared<QString>();
    o.fileStarted = [current](const QString& name) { *current = name; };
    // The second value the job reports is drawn against 100, under the name of the file last
    // started; bar is captured by reference, so it must live until the job has run.
    o.progress = [&bar, current](int, int total) { bar.show(*current, total, 100); };
    return o;
}

bool validDate(const QString& text)
{
    // Requiring exactly ten characters keeps out shorter forms the date check might accept:
    // "2024-1-5" has eight and is refused.
    return text.size() == 10 && IsValidDateText(text);
}

// Korean letters take two columns on a terminal, as they take two bytes in CP949.
QString padded(const QString& text, int width, bool right)
{
    // Widths are counted in CP949 bytes: "합계" is 4, so a width of 8 adds 4 spaces, in front when
    // right is set. Text wider than the width gets no fill and is not cut.
    const int w = Cp949::byteLength(text);
    const QString fill(std::max(0, width - w), u' ');
    return right ? fill + text : text + fill;
}

// ---- commands ---------------------------------------------------------------------------------------

int importCommand(const Args& a)
{
    if (a.positional.size() != 1) {
        err(u"가져올 이전 자료 폴더를 하나 주십시오."_s);
        return Usage;
    }
    const QString folder = a.positional.first();
    // A folder without .DB tables is turned away before the lock is taken or the data folder is
    // touched.
    if (OldDataImport::locate(folder).tables.isEmpty()) {
        err(u"이전 프로그램의 자료 폴더가 아닙니다. 테이블(.DB) 파일이 없습니다: %1"_s.arg(
            QDir::toNativeSeparators(folder)));
        return Failed;
    }
    // The lock is taken before the data folder is opened, and is held through staging and placing.
    SingleInstance lock;
    if (!takeProgramLock(lock))
        return Refused;
    std::unique_ptr<TDm> dm = openData();
    if (!dm)
        return Failed;
    // Replacing data already in the folder needs --yes; without it nothing has been changed yet.
    if (OldDataImport::holdsData(dm->Database) && !a.has(u"--yes"_s)) {
        err(u"현재 자료 폴더에 자료가 있습니다. 가져온 자료로 바꾸려면 --yes 를 붙여 실행하십시오. "
            u"(바꾸기 전 자료는 안전 백업 파일로 보관됩니다.)"_s);
        return Refused;
    }
    TerminalProgress bar;
    OldDataImport import(folder, DataPath, ProgramFolder::path());
    import.setProgress([&bar](const QString& table, qint64 done, qint64 total) { bar.show(table, done, total);
});
// stage reads the old tables while the current data folder stays as it is; only place below
// replaces it.
const ImportReport& report = import.stage();
bar.finish();
out(report.text());
if (!import.reportFile().isEmpty())
    out(u"보고서 : %1"_s.arg(QDir::toNativeSeparators(import.reportFile())));
if (report.outcome != ImportReport::Outcome::Staged) {
    err(u"이전 자료를 가져오지 못했습니다. 기존 자료는 그대로 두었습니다."_s);
    return Failed;
}
// Unreadable tables stop the import unless --force is given, and the data folder is left as it
// was.
if (report.hasUnreadable() && !a.has(u"--force"_s)) {
    err(u"읽을 수 없는 테이블이 있어 자료를 바꾸지 않았습니다. 그래도 바꾸려면 --force 를 붙이십시오."_s);
    return Refused;
}
const OldDataImport::Placed placed = import.place(DataSafetyHooks::ImportHooksFor(*dm));
// The safety archive's path is printed before the outcome is checked, so it is shown even when
// placing fails.
if (!placed.safetyArchive.isEmpty())
    out(u"바꾸기 전 자료 : %1"_s.arg(QDir::toNativeSeparators(placed.safetyArchive)));
if (!placed.ok) {
    err(placed.message);
    return Failed;
}
// A message on success is a warning: it goes to stderr while the exit code stays Ok.
if (!placed.message.isEmpty())
    err(placed.message);
out(u"이전 자료를 가져왔습니다."_s);
return Ok;
} // namespace

int backupCommand(const Args& a)
{
    if (a.positional.size() > 1) {
        err(u"백업 폴더는 하나만 줄 수 있습니다."_s);
        return Usage;
    }
    std::unique_ptr<TDm> dm = openData();
    if (!dm)
        return Failed;
    // The tables stay open meanwhile: the database goes in as a consistent snapshot, as desks keep working.
    BackupJob job = DataSafetyHooks::BackupJobFor(
        *dm, a.positional.isEmpty() ? QString() : QDir(a.positional.first()).absolutePath());
    TerminalProgress bar;
    job.setObserver(progressObserver(bar));
    const BackupResult r = job.run();
    bar.finish();
    if (!r.done()) {
        err(r.message.isEmpty() ? u"백업 파일을 만들 수 없습니다."_s : r.message);
        return Failed;
    }
    // The archive path gets a line of its own, ahead of the done message.
    out(QDir::toNativeSeparators(r.archivePath));
    out(BackupJob::doneMessage(r.fileCount));
    return Ok;
}

int restoreCommand(const Args& a)
{
    if (a.positional.size() != 1) {
        err(u"복구할 백업 파일(.zip)을 하나 주십시오."_s);
        return Usage;
    }
    // The archive path is made absolute here, so a relative name is read against the current
    // directory.
    const QString archive = QDir(a.positional.first()).absolutePath();
    if (!QFileInfo(archive).isFile()) {
        err(u"백업 파일이 없습니다: %1"_s.arg(QDir::toNativeSeparators(archive)));
        return Failed;
    }
    SingleInstance lock;
    if (!takeProgramLock(lock))
        return Refused;
    // A damaged database is what a restore is often run for: as at the program's start, it is moved aside
    // whole and the archive goes into the folder without it.
    const Startup::Result prepared = Startup::prepareDataFolder();
    std::unique_ptr<TDm> dm;
    std::optional<RestoreJob> job;
    if (prepared.damaged) {
        QString error;
        // putAside returns an empty path when the move fails and fills error with the reason.
        const QString aside = DataFileCheck::putAside(QDir(DataPath).filePath(TDatabase::fileName()), &error);
        if (aside.isEmpty()) {
            err(prepared.message);
            err(u"손상된 데이터 파일을 옮기지 못해 복구하지 않았습니다. %1"_s.arg(error));
            return Failed;
        }
        out(u"데이터 파일이 손상되어 옮겨 두었습니다 : %1"_s.arg(QDir::toNativeSeparators(aside)));
        // With the damaged file moved aside no data module is opened; the job is built on the
        // folder path with hooks that need no database, and is told the database's file name.
        job.emplace(DataPath, archive, DamagedStart::hooksWithoutDatabase(DataPath));
        job->setDatabaseName(TDatabase::fileName());
    } else if (!prepared.ok) {
        preparationFailed(prepared);
        return Failed;
    } else {
        dm = openModule();
        if (!dm)
            return Failed;
        // On a healthy folder the data module is opened first and the job's hooks come from it.
        job.emplace(DataSafetyHooks::RestoreJobFor(*dm, archive));
    }
    TerminalProgress bar;
    job->setObserver(progressObserver(bar));
    const RestoreResult r = job->run();
    bar.finish();
    // The safety archive is reported before the outcome, so its path shows even when the restore
    // fails.
    if (!r.safetyArchive.isEmpty())
        out(u"복구 전 자료 : %1"_s.arg(QDir::toNativeSeparators(r.safetyArchive)));
    switch (r.outcome) {
    case RestoreResult::Outcome::Restored:
        out(RestoreJob::doneMessage(r.fileCount));
        return Ok;
    case RestoreResult::Outcome::Stopped:
        err(u"안전 백업 파일을 만들 수 없어 복구하지 않았습니다."_s);
        return Failed;
    default:
        err(r.message);
        return Failed;
    }
}

std::optional<Exporter::Type> formatOf(const QString& name)
{
    // Names are compared in lower case, so "XLSX" is accepted, and both htm and html give Html; a
    // missing --format gives an empty name and so no type.
    const QString n = name.toLower();
    if (n == u"xlsx"_s)
        return Exporter::Type::Workbook;
    if (n == u"csv"_s)
        return Exporter::Type::Csv;
    if (n == u"txt"_s)
        return Exporter::Type::Text;
    if (n == u"htm"_s || n == u"html"_s)
        return Exporter::Type::Html;
    if (n == u"rtf"_s)
        return Exporter::Type::Rtf;
    return std::nullopt;
}

bool isNumericField(const QString& name)
{
    // The first table in the schema that has a field of this name decides; a name no table has is
    // treated as text.
    for (const TableDef& t : Schema::tables())
        if (const FieldDef* f = t.field(name))
            return f->isNumeric();
    return false;
}

int exportCommand(const Args& a)
{
    bool numberOk = false;
    // A missing or non-numeric report number leaves numberOk false, so report stays null: "abc"
    // gives "없는 보고서 번호입니다: abc".
    const int number = a.positional.size() == 1 ? a.positional.first().toInt(&numberOk) : 0;
    const ReportCatalogue::Report* report = numberOk ? ReportCatalogue::find(number) : nullptr;
    if (a.positional.size() != 1 || !report) {
        err(a.positional.size() == 1 ? u"없는 보고서 번호입니다: %1"_s.arg(a.positional.first())
                                     : u"보고서 번호를 하나 주십시오."_s);
        return Usage;
    }
    const std::optional<Exporter::Type> type = formatOf(a.value(u"--format"_s));
    if (!type) {
        err(u"--format 은 xlsx, csv, txt, htm, rtf 중 하나여야 합니다."_s);
        return Usage;
    }
    const QString outFile = a.value(u"--out"_s);
    if (outFile.isEmpty()) {
        err(u"--out 에 저장할 파일 이름을 주십시오."_s);
        return Usage;
    }
    ReportRequest request;
    request.number = number;
    request.sDate = a.value(u"--from"_s);
    request.eDate = a.value(u"--to"_s);
    request.programCode = a.value(u"--program"_s);
    // Reports without a period ignore --from and --to even when they are given.
    if (report->period != ReportCatalogue::Period::None) {
        if (!validDate(request.sDate) || !validDate(request.eDate)) {
            err(u"이 보고서는 기간이 필요합니다: --from YYYY-MM-DD --to YYYY-MM-DD"_s);
            return Usage;
        }
        if (report->period == ReportCatalogue::Period::DatesProgram && request.programCode.isEmpty()) {
            err(u"이 보고서는 프로그램 코드가 필요합니다: --program 코드"_s);
            return Usage;
        }
    }
    // Only reports of kind L1 or L2 take --where conditions.
    const QStringList wheres = a.all(u"--where"_s);
    if (!wheres.isEmpty() && report->kind != ReportCatalogue::Kind::L1 &&
        report->kind != ReportCatalogue::Kind::L2) {
        err(u"이 보고서는 조건을 받지 않습니다."_s);
        return Usage;
    }
    for (const QString& where : wheres) {
        const qsizetype eq = where.indexOf(u'=');
        // eq is -1 without '=' and 0 for an empty field name such as "=5"; both are usage errors,
        // while "name=" is allowed with an empty value.
        if (eq <= 0) {
            err(u"조건은 필드=값 으로 주십시오: %1"_s.arg(where));
            return Usage;
        }
        const QString field = where.left(eq).trimmed();
        const QString value = where.mid(eq + 1);
        // The field's type in the schema picks a number or a text filter, and the one value is
        // passed as both of makeFilter's value arguments.
        const ReportFilter filter = ReportQuery::makeFilter(
            field, isNumericField(field) ? ReportFilter::Kind::Number : ReportFilter::Kind::Text, value,
            value);
        request.conditions.add(field, filter, ReportQuery::filterLabel(filter));
    }

    // No program lock is taken: the export only reads the data.
    std::unique_ptr<TDm> dm = runReport(request);
    if (!dm)
        return Failed;
    TDataSetRowSource rows(*dm->QrAnalyze);
    TerminalProgress bar;
    // Reports without a title of their own are saved under their menu caption.
    const QString title = report->title.isEmpty() ? report->menuCaption : report->title;
    const Exporter::Result r = Exporter::write(
        rows, outFile, *type, title, [&bar](int done, int total) { bar.show(u"저장 중"_s, done, total); });
    bar.finish();
    if (!r.ok) {
        err(r.error);
        return Failed;
    }
    out(u"%1행을 저장했습니다: %2"_s.arg(r.rows).arg(QDir::toNativeSeparators(outFile)));
    return Ok;
}

int summaryCommand(const Args& a)
{
    ReportRequest request;
    // Report 601 is fixed for this command; the help text gives it as the daily sales summary.
    request.number = 601;
    request.sDate = a.value(u"--from"_s);
    request.eDate = a.value(u"--to"_s);
    // Plain string comparison orders the dates because both are exactly YYYY-MM-DD: "2024-02-01" >
    // "2024-01-31" is a valid period the wrong way round and is refused.
    if (!validDate(request.sDate) || !validDate(request.eDate) || request.sDate > request.eDate) {
        err(u"기간을 주십시오: --from YYYY-MM-DD --to YYYY-MM-DD"_s);
        return Usage;
    }
    std::unique_ptr<TDm> dm = runReport(request);
    if (!dm)
        return Failed;
    TDataSetRowSource rows(*dm->QrAnalyze);
    const int columns = rows.columnCount();
    QList<QStringList> cells;
    QList<int> widths(columns, 0);
    QStringList head;
    for (int c = 0; c < columns; ++c) {
        head << rows.caption(c);
        // Each column starts as wide as its caption in CP949 bytes.
        widths[c] = Cp949::byteLength(head.last());
    }
    rows.restart();
    // All rows are buffered before anything is printed, because each column's width is the widest
    // cell in the whole result.
    while (rows.next()) {
        QStringList line;
        for (int c = 0; c < columns; ++c) {
            line << rows.text(c);
            widths[c] = std::max(widths[c], Cp949::byteLength(line.last()));
        }
        cells << line;
    }
    auto format = [&](const QStringList& line, bool header) {
        QStringList parts;
        for (int c = 0; c < columns; ++c)
            parts << padded(line.at(c), widths.at(c), !header && rows.isNumeric(c));
        return parts.join(u"  "_s);
    };
    out(format(head, true));
    QStringList rule;
    for (int c = 0; c < columns; ++c)
        rule << QString(widths.at(c), u'-');
    out(rule.join(u"  "_s));
    for (const QStringList& line : std::as_const(cells))
        out(format(line, false));
    return Ok;
}

int refreshBirthdaysCommand(const Args&)
{
    std::unique_ptr<TDm> dm = openData();
    if (!dm)
        return Failed;
    TerminalProgress bar;
    const BirthdayRefresh::Outcome r =
        BirthdayRefresh::run(*dm, [&bar](int done, int total) { bar.show(u"회원"_s, done, total); });
    bar.finish();
    switch (r.result) {
    case BirthdayRefresh::Result::Empty:
        out(u"회원이 없습니다."_s);
        return Ok;
    case BirthdayRefresh::Result::Done:
        out(u"회원 %1명의 생일과 나이를 고쳤습니다."_s.arg(r.posted));
        return Ok;
    case BirthdayRefresh::Result::Stopped:
        err(u"회원 %1명을 고친 뒤 멈췄습니다: %2"_s.arg(r.posted).arg(r.error));
        return Failed;
    }
    // Reached only if run gives a result outside the three cases above.
    return Failed;
}

int checkCommand(const Args&)
{
    const Startup::Result prepared = Startup::prepareDataFolder();
    if (!prepared.ok) {
        err(prepared.message.isEmpty() ? u"자료 폴더를 준비할 수 없습니다."_s : prepared.message);
        // A damaged file is what the check looks for, not a failure to run it.
        return prepared.damaged ? Faults : Failed;
    }
    QStringList faults;
    std::unique_ptr<TDm> dm;
    try {
        // A data module that will not open becomes a fault in the list rather than ending the
        // check.
        dm = std::make_unique<TDm>();
    } catch (const EngineError& e) {
        faults << e.message();
    }
    QString error;
    if (dm && dm->Database.isServer()) {
        // The server keeps its own pages whole: what is checked is that every table and field is there.
        error = MissingSchemaPart(dm->Database);
        if (error.isEmpty())
            out(u"데이터베이스 : 이상 없음 (서버, 테이블 구조)"_s);
    } else if (TDatabase::checkFile(QDir(DataPath).filePath(TDatabase::fileName()), &error)) {
        out(u"데이터베이스 : 이상 없음 (무결성, 테이블 구조)"_s);
    }
    if (!error.isEmpty())
        faults.prepend(u"데이터베이스 : %1"_s.arg(error));
    if (dm) {
        // Each entry's balance is the one before it in book order plus its income minus its expense.
        TQuery book(dm->Database);
        // The running sum starts from zero at the first entry, so its kept balance must equal its
        // own income minus expense: incomes of 1000 then an expense of 300 must keep 1000 and 700.
        // Missing amounts count as 0.
        book.setSql(
            u"SELECT Num, GDate, Janpay, SUM(COALESCE(Inpay, 0) - COALESCE(Outpay, 0)) "
            u"OVER (ORDER BY GDate, Num ROWS UNBOUNDED PRECEDING) FROM Account ORDER BY GDate, Num"_s);
        int wrong = 0;
        int entries = 0;
        try {
            book.open();
            for (book.first(); !book.eof(); book.next()) {
                ++entries;
                const double kept = book.field(2).asFloat();
                const double walked = book.field(3).asFloat();
                // Differences under half a unit pass: 700.3 against 700 is not a fault.
                if (std::abs(kept - walked) < 0.5)
                    continue;
                // Only the first 10 wrong balances are listed; with 13, ten lines are followed by
                // "그 밖에 3건".
                if (++wrong <= 10)
                    faults << u"금전출납부 잔액 : %1 %2번 - 잔액 %3, 계산한 잔액 %4"_s
                                  .arg(book.field(1).asString())
                                  .arg(book.field(0).asInteger())
                                  .arg(qint64(kept))
                                  .arg(qint64(walked));
            }
        } catch (const EngineError& e) {
            faults << u"금전출납부 : %1"_s.arg(e.message());
        }
        if (wrong > 10)
            faults << u"금전출납부 잔액 : 그 밖에 %1건"_s.arg(wrong - 10);
        if (wrong == 0)
            out(u"금전출납부 잔액 : 이상 없음 (%1건)"_s.arg(entries));
    }
    // The faults themselves go to stdout; only the closing line goes to stderr.
    for (const QString& f : std::as_const(faults))
        out(f);
    if (!faults.isEmpty()) {
        err(u"점검에서 문제를 찾았습니다."_s);
        return Faults;
    }
    return Ok;
}

// ---- the command table --------------------------------------------------------------------------------

struct Command
{
    QString name;
    QString usage;
    QString help;
    // Options that take a value; flags lists the ones that take none, and any other option is
    // refused.
    QStringList valued;
    QStringList flags;
    std::function<int(const Args&)> run;
};

const QList<Command>& commands()
{
    // Built once, on the first call, and shared by help, lookup and parsing.
    static const QList<Command> list = {
        {u"import"_s,
         u"import 폴더 [--yes] [--force]"_s,
         u"이전 프로그램의 자료 폴더(Paradox 테이블)를 가져옵니다. 모든 테이블을 읽은 뒤에만 자료 폴더를 "
         u"바꾸며,\n"
         u"바꾸기 전 자료는 Backup 폴더에 Auto_ 백업 파일로 보관합니다. 보고서는 자료 폴더 옆에 저장합니다.\n"
         u"  --yes    현재 자료 폴더에 자료가 있어도 바꿉니다.\n"
         u"  --force  읽을 수 없는 테이블이 있어도 바꿉니다."_s,
         {},
         {u"--yes"_s, u"--force"_s},
         importCommand},
        {u"backup"_s,
         u"backup [폴더]"_s,
         u"자료 폴더를 프로그램과 같은 ZIP 백업 파일로 만듭니다. 프로그램이 실행 중이어도 됩니다.\n"
         u"폴더를 주지 않으면 설정의 백업경로(없으면 프로그램 폴더의 Backup)에 만듭니다."_s,
         {},
         {},
         backupCommand},
        {u"restore"_s,
         u"restore 백업파일.zip"_s,
         u"백업 파일로 자료 폴더를 복구합니다. 복구 전 자료는 Backup 폴더에 Auto_ 백업 파일로 보관합니다.\n"
         u"데이터 파일이 손상되어 있으면 Damaged 폴더로 옮겨 두고 복구합니다.\n"
         u"프로그램이 실행 중이면 복구하지 않습니다."_s,
         {},
         {},
         restoreCommand},
        {u"export"_s,
         u"export 보고서번호 [--from 날짜 --to 날짜] [--program 코드] [--where 필드=값]... "
         u"--format xlsx|csv|txt|htm|rtf --out 파일"_s,
         u"보고서를 파일로 저장합니다. 날짜는 YYYY-MM-DD, --where 는 여러 번 줄 수 있습니다."_s,
         {u"--from"_s, u"--to"_s, u"--program"_s, u"--where"_s, u"--format"_s, u"--out"_s},
         {},
         exportCommand},
        {u"summary"_s,
         u"summary --from 날짜 --to 날짜"_s,
         u"기간의 일일 매출 집계를 표로 보여줍니다."_s,
         {u"--from"_s, u"--to"_s},
         {},
         summaryCommand},
        {u"refresh-birthdays"_s,
         u"refresh-birthdays"_s,
         u"모든 회원의 올해 생일과 나이를 고칩니다."_s,
         {},
         {},
         refreshBirthdaysCommand},
        {u"check"_s,
         u"check"_s,
         u"데이터베이스의 무결성과 테이블 구조, 금전출납부 잔액을 점검합니다. 문제가 있으면 종료 코드 4 를 "
         u"돌려줍니다."_s,
         {},
         {},
         checkCommand},
    };
    return list;
}

QString generalHelp()
{
    QStringList lines;
    lines << u"drivana-cli - 드리바나+ 명령줄 도구"_s << QString();
    lines << u"사용법: drivana-cli [--program-folder 폴더] 명령 [인자...]"_s << QString();
    lines << u"명령:"_s;
    for (const Command& c : commands())
        lines << u"  "_s + c.usage;
    lines << QString();
    lines << u"  --program-folder 폴더  프로그램 폴더 (Drivana.ini, Data, Backup 이 있는 곳). "
             u"주지 않으면 이 도구가 있는 폴더."_s;
    lines << u"  --help                 도움말. 명령 뒤에 붙이면 그 명령의 도움말."_s << QString();
    lines << u"종료 코드: 0 성공, 1 실패, 2 잘못된 사용법, 3 거부됨(프로그램 실행 중 또는 확인 필요), "
             u"4 점검에서 문제 발견"_s;
    return lines.join(u'\n');
}

} // namespace Cli

// Global options are taken out wherever they appear, even after the command's name, so "export 101
// --help" prints the help of export instead of running it.
int run(const QStringList& args)
{
    QStringList rest;
    bool help = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& w = args.at(i);
        // Both "--program-folder X" and "--program-folder=X" are accepted; a given folder must
        // already exist and is stored as an absolute path.
        if (w == u"--program-folder"_s || w.startsWith(u"--program-folder="_s)) {
            QString folder;
            if (w.contains(u'=')) {
                folder = w.mid(w.indexOf(u'=') + 1);
            } else if (i + 1 < args.size()) {
                folder = args.at(++i);
            } else {
                err(u"--program-folder 에 폴더가 없습니다."_s);
                return Usage;
            }
            if (!QFileInfo(folder).isDir()) {
                err(u"프로그램 폴더가 없습니다: %1"_s.arg(QDir::toNativeSeparators(folder)));
                return Usage;
            }
            ProgramFolder::setPath(QDir(folder).absolutePath());
        } else if (w == u"--help"_s || w == u"-h"_s) {
            help = true;
        } else {
            rest << w;
        }
    }
    // The range's key for resident numbers, as the program finds it: a data folder prepared or an import
    // put in place from here seals them as the desk would.
    ResidentSeal::setKeyFile(InstallSettings::residentKeyFile());
    // Without a command the general help goes to stdout with Ok when it was asked for, otherwise
    // to stderr with Usage.
    if (rest.isEmpty()) {
        (help ? out(generalHelp()) : err(generalHelp()));
        return help ? Ok : Usage;
    }
    const QString name = rest.takeFirst();
    for (const Command& c : commands()) {
        if (c.name != name)
            continue;
        if (help) {
            out(u"사용법: drivana-cli "_s + c.usage + u"\n\n"_s + c.help);
            return Ok;
        }
        // Each command parses with its own option lists, so an option valid for one command is an
        // unknown option for another.
        const Args a = parse(rest, c.valued, c.flags);
        if (!a.error.isEmpty()) {
            err(a.error);
            err(u"사용법: drivana-cli "_s + c.usage);
            return Usage;
        }
        // Damaged settings are reported after the command line has been accepted and before the
        // command runs; carriage returns become line breaks for the terminal.
        if (QString damaged = SettingsCheck::setAsideDamaged(); !damaged.isEmpty())
            err(damaged.replace(u'\r', u'\n'));
        return c.run(a);
    }
    err(u"알 수 없는 명령입니다: %1"_s.arg(name));
    err(generalHelp());
    return Usage;
}

} // namespace Cli

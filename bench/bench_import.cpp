/*
 * Benchmarks the program's import of an old Paradox program folder, the memory that import needs,
 * and the report export, each beside a minimal hand-written equivalent. main first writes the
 * generated database out once as two old folders, one with all rows and one with a tenth, then
 * runs the chosen steps. The import step times ourImport against plainImport with MedianPair,
 * preparing a fresh folder before every round, then checks both sides' table counts against the
 * Paradox files. The memory step runs this executable again with a hidden memory-ours or
 * memory-plain step, so that each import's peak resident size is measured in its own process. The
 * export step times drivana-cli as a child process against ReportRunner and Exporter running
 * inside this process.
 */
#include "AppState.h"
#include "BenchData.h"
#include "Cp949.h"
#include "DataSafetyHooks.h"
#include "Database.h"
#include "Dm.h"
#include "EngineError.h"
#include "Exporter.h"
#include "OldDataImport.h"
#include "ParadoxTable.h"
#include "ParadoxWriter.h"
#include "ProgramFolder.h"
#include "ReportRunner.h"
#include "RowSource.h"
#include "Schema.h"
#include "SchemaSetup.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <map>
#include <sys/resource.h>

// pxlib's header declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

using namespace Qt::StringLiterals;

// bench_import SOURCE_FOLDER [import|memory|export [ROUNDS [tenth]]]
//
// The generated data written out once as an old program folder of Paradox tables (CP949 text), beside the
// source as SOURCE_FOLDER/old-import/{full,tenth}, then:
//   import  the program's import of that folder into a fresh data folder (read, staged, checked, put in
//           place, as the menu and drivana-cli do it) beside a plain loop: pxlib, iconv, prepared INSERTs
//           into a fresh file with the same tables in one transaction; the rows on both sides counted;
//   memory  the peak resident memory of a process doing only the import, on all rows and on a tenth;
//   export  `drivana-cli export 401` of every visit to xlsx, as a process, beside the exporter writing the
//           same workbook from the report in this process.
namespace {

// Divisor for the small old folder: each table keeps its first ceil(rows / kTenth) rows.
constexpr int kTenth = 10;

// ---- the old folder --------------------------------------------------------------------------------

ParadoxWriter::Field paradoxField(const FieldDef& f)
{
    using PT = ParadoxTable::FieldType;
    // Maps each schema field type to a Paradox field. Alpha widths are clamped to 1..255, so a
    // size of 0 becomes 1 and a size of 300 becomes 255.
    switch (f.type) {
    case FieldType::String:
        return {f.name, PT::Alpha, std::clamp(f.size, 1, 255)};
    case FieldType::Memo:
        return {f.name, PT::Memo, 10};
    case FieldType::Float:
        return {f.name, PT::Number, 0};
    case FieldType::Integer:
        return {f.name, PT::Long, 0};
    case FieldType::AutoInc:
        return {f.name, PT::AutoInc, 0};
    case FieldType::Boolean:
        return {f.name, PT::Logical, 0};
    }
    // Reached only when f.type holds a value outside the enumerators handled above.
    return {f.name, PT::Alpha, 1};
}

// Converts one source value for the Paradox writer; a null value stays null. A string longer than
// the field width in CP949 bytes is replaced by Cp949::cut's result for that width, and *cut is
// incremented. For example, three Hangul syllables take 6 bytes, so in a 4-byte field that string
// is cut.
QVariant paradoxValue(const FieldDef& f, const QVariant& v, int* cut)
{
    if (v.isNull())
        return {};
    switch (f.type) {
    case FieldType::String: {
        const QString s = v.toString();
        // Uses the same clamp as paradoxField, so this check matches the width the file was
        // created with.
        const int size = std::clamp(f.size, 1, 255);
        if (Cp949::byteLength(s) <= size)
            return s;
        ++*cut;
        return Cp949::cut(s, size);
    }
    case FieldType::Memo:
        return v.toString();
    case FieldType::Float:
        return v.toDouble();
    case FieldType::Integer:
    case FieldType::AutoInc:
        return v.toInt();
    case FieldType::Boolean:
        return v.toBool();
    }
    return {};
}

// Every table of the schema the generated data fills, each with `1/divisor` of its rows (the first ones),
// into `folder`/Data. Returns the rows written, -1 on failure.
qint64 writeOldFolder(PlainDatabase& source, const QString& folder, int divisor)
{
    const QDir data(QDir(folder).filePath(u"Data"_s));
    // mkpath also creates the parent folder, which may be the not-yet-existing .partial folder.
    QDir().mkpath(data.path());
    qint64 total = 0;
    // Tables whose count fails or is zero are skipped, so no file is written for them and
    // paradoxCounts never sees them.
    for (const TableDef& def : Schema::tables()) {
        QSqlQuery count = source.prepare(u"SELECT COUNT(*) FROM \"%1\""_s.arg(def.name));
        if (!count.exec() || !count.next() || count.value(0).toLongLong() == 0)
            continue;
        // Ceiling division: with divisor 10, a table of 25 rows keeps (25 + 9) / 10 = 3 rows; with
        // divisor 1 it keeps all of them.
        const qint64 rows = (count.value(0).toLongLong() + divisor - 1) / divisor;
        // Releases the count query before the next query is prepared on the same connection.
        count.finish();
        QList<ParadoxWriter::Field> fields;
        QStringList columns;
        for (const FieldDef& f : def.fields) {
            fields << paradoxField(f);
            columns << u"\"%1\""_s.arg(f.name);
        }
        ParadoxWriter w;
        if (!w.create(data.filePath(def.fileName), fields)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(def.fileName), qPrintable(w.errorString()));
            return -1;
        }
        // Takes the first `rows` rows in rowid order, with the columns in schema order so that
        // index i matches def.fields[i].
        QSqlQuery q = source.prepare(u"SELECT %1 FROM \"%2\" ORDER BY rowid LIMIT %3"_s.arg(
            columns.join(u", "_s), def.name, QString::number(rows)));
        if (!q.exec()) {
            std::fprintf(stderr, "%s: cannot read\n", qPrintable(def.name));
            return -1;
        }
        int cut = 0;
        // Reused for every record; each field is overwritten before every append.
        QList<QVariant> row(def.fields.size());
        qint64 written = 0;
        while (q.next()) {
            for (int i = 0; i < def.fields.size(); ++i)
                row[i] = paradoxValue(def.fields.at(i), q.value(i), &cut);
            // Any failed append abandons the whole folder with -1. oldFolder then skips the
            // rename, so no incomplete folder takes the final name.
            if (!w.append(row)) {
                std::fprintf(stderr, "%s row %lld: %s\n", qPrintable(def.fileName), written + 1,
                             qPrintable(w.errorString()));
                return -1;
            }
            ++written;
        }
        w.close();
        // One line per table, plus the number of strings that were shortened to fit their field.
        std::printf("  %-12s %9lld rows%s\n", qPrintable(def.fileName), written,
                    cut ? qPrintable(u" (%1 values cut to the field)"_s.arg(cut)) : "");
        std::fflush(stdout);
        total += written;
    }
    return total;
}

// The old folder of `name` under SOURCE/old-import, written once: a folder that is there was complete.
QString oldFolder(const QString& source, const QString& name, int divisor)
{
    const QDir root(QDir(source).filePath(u"old-import"_s));
    const QString folder = root.filePath(name);
    // An existing folder is returned unchanged, because a folder only gets this name through the
    // rename below, after every table was written.
    if (QFileInfo::exists(folder))
        return folder;
    const QString partial = folder + u".partial"_s;
    // Removes anything left by an interrupted earlier run before writing again.
    QDir(partial).removeRecursively();
    std::printf("writing %s as Paradox tables...\n", qPrintable(folder));
    QElapsedTimer t;
    t.start();
    qint64 rows = 0;
    {
        PlainDatabase db(QDir(source).filePath(u"Data/Drivana.db"_s));
        rows = writeOldFolder(db, partial, divisor);
    }
    // An empty path tells main that the folder could not be produced.
    if (rows < 0 || !QDir().rename(partial, folder))
        return {};
    std::printf("  %lld rows written in %.1f s\n", rows, double(t.elapsed()) / 1000.0);
    return folder;
}

// ---- counting ----------------------------------------------------------------------------------------

struct Counts
{
    // Keyed by table name; the std::map keeps tables in name order for totals and printed
    // differences.
    std::map<QString, qint64> rows; // by table
    qint64 total() const
    {
        qint64 n = 0;
        for (const auto& [table, count] : rows)
            n += count;
        return n;
    }
};

// Counts rows only for tables whose file exists and opens, so the tables writeOldFolder skipped
// are neither expected nor compared.
Counts paradoxCounts(const QString& folder)
{
    Counts c;
    const QDir data(QDir(folder).filePath(u"Data"_s));
    for (const TableDef& def : Schema::tables()) {
        if (!QFileInfo::exists(data.filePath(def.fileName)))
            continue;
        ParadoxTable t;
        if (t.open(data.filePath(def.fileName)))
            c.rows[def.name] = t.rowCount();
    }
    return c;
}

// The rows of the tables `of` names, in the database file.
Counts databaseCounts(const QString& file, const Counts& of)
{
    // A failed count is stored as -1, which then never equals a real Paradox count in sameCounts.
    Counts c;
    PlainDatabase db(file);
    for (const auto& [table, count] : of.rows) {
        QSqlQuery q = db.prepare(u"SELECT COUNT(*) FROM \"%1\""_s.arg(table));
        c.rows[table] = q.exec() && q.next() ? q.value(0).toLongLong() : -1;
    }
    return c;
}

// Prints the tables whose counts differ; true when none does.
bool sameCounts(const char* what, const Counts& expected, const Counts& got)
{
    bool same = true;
    for (const auto& [table, count] : expected.rows) {
        const auto it = got.rows.find(table);
        // A table that is missing from `got` counts as -1, so it is reported as different.
        const qint64 n = it == got.rows.end() ? -1 : it->second;
        if (n != count) {
            std::printf("  %s: %s has %lld rows, the old table %lld\n", what, qPrintable(table), n, count);
            same = false;
        }
    }
    return same;
}

// ---- our import --------------------------------------------------------------------------------------

// A fresh program folder with its data folder prepared and the data module open, as the desk or
// drivana-cli has it when the import starts.
struct FreshDesk
{
    // old is the path of the old folder to import; the other members are filled by prepare.
    explicit FreshDesk(QString oldFolder) : old(std::move(oldFolder)) {}

    QString old;
    // Removed with its contents when the FreshDesk is destroyed.
    QTemporaryDir folder;
    QString dataPath;
    // Declared after folder, so it is destroyed first and the data module is closed before the
    // temporary folder is removed.
    std::unique_ptr<TDm> dm;

    bool prepare()
    {
        if (!folder.isValid())
            return false;
        // The program folder must point at the temporary folder before Startup prepares the data
        // folder inside it.
        ProgramFolder::setPath(folder.path());
        const Startup::Result r = Startup::prepareDataFolder();
        if (!r.ok) {
            std::fprintf(stderr, "prepare: %s\n", qPrintable(r.message));
            return false;
        }
        // Copies DataPath only after a successful prepareDataFolder, and the data module is
        // created only after that.
        dataPath = DataPath;
        dm = std::make_unique<TDm>();
        return true;
    }
    QString databaseFile() const { return QDir(dataPath).filePath(TDatabase::fileName()); }
};

// What drivana-cli import does once the questions are answered: stage, then put in place.
bool ourImport(FreshDesk& desk)
{
    // Takes the old folder, the data folder to fill and the program folder.
    OldDataImport import(desk.old, desk.dataPath, desk.folder.path());
    const ImportReport& report = import.stage();
    // Any outcome but Staged stops before place, so the data folder is left untouched.
    if (report.outcome != ImportReport::Outcome::Staged) {
        std::fprintf(stderr, "import: %s\n", qPrintable(report.error));
        return false;
    }
    const OldDataImport::Placed placed = import.place(DataSafetyHooks::ImportHooksFor(*desk.dm));
    if (!placed.ok) {
        std::fprintf(stderr, "place: %s\n", qPrintable(placed.message));
        return false;
    }
    return true;
}

// ---- the plain loop ----------------------------------------------------------------------------------

class Iconv
{
public:
    // One conversion descriptor is opened for the object's lifetime and reused for every value.
    Iconv() : m_cd(iconv_open("UTF-8", "CP949")) {}
    ~Iconv() { iconv_close(m_cd); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    QString operator()(const char* text)
    {
        size_t inLeft = std::strlen(text);
        // Twice the input plus 4 bytes: a two-byte CP949 character becomes at most three UTF-8
        // bytes. For example, 10 input bytes get a 24-byte buffer.
        m_out.resize(qsizetype(inLeft * 2 + 4));
        char* in = const_cast<char*>(text);
        char* out = m_out.data();
        size_t outLeft = size_t(m_out.size());
        iconv(m_cd, &in, &inLeft, &out, &outLeft);
        // The converted length is the buffer size minus what iconv left unused.
        return QString::fromUtf8(m_out.constData(), m_out.size() - qsizetype(outLeft));
    }

private:
    iconv_t m_cd;
    // Kept between calls so the buffer is not built anew for every value.
    QByteArray m_out;
};

// One field of a pxlib record as the value to bind; null when empty.
QVariant plainValue(pxdoc_t* doc, const pxfield_t& f, char* data, Iconv& toUtf8)
{
    // data points at this field's bytes inside the record, not at the record's start.
    switch (f.px_ftype) {
    case pxfAlpha: {
        char* text = nullptr;
        // A result of zero or less means empty or unreadable, and becomes null.
        if (PX_get_data_alpha(doc, data, f.px_flen, &text) <= 0)
            return {};
        const QString s = toUtf8(text);
        // The text is released with the document's own free function after it has been converted.
        doc->free(doc, text);
        return s;
    }
    case pxfNumber:
    case pxfCurrency: {
        double x = 0;
        return PX_get_data_double(doc, data, f.px_flen, &x) > 0 ? QVariant(x) : QVariant();
    }
    case pxfLong:
    case pxfAutoInc: {
        // All-zero bytes are treated as null before pxlib decodes the number.
        if (std::all_of(data, data + f.px_flen, [](char c) { return c == 0; }))
            return {};
        long n = 0;
        return PX_get_data_long(doc, data, f.px_flen, &n) > 0 ? QVariant(qint64(n)) : QVariant();
    }
    case pxfShort: {
        short n = 0;
        return PX_get_data_short(doc, data, f.px_flen, &n) > 0 ? QVariant(int(n)) : QVariant();
    }
    case pxfLogical: {
        char b = 0;
        return PX_get_data_byte(doc, data, f.px_flen, &b) > 0 ? QVariant(b != 0) : QVariant();
    }
    default:
        // The generated data leaves every memo empty: an empty pointer is all there is to read.
        return {};
    }
}

// The old folder's tables into the database file, which has every table already: one transaction,
// one prepared INSERT per table. Returns the rows inserted, -1 on failure.
qint64 plainImport(const QString& old, const QString& file)
{
    Iconv toUtf8;
    PlainDatabase db(file);
    // Every table is inserted inside this single transaction, committed once at the end.
    db.db().transaction();
    qint64 total = 0;
    const QDir data(QDir(old).filePath(u"Data"_s));
    for (const TableDef& def : Schema::tables()) {
        const QString name = data.filePath(def.fileName);
        if (!QFileInfo::exists(name))
            continue;
        // One pxlib document per table file, closed and deleted once its rows are inserted.
        pxdoc_t* doc = PX_new();
        if (PX_open_file(doc, QFile::encodeName(name).constData()) < 0) {
            PX_delete(doc);
            return -1;
        }
        const int n = PX_get_num_fields(doc);
        const pxfield_t* fields = PX_get_fields(doc);
        QList<int> offsets;
        QList<int> used;
        QStringList columns;
        QStringList marks;
        // Offsets are recorded for every field, including ones the schema lacks, because each
        // offset sums all the widths before it. Widths 10, 8 and 4 give offsets 0, 10 and 18.
        for (int i = 0, offset = 0; i < n; offset += fields[i].px_flen, ++i) {
            offsets << offset;
            const QString field = QString::fromLatin1(fields[i].px_fname);
            // Fields the schema does not know get no column and are never read.
            if (def.fieldIndex(field) < 0)
                continue;
            used << i;
            columns << u"\"%1\""_s.arg(field);
            marks << u"?"_s;
        }
        // Empties the table so that it ends up holding only the imported rows.
        QSqlQuery(db.db()).exec(u"DELETE FROM \"%1\""_s.arg(def.name));
        QSqlQuery insert = db.prepare(u"INSERT INTO \"%1\" (%2) VALUES (%3)"_s.arg(
            def.name, columns.join(u", "_s), marks.join(u", "_s)));
        // One buffer, sized to the record, serves every record of the table.
        QByteArray record(PX_get_recordsize(doc), '\0');
        const int rows = PX_get_num_records(doc);
        for (int r = 0; r < rows; ++r) {
            // Unreadable records are skipped and not counted, so a shortfall shows up in the row
            // comparison.
            if (!PX_get_record(doc, r, record.data()))
                continue;
            for (int k = 0; k < used.size(); ++k) {
                const int i = used.at(k);
                // Placeholder k matches the k-th entry of columns, because used and columns were
                // filled together.
                insert.bindValue(k, plainValue(doc, fields[i], record.data() + offsets.at(i), toUtf8));
            }
            // Only inserts that succeed are counted; importStep compares the total with the
            // Paradox row count.
            if (insert.exec())
                ++total;
        }
        PX_close(doc);
        PX_delete(doc);
    }
    db.db().commit();
    return total;
}

// A data folder with every table and nothing in it, for the plain loop.
bool emptyDatabase(const QString& folder)
{
    // Creates every schema table in `folder` and closes the file again; an EngineError is printed
    // and gives false.
    try {
        TDatabase db;
        db.openLocal(folder);
        SchemaSetup::createMissing(db);
        db.close();
        return true;
    } catch (const EngineError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return false;
    }
}

long peakKilobytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // On Linux ru_maxrss is the process's peak resident size in kilobytes.
    return u.ru_maxrss;
}

// Current resident size from /proc: a line such as "VmRSS:   12345 kB" gives 12345, and a missing
// line gives -1.
long residentKilobytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// ---- the steps ---------------------------------------------------------------------------------------

int importStep(const QString& old, int rounds)
{
    // The expected counts come from the Paradox files themselves, not from the source database.
    const Counts expected = paradoxCounts(old);
    std::printf("%lld rows in %zu old tables\n", expected.total(), expected.rows.size());
    std::unique_ptr<FreshDesk> desk;
    std::unique_ptr<QTemporaryDir> plainFolder;
    bool ok = true;
    qint64 plainRows = 0;
    // The last callable is given `ours` to say which side it sets up. Failures are gathered into
    // ok with &&, so a single failed round marks the whole run as bad.
    const PairTimes t = MedianPair(
        rounds, [&](int) { ok = ourImport(*desk) && ok; },
        [&](int) { plainRows = plainImport(old, plainFolder->filePath(TDatabase::fileName())); },
        [&](int, bool ours) {
            // Each round starts from a fresh folder; the last round of each side stays to be counted.
            if (ours) {
                desk.reset(); // closes the data module before its folder goes
                desk = std::make_unique<FreshDesk>(old);
                ok = desk->prepare() && ok;
            } else {
                plainFolder = std::make_unique<QTemporaryDir>();
                ok = emptyDatabase(plainFolder->path()) && ok;
            }
        });
    // desk and plainFolder still hold the last round's folders, which is why they are counted
    // here.
    const Counts ours = databaseCounts(desk->databaseFile(), expected);
    const Counts plain = databaseCounts(plainFolder->filePath(TDatabase::fileName()), expected);
    const bool oursSame = sameCounts("ours", expected, ours);
    const bool plainSame = sameCounts("plain", expected, plain);
    // The plain side must also report as many inserted rows as the old tables hold.
    const bool good = ok && oursSame && plainSame && plainRows == expected.total();
    std::printf("rows: old %lld, ours %lld, plain %lld: %s\n", expected.total(), ours.total(), plain.total(),
                good ? "equal" : "DIFFERENT");
    Report("import the old folder (plain: pxlib + one transaction)", t);
    return good ? 0 : 1;
}

// In a child process: one import of `old`, and the process's peak resident memory.
int memoryChild(const QString& old, bool ours)
{
    // Both sides are constructed, but only the one selected by `ours` is prepared and used.
    FreshDesk desk(old);
    QTemporaryDir plainFolder;
    const bool ready = ours ? desk.prepare() : emptyDatabase(plainFolder.path());
    // Measured after setup, so `before` already includes the data module or the empty database.
    const long before = residentKilobytes();
    const bool ok = ready && (ours ? ourImport(desk)
                                   : plainImport(old, plainFolder.filePath(TDatabase::fileName())) >= 0);
    // Prints "before peak" on one line; memoryStep splits it on the space.
    std::printf("%ld %ld\n", before, peakKilobytes());
    return ok ? 0 : 1;
}

int memoryStep(const QString& source, const QString& full, const QString& tenth)
{
    int failures = 0;
    // Four children: ours and plain, each on all rows and on a tenth.
    for (const bool ours : {true, false}) {
        for (const auto& [name, old] : {std::pair{"all rows", full}, std::pair{"a tenth", tenth}}) {
            QProcess child;
            // Arguments match main's child branch: the source folder, then the hidden step, then
            // the old folder.
            child.start(QCoreApplication::applicationFilePath(),
                        {source, ours ? u"memory-ours"_s : u"memory-plain"_s, old});
            child.waitForFinished(-1);
            const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
            // A nonzero exit or anything but exactly two figures counts as a failure for that
            // child.
            if (child.exitCode() != 0 || figures.size() != 2) {
                std::fprintf(stderr, "memory child failed: %s\n", child.readAllStandardError().constData());
                ++failures;
                continue;
            }
            std::printf("%-5s import of %-8s (%8lld rows): resident before %7ld kB, peak %7ld kB\n",
                        ours ? "ours" : "plain", name, paradoxCounts(old).total(), figures[0].toLong(),
                        figures[1].toLong());
            std::fflush(stdout);
        }
    }
    return failures ? 1 : 0;
}

int exportStep(const QString& source, int rounds)
{
    QTemporaryDir work;
    if (!work.isValid() || !StartOnCopy(source, work.path()))
        return 1;
    // This data module serves the in-process side and the visit count after the rounds.
    TDm dm;
    const QString cli = QDir(QCoreApplication::applicationDirPath()).filePath(u"drivana-cli"_s);
    const QString ours = work.filePath(u"cli.xlsx"_s);
    const QString inProcess = work.filePath(u"exporter.xlsx"_s);
    int cliRows = -1;
    int exporterRows = -1;
    bool cliFailed = false;
    const PairTimes t = MedianPair(
        rounds,
        [&](int) {
            QProcess p;
            p.start(cli,
                    {u"--program-folder"_s, work.path(), u"export"_s, u"401"_s, u"--from"_s, u"1900-01-01"_s,
                     u"--to"_s, u"9999-12-31"_s, u"--format"_s, u"xlsx"_s, u"--out"_s, ours});
            p.waitForFinished(-1);
            // "<rows>행을 저장했습니다: <file>"
            const QString said = QString::fromLocal8Bit(p.readAllStandardOutput());
            // The row count is the run of digits at the start of drivana-cli's output; with no
            // digits it is -1.
            const QRegularExpressionMatch m = QRegularExpression(u"^(\\d+)"_s).match(said);
            cliRows = m.hasMatch() ? m.captured(1).toInt() : -1;
            if (p.exitCode() != 0) {
                cliFailed = true;
                std::fprintf(stderr, "drivana-cli: %s\n", p.readAllStandardError().constData());
            }
        },
        [&](int) {
            ReportRequest r;
            r.number = 401;
            r.sDate = u"1900-01-01"_s;
            r.eDate = u"9999-12-31"_s;
            // The report fills dm.QrAnalyze, and its rows are then written as one workbook.
            ReportRunner::run(dm, r);
            TDataSetRowSource rows(*dm.QrAnalyze);
            const Exporter::Result written =
                Exporter::write(rows, inProcess, Exporter::Type::Workbook, u"기간 방문 현황"_s);
            exporterRows = written.ok ? written.rows : -1;
        });
    // Both sides must have written one row per visit, counted after all rounds.
    const int visits = dm.Database.scalar(u"SELECT COUNT(*) FROM Visit"_s).toInt();
    std::printf("rows: visits %d, drivana-cli %d, exporter %d: %s\n", visits, cliRows, exporterRows,
                !cliFailed && cliRows == visits && exporterRows == visits ? "equal" : "DIFFERENT");
    Report("drivana-cli export 401 to xlsx (plain: the exporter)", t);
    return cliFailed || cliRows != visits || exporterRows != visits ? 1 : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString source =
        BenchFolder(argc, argv, "bench_import SOURCE_FOLDER [import|memory|export [ROUNDS [tenth]]]");
    if (source.isEmpty())
        return 2;
    const QString step = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // The hidden child steps are handled first, so a child never writes the old folders or runs
    // any other step.
    if (step == u"memory-ours"_s || step == u"memory-plain"_s)
        return argc > 3 ? memoryChild(QString::fromLocal8Bit(argv[3]), step == u"memory-ours"_s) : 2;
    // Defaults to 3 rounds and never goes below 1; an argument of "0" or of text gives 1.
    const int rounds = argc > 3 ? std::max(1, QByteArray(argv[3]).toInt()) : 3;
    // With no step given, every step runs.
    const auto wanted = [&](const QString& s) { return step.isEmpty() || step == s; };

    // Both folders are made whatever the step, because the memory step uses both of them.
    const QString tenth = oldFolder(source, u"tenth"_s, kTenth);
    const QString full = oldFolder(source, u"full"_s, 1);
    if (full.isEmpty() || tenth.isEmpty()) {
        std::fprintf(stderr, "cannot write the old folders\n");
        return 1;
    }
    int failures = 0;
    // "tenth" after the rounds: the import on a tenth of the rows, for a quick look.
    const bool onTenth = argc > 4 && QByteArray(argv[4]) == "tenth";
    if (wanted(u"import"_s))
        failures += importStep(onTenth ? tenth : full, rounds);
    if (wanted(u"memory"_s))
        failures += memoryStep(source, full, tenth);
    if (wanted(u"export"_s))
        failures += exportStep(source, rounds);
    return failures ? 1 : 0;
}

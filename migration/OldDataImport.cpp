/*
 * Reads the old program's Paradox tables row by row into a fresh database in a hidden folder
 * beside the data folder. Each value is converted to the schema's field type, and every change,
 * refused row and duplicate key is counted in an ImportReport that is saved as a text file.
 * stage() finds the source, creates the staging folder, runs importTables() and, while still
 * Staged, checks the staged file and converts the settings files into the staging folder. place()
 * works only after a stage() that ended Staged: it makes a safety backup, swaps the staged
 * database in (or hands it to the server hooks), then moves the settings files and copies the
 * photos.
 */
#include "OldDataImport.h"

#include "BackupJob.h"
#include "BatchJob.h"
#include "Clock.h"
#include "Cp949.h"
#include "Database.h"
#include "EngineError.h"
#include "Helpers.h"
#include "IniConversion.h"
#include "IniFile.h"
#include "ParadoxTable.h"
#include "PasswordHash.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "SchemaSetup.h"
#include "ServerBackup.h"
#include "StagedSwap.h"
#include "Table.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using PxType = ParadoxTable::FieldType;

const QString kPic = u"pic"_s;
const QString kSaleInfo = u"SaleInfo.ini"_s;
const QString kDrivanaIni = u"Drivana.ini"_s;
// Rows are counted across all tables, so the progress callback fires on every 500th row overall,
// besides each table's start and end.
constexpr int kProgressEvery = 500;
// The staged file is nobody's live data until it is put in place, and each commit of its WAL costs a sync
// and soon a checkpoint: its batches are far larger than a live table's.
constexpr TBatchPace kStagedPace{.rows = 50'000, .milliseconds = 5'000};

// A file or folder of that name in `dir`, whatever the case of its name; empty when there is none.
QString findEntry(const QString& dir, const QString& name, QDir::Filters filters = QDir::Files)
{
    // An empty QDir path would mean the current directory, so an empty folder finds nothing
    // instead.
    if (dir.isEmpty())
        return {};
    const QDir d(dir);
    // Hidden and System are added so entries carrying those attributes still match.
    const QStringList entries = d.entryList(filters | QDir::Hidden | QDir::System);
    // The first case-insensitive match wins; if two entries differ only in case, whichever
    // entryList gives first is taken.
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(entry);
    return {};
}

// True when at least one of the schema's table files is in dir, under any letter case.
bool holdsTables(const QString& dir)
{
    const QList<TableDef>& tables = Schema::tables();
    return std::any_of(tables.cbegin(), tables.cend(),
                       [&](const TableDef& t) { return !findEntry(dir, t.fileName).isEmpty(); });
}

// Text fields that hold a date "YYYY-MM-DD" in this program and in the old one.
bool isDateField(const FieldDef& f)
{
    // Matches names ending in "date" or "birthday", or names that are exactly "raca", one digit,
    // then "start" or "end"; for example "SaleDate" matches and "Dated" does not.
    static const QRegularExpression name(u"(date|birthday|^raca\\dstart|^raca\\dend)$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    // Only a 10-character String field qualifies, the exact length of YYYY-MM-DD.
    return f.type == FieldType::String && f.size == 10 && name.match(f.name).hasMatch();
}

QString numberText(double x)
{
    // Whole values are written without a decimal part: 12.0 gives "12" and 12.5 gives "12.5". The
    // 1e15 bound keeps the qint64 cast in range; larger values use up to 15 significant digits.
    return x == std::floor(x) && std::abs(x) < 1e15 ? QString::number(qint64(x))
                                                    : QString::number(x, 'g', 15);
}

std::optional<double> parseNumber(const QString& text)
{
    QString s = text.trimmed();
    // Commas are dropped as thousands separators: " 1,234.5 " parses to 1234.5; text that still
    // fails gives nullopt.
    s.remove(u',');
    bool ok = false;
    const double x = s.toDouble(&ok);
    return ok ? std::optional<double>(x) : std::nullopt;
}

// What a value became on its way into this program's field.
struct Converted
{
    // A null value is stored as NULL.
    QVariant value;
    QString issue;     // empty when taken over exactly; else the kind ("잘림", "날짜 아님", ...)
    bool kept = false; // the value was taken over as it was despite the issue
};

// Turns a Paradox value into text by its source type, with dates and times in the same text forms
// this program stores; binary types have no text form and give a null value with an issue.
Converted toText(const QVariant& v, PxType from)
{
    switch (from) {
    case PxType::Date:
        return {v.toDate().toString(u"yyyy-MM-dd"_s), {}};
    case PxType::Time:
        return {v.toTime().toString(u"hh:mm:ss"_s), {}};
    case PxType::Timestamp:
        return {v.toDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s), {}};
    case PxType::Logical:
        return {v.toBool() ? u"True"_s : u"False"_s, {}};
    case PxType::Short:
    case PxType::Long:
    case PxType::AutoInc:
    case PxType::Number:
    case PxType::Currency:
    case PxType::Bcd:
        return {numberText(v.toDouble()), {}};
    case PxType::Blob:
    case PxType::Ole:
    case PxType::Graphic:
    case PxType::Bytes:
    case PxType::Unknown:
        return {QVariant(), u"변환할 수 없는 형식"_s};
    case PxType::Alpha:
    case PxType::Memo:
    case PxType::FormattedMemo:
        break;
    }
    // Alpha and memo values reach here through the break and are taken as their string.
    return {v.toString(), {}};
}

Converted convert(const FieldDef& to, const ParadoxTable::Field& from, const QVariant& v)
{
    // A null source value is stored as NULL with no issue.
    if (v.isNull())
        return {};
    const bool textIn =
        from.type == PxType::Alpha || from.type == PxType::Memo || from.type == PxType::FormattedMemo;
    switch (to.type) {
    case FieldType::String: {
        Converted c = toText(v, from.type);
        const QString text = c.value.toString();
        // A character takes at most two bytes: most values need no counting.
        if (c.issue.isEmpty() && text.size() * 2 > to.size && Cp949::byteLength(text) > to.size)
            return {Cp949::cut(text, to.size), u"잘림"_s};
        // Only reached when no truncation happened: a non-empty date field that is not a valid
        // date is kept unchanged, marked kept, and only noted.
        if (c.issue.isEmpty() && isDateField(to) && !text.trimmed().isEmpty() && !IsValidDateText(text))
            return {text, u"날짜가 아닌 값"_s, true};
        return c;
    }
    case FieldType::Memo:
        // Memo fields take text of any length, so nothing is cut.
        return toText(v, from.type);
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::AutoInc: {
        std::optional<double> x;
        // Blank text yields no number; Logical becomes 1 or 0; date and time types are never read
        // as numbers even if QVariant could convert them.
        if (textIn)
            x = v.toString().trimmed().isEmpty() ? std::nullopt : parseNumber(v.toString());
        else if (from.type == PxType::Logical)
            x = v.toBool() ? 1.0 : 0.0;
        else if (v.canConvert<double>() && from.type != PxType::Date && from.type != PxType::Time &&
                 from.type != PxType::Timestamp)
            x = v.toDouble();
        if (!x) {
            // Blank text stays NULL with no issue; any other value without a number becomes NULL
            // with an issue.
            if (textIn && v.toString().trimmed().isEmpty())
                return {};
            return {QVariant(), u"숫자가 아닌 값"_s};
        }
        if (to.type == FieldType::Float)
            return {*x, {}};
        // Integer fields take the nearest whole number: 2.5 gives 3 with the rounding issue, 3.0
        // gives 3 with none.
        const double whole = std::round(*x);
        if (whole != *x)
            return {qint64(whole), u"정수가 아닌 값 (반올림)"_s};
        return {qint64(whole), {}};
    }
    case FieldType::Boolean: {
        if (from.type == PxType::Logical)
            return {v.toBool(), {}};
        // Case-insensitive after trimming: "T", " yes" fails, "Y" is true, "0" is false.
        const QString s = v.toString().trimmed().toLower();
        if (s == u"true"_s || s == u"t"_s || s == u"1"_s || s == u"y"_s)
            return {true, {}};
        if (s == u"false"_s || s == u"f"_s || s == u"0"_s || s == u"n"_s)
            return {false, {}};
        if (s.isEmpty())
            return {};
        return {QVariant(), u"참/거짓이 아닌 값"_s};
    }
    }
    // Reached only for a field type outside the cases above; the value becomes NULL with no issue.
    return {};
}

// Values are case-folded and joined with the unit separator 0x1f, so "ab"+"c" and "a"+"bc" give
// different keys while "ABC" and "abc" give the same one.
QString keyText(const QVariantList& row, const QList<int>& fields)
{
    QStringList parts;
    for (int i : fields)
        parts << row.at(i).toString().toCaseFolded();
    return parts.join(QChar(0x1f));
}

} // namespace

// Tries the folder itself first, then a "Data" subfolder under any case; when neither holds a
// schema table both paths stay empty.
OldDataImport::Source OldDataImport::locate(const QString& folder)
{
    Source s;
    const QString dir = QDir(folder).absolutePath();
    if (holdsTables(dir)) {
        s.tables = dir;
        const bool settingsHere =
            !findEntry(dir, kDrivanaIni).isEmpty() || !findEntry(dir, kPic, QDir::Dirs).isEmpty();
        // With Drivana.ini or a pic folder beside the tables, the program folder is that folder;
        // otherwise it is the parent.
        s.programFolder = settingsHere ? dir : QFileInfo(dir).absolutePath();
        return s;
    }
    // Here the given folder is taken as the old program folder and its Data subfolder as the
    // tables.
    const QString data = findEntry(dir, u"Data"_s, QDir::Dirs | QDir::NoDotAndDotDot);
    if (!data.isEmpty() && holdsTables(data)) {
        s.tables = data;
        s.programFolder = dir;
    }
    return s;
}

QString OldDataImport::reportFileFor(const QString& dataFolder)
{
    // cleanPath drops a trailing separator so that absolutePath() is the parent of the data
    // folder, where the report goes.
    const QFileInfo data(QDir::cleanPath(QDir(dataFolder).absolutePath()));
    return QDir(data.absolutePath()).filePath(u"이전자료_%1.txt"_s.arg(BackupJob::stamp()));
}

bool OldDataImport::holdsData(TDatabase& db)
{
    // Tables every installation fills are skipped, as are tables the database lacks; one row in
    // any other table is enough.
    static const QStringList everyInstallation = {u"Setup"_s, u"UserList"_s, u"Zipcode"_s};
    for (const TableDef& t : Schema::tables()) {
        if (everyInstallation.contains(t.name, Qt::CaseInsensitive) || !db.tableExists(t.name))
            continue;
        // scalar() gives an invalid value when the query returns no row, so LIMIT 1 stops at the
        // first row found.
        if (db.scalar(u"SELECT 1 FROM "_s + db.dialect().name(t.name) + u" LIMIT 1"_s).isValid())
            return true;
    }
    return false;
}

OldDataImport::OldDataImport(QString oldFolder, QString dataFolder, QString programFolder)
    : m_oldFolder(std::move(oldFolder)), m_dataFolder(std::move(dataFolder)),
      m_programFolder(std::move(programFolder))
{
}

OldDataImport::~OldDataImport() = default;

const ImportReport& OldDataImport::stage()
{
    m_report = ImportReport();
    m_report.source = QDir::toNativeSeparators(QDir(m_oldFolder).absolutePath());
    m_report.at = Clock::now();
    // Dropping an earlier staging folder deletes it, so a second stage() starts clean.
    m_staging.reset();
    m_source = locate(m_oldFolder);
    // Runs on every exit: writes the report beside the data folder and leaves reportFile() empty
    // if saving fails; std::cref returns a reference to m_report rather than a copy.
    auto saveReport = [this] {
        m_reportFile = reportFileFor(m_dataFolder);
        QDir().mkpath(QFileInfo(m_reportFile).absolutePath());
        if (!m_report.save(m_reportFile))
            m_reportFile.clear();
        return std::cref(m_report);
    };
    if (m_source.tables.isEmpty()) {
        m_report.outcome = ImportReport::Outcome::Failed;
        m_report.error = u"이전 프로그램의 자료 폴더가 아닙니다. 테이블(.DB) 파일이 없습니다."_s;
        return saveReport();
    }

    // Beside the data folder, so that putting it in place is a rename on one disk.
    const QFileInfo data(QDir::cleanPath(QDir(m_dataFolder).absolutePath()));
    QDir().mkpath(data.absolutePath());
    // QTemporaryDir replaces the XXXXXX; for a data folder "Data" the name is like ".Data-import-"
    // plus six characters, hidden by the leading dot.
    m_staging = std::make_unique<QTemporaryDir>(
        QDir(data.absolutePath()).filePath(u"."_s + data.fileName() + u"-import-XXXXXX"_s));
    if (!m_staging->isValid()) {
        m_report.outcome = ImportReport::Outcome::Failed;
        m_report.error = m_staging->errorString();
        m_staging.reset();
        return saveReport();
    }
    // Set before reading so importTables() can tell a cancel (Cancelled) from a normal run; an
    // EngineError turns it into Failed below.
    m_report.outcome = ImportReport::Outcome::Staged;
    try {
        {
            // Always a file of its own, also on a desk whose tables are on a server.
            TDatabase db;
            // The inner block closes and destroys the database before checkFile() reads the staged
            // file.
            db.openLocal(m_staging->path());
            SchemaSetup::createMissing(db);
            importTables(db);
            db.close();
        }
        // Skipped after a cancel, so a cancelled import neither checks the file nor converts
        // settings.
        if (m_report.outcome == ImportReport::Outcome::Staged) {
            const QString staged = QDir(m_staging->path()).filePath(TDatabase::fileName());
            QString error;
            if (!TDatabase::checkFile(staged, &error))
                throw EngineError(error);
            convertSettings();
        }
    } catch (const EngineError& e) {
        m_report.outcome = ImportReport::Outcome::Failed;
        m_report.error = e.message();
    }
    // Anything but Staged drops the staging folder, so place() finds nothing to put in place.
    if (m_report.outcome != ImportReport::Outcome::Staged)
        m_staging.reset();
    return saveReport();
}

// Two passes: the first opens every table file to sum the row counts for the progress total, the
// second imports table by table in schema order.
void OldDataImport::importTables(TDatabase& db)
{
    struct Planned
    {
        const TableDef* def;
        std::unique_ptr<ParadoxTable> px;
        TableImport report;
    };
    std::vector<Planned> plan;
    qint64 total = 0;
    for (const TableDef& def : Schema::tables()) {
        Planned p{&def, nullptr, {}};
        p.report.table = def.name;
        const QString file = findEntry(m_source.tables, def.fileName);
        if (file.isEmpty()) {
            // Missing and unreadable tables stay in the plan with no open table and are only
            // appended to the report.
            p.report.state = TableImport::State::Missing;
        } else {
            p.report.fileName = QFileInfo(file).fileName();
            p.px = std::make_unique<ParadoxTable>();
            if (p.px->open(file)) {
                total += p.px->rowCount();
            } else {
                p.report.state = TableImport::State::Unreadable;
                p.report.error = p.px->errorString();
                p.px.reset();
            }
        }
        plan.push_back(std::move(p));
    }

    qint64 done = 0;
    auto tell = [&](const QString& table) {
        if (m_progress)
            m_progress(table, done, total);
    };
    for (Planned& p : plan) {
        // After a cancel the remaining tables are reported with just their planned state.
        if (m_report.outcome != ImportReport::Outcome::Staged) {
            m_report.tables.append(p.report);
            continue;
        }
        if (!p.px) {
            m_report.tables.append(p.report);
            continue;
        }
        const TableDef& def = *p.def;
        ParadoxTable& px = *p.px;
        TableImport& rep = p.report;
        tell(def.name);
        // A table that came over replaces the row the schema gives a new settings table.
        if (def.name.compare(u"Setup"_s, Qt::CaseInsensitive) == 0)
            db.exec(u"DELETE FROM \"Setup\""_s);

        TTable table(db, def.name);
        const int n = int(def.fields.size());
        // Maps each schema field to its column in the old table by name; -1 where the old table
        // lacks it, which stores NULL.
        QList<int> source(n, -1);
        for (int i = 0; i < n; ++i)
            source[i] = px.fieldIndex(def.fields.at(i).name);
        // Index of the row-number field, or -1 when the table has none; rowNumberTaken is then
        // empty and never run.
        const int rowNumber = def.fieldIndex(def.rowNumberField());
        const bool hashPasswords = def.name.compare(u"UserList"_s, Qt::CaseInsensitive) == 0;
        const int passwd = hashPasswords ? def.fieldIndex(u"Passwd"_s) : -1;
        // Unique keys other than the row number (the summary's date): few rows, kept in memory.
        QList<QList<int>> uniqueKeys;
        for (const IndexDef& ix : def.indexes) {
            if (!ix.unique && !ix.primary)
                continue;
            QList<int> fields;
            for (const QString& f : ix.fields)
                fields << def.fieldIndex(f);
            if (fields.size() == 1 && fields.first() == rowNumber)
                continue;
            uniqueKeys << fields;
        }
        QList<QSet<QString>> seen(uniqueKeys.size());
        // Starting at the minimum means the first row number never triggers a lookup.
        qint64 highestRowNumber = std::numeric_limits<qint64>::min();
        const QString rowNumberTaken =
            rowNumber < 0
                ? QString()
                : u"SELECT 1 FROM \"%1\" WHERE \"%2\" = ?"_s.arg(def.name, def.fields.at(rowNumber).name);

        auto job = std::make_unique<TBatchJob>(db, px.rowCount(), TBatchJob::Progress(), kStagedPace);
        QList<QVariant> in;
        QVariantList out(n);
        const int rows = px.rowCount();
        for (int r = 0; r < rows; ++r) {
            // Checked before each row; breaking leaves the rows already inserted to the batch's
            // finish() below.
            if (m_cancelled && m_cancelled()) {
                m_report.outcome = ImportReport::Outcome::Cancelled;
                break;
            }
            // Counts every row, refused ones too, so done reaches total.
            ++done;
            if (done % kProgressEvery == 0)
                tell(def.name);
            // Row numbers in the report start at 1.
            const int oldRow = r + 1;
            if (!px.readRow(r, in)) {
                rep.refused[u"읽을 수 없는 행"_s] += 1;
                rep.note(oldRow, px.errorString());
                continue;
            }
            ++rep.read;
            for (int i = 0; i < n; ++i) {
                const int j = source.at(i);
                if (j < 0) {
                    out[i] = QVariant();
                    continue;
                }
                const FieldDef& f = def.fields.at(i);
                Converted c = convert(f, px.fields().at(j), in.at(j));
                if (!c.issue.isEmpty()) {
                    // Counted per issue and field, e.g. the truncation issue for field Name counts
                    // under "issue: Name".
                    rep.changed[u"%1: %2"_s.arg(c.issue, f.name)] += 1;
                    rep.note(oldRow, u"%1 %2 (%3)"_s.arg(f.name, c.issue, in.at(j).toString()));
                }
                out[i] = c.value;
            }
            // Plain-text UserList passwords are hashed on the way in; values that are already
            // hashes stay as they are.
            if (passwd >= 0 && !out.at(passwd).toString().isEmpty() &&
                !PasswordHash::isHash(out.at(passwd).toString()))
                out[passwd] = PasswordHash::make(out.at(passwd).toString());

            QString duplicate;
            if (rowNumber >= 0 && !out.at(rowNumber).isNull()) {
                const qint64 key = out.at(rowNumber).toLongLong();
                // Old tables come in row number order: only a number not above the highest so far can be
                // taken already.
                if (key <= highestRowNumber && db.scalar(rowNumberTaken, {key}).isValid())
                    duplicate = def.fields.at(rowNumber).name;
                highestRowNumber = std::max(highestRowNumber, key);
            }
            // Unique keys are checked only when the row number is not already a duplicate; the
            // report names the key's first field.
            for (qsizetype k = 0; duplicate.isEmpty() && k < uniqueKeys.size(); ++k) {
                const QString key = keyText(out, uniqueKeys.at(k));
                if (seen.at(k).contains(key))
                    duplicate = def.fields.at(uniqueKeys.at(k).first()).name;
            }
            if (!duplicate.isEmpty()) {
                rep.refused[u"중복된 키 (%1)"_s.arg(duplicate)] += 1;
                rep.note(oldRow,
                         u"중복된 키 %1 = %2"_s.arg(duplicate, out.at(def.fieldIndex(duplicate)).toString()));
                continue;
            }
            if (!job->row([&] { table.insertRow(out); }, TBatchJob::Row::OneStatement)) {
                // The engine refused this row alone; the rows before it are kept and the rest go on.
                const TBatchJob::Outcome stopped = job->finish();
                rep.refused[u"엔진 오류"_s] += 1;
                rep.note(oldRow, stopped.error);
                // The new batch is sized to the rows still to come.
                job = std::make_unique<TBatchJob>(db, rows - r - 1, TBatchJob::Progress(), kStagedPace);
                continue;
            }
            // Keys are recorded only after an insert succeeds, so a refused row never blocks a
            // later one.
            for (qsizetype k = 0; k < uniqueKeys.size(); ++k)
                seen[k].insert(keyText(out, uniqueKeys.at(k)));
            ++rep.imported;
        }
        const TBatchJob::Outcome finished = job->finish();
        // A stopped final batch is a failure of the whole import: the EngineError makes stage()
        // report Failed.
        if (finished.stopped)
            throw EngineError(finished.error);
        tell(def.name);
        m_report.tables.append(rep);
    }
}

// Writes converted settings only into the staging folder; photos are only counted here and copied
// by place().
void OldDataImport::convertSettings()
{
    const QDir staging(m_staging->path());
    // The desk's own settings stay where the old file has none of its keys.
    const QString live = QDir(m_programFolder).filePath(kDrivanaIni);
    const QString stagedIni = staging.filePath(kDrivanaIni);
    if (const QString old = findEntry(m_source.programFolder, kDrivanaIni); !old.isEmpty()) {
        // The staged Drivana.ini starts as a copy of the live one, so live keys the old file lacks
        // survive the conversion.
        if (QFileInfo::exists(live) && !QFile::copy(live, stagedIni))
            throw EngineError(u"%1 파일을 복사할 수 없습니다."_s.arg(QDir::toNativeSeparators(live)));
        TIniFile ini(stagedIni);
        const int keys = IniConversion::convert(old, ini);
        // A negative count means the conversion failed.
        if (keys < 0)
            throw EngineError(u"%1 파일을 변환할 수 없습니다."_s.arg(QDir::toNativeSeparators(old)));
        // The tables are this program's current schema now, whatever version the old file names.
        if (!ini.writeInteger(u"VerInfo"_s, u"Ver"_s, SchemaSetup::CurrentVersion))
            throw EngineError(u"%1 파일을 쓸 수 없습니다."_s.arg(QDir::toNativeSeparators(stagedIni)));
        m_report.files << u"%1 : 설정 %2개를 가져옵니다."_s.arg(kDrivanaIni).arg(keys);
    }
    if (const QString old = findEntry(m_source.programFolder, kSaleInfo); !old.isEmpty()) {
        TIniFile ini(staging.filePath(kSaleInfo));
        const int keys = IniConversion::convert(old, ini);
        if (keys < 0)
            throw EngineError(u"%1 파일을 변환할 수 없습니다."_s.arg(QDir::toNativeSeparators(old)));
        m_report.files << u"%1 : 설정 %2개를 가져옵니다."_s.arg(kSaleInfo).arg(keys);
    }
    if (const QString pic = findEntry(m_source.programFolder, kPic, QDir::Dirs | QDir::NoDotAndDotDot);
        !pic.isEmpty()) {
        // Only files directly in pic are counted, the same ones place() copies.
        const int count = int(QDir(pic).entryList(QDir::Files).size());
        m_report.files << u"%1 : 사진 %2개를 복사합니다."_s.arg(kPic).arg(count);
    }
}

OldDataImport::Placed OldDataImport::place(const RestoreHooks& hooks)
{
    Placed placed;
    // Requires a stage() that ended Staged and whose staging folder still exists.
    if (!m_staging || m_report.outcome != ImportReport::Outcome::Staged) {
        placed.message = u"가져온 자료가 없습니다."_s;
        return placed;
    }
    const QDir staging(m_staging->path());
    const QString dataFolder = QDir::cleanPath(QDir(m_dataFolder).absolutePath());

    // On a server the staged rows go into the server's tables; nothing goes into the data folder.
    const bool server = bool(hooks.switchDatabase);
    if (server && hooks.ready) {
        // The ready hook can refuse before any backup or change is made.
        if (QString why; !hooks.ready(&why)) {
            placed.message =
                u"지금은 자료를 바꿀 수 없습니다. 기존 자료는 그대로 두었습니다.\r\r%1"_s.arg(why);
            return placed;
        }
    }
    // On a desk with no database file yet no safety archive is made and safetyArchive stays empty.
    if (server || QFileInfo::exists(QDir(dataFolder).filePath(TDatabase::fileName()))) {
        BackupJob safety(dataFolder, BackupJob::safetyFolder());
        safety.setArchivePrefix(u"Auto_"_s);
        safety.setDatabaseName(server ? ServerBackup::entryName() : TDatabase::fileName());
        safety.setDatabaseOutsideFolder(server);
        safety.setSnapshot(hooks.snapshot);
        const BackupResult made = safety.run();
        // A failed backup stops here, before anything is replaced.
        if (!made.done()) {
            placed.message = made.message.isEmpty() ? u"안전 백업 파일을 만들지 못했습니다."_s : made.message;
            return placed;
        }
        placed.safetyArchive = made.archivePath;
    }

    const QString stagedDatabase = staging.filePath(TDatabase::fileName());
    QList<StagedSwap::File> files;
    if (server) {
        // On a server the verify hook takes the staged database; files stays empty, so the swap
        // moves no database file.
        if (QString why; !hooks.verify || !hooks.verify(stagedDatabase, &why)) {
            placed.message =
                u"가져온 자료를 서버에 넣지 못했습니다. 기존 자료는 그대로 두었습니다.\r\r%1"_s.arg(why);
            return placed;
        }
    } else {
        files.append({TDatabase::fileName(), stagedDatabase, true});
    }
    const StagedSwap::Result swapped =
        StagedSwap::run(dataFolder, staging.filePath(u".replaced"_s), files, hooks);
    switch (swapped.outcome) {
    case StagedSwap::Result::Outcome::Moved:
        break;
    case StagedSwap::Result::Outcome::NotStarted:
    case StagedSwap::Result::Outcome::Failed:
        // When the swap was undone the old data is back; otherwise the message points at the
        // safety archive.
        placed.message =
            swapped.undone
                ? u"가져온 자료를 자료 폴더로 옮기지 못해 기존 자료로 되돌렸습니다.\r\r%1"_s.arg(
                      swapped.error)
                : u"가져온 자료를 자료 폴더로 옮기지 못했습니다.\r\r%1\r\r이전 자료는 %2 에 있습니다."_s.arg(
                      swapped.error, QDir::toNativeSeparators(placed.safetyArchive));
        return placed;
    case StagedSwap::Result::Outcome::ReopenFailed:
        // The tables could not be opened again; the message is the one the restore gives in that
        // state.
        placed.message = RestoreJob::unusableMessage();
        return placed;
    }

    // The settings files and the photos follow the tables; the tables are what a range cannot lose.
    QStringList failures;
    for (const QString& name : {kDrivanaIni, kSaleInfo}) {
        const QString staged = staging.filePath(name);
        if (!QFileInfo::exists(staged))
            continue;
        const QString target = QDir(m_programFolder).filePath(name);
        // The old target is removed first because QFile::rename does not overwrite an existing
        // file.
        QFile::remove(target);
        if (!QFile::rename(staged, target))
            failures << QDir::toNativeSeparators(target);
    }
    if (const QString pic = findEntry(m_source.programFolder, kPic, QDir::Dirs | QDir::NoDotAndDotDot);
        !pic.isEmpty()) {
        const QDir into(QDir(m_programFolder).filePath(kPic));
        QDir().mkpath(into.path());
        const QStringList photos = QDir(pic).entryList(QDir::Files);
        // Photos are copied, not moved, so the old folder keeps them; the target is removed first
        // since QFile::copy does not overwrite.
        for (const QString& photo : photos) {
            const QString target = into.filePath(photo);
            QFile::remove(target);
            if (!QFile::copy(QDir(pic).filePath(photo), target))
                failures << QDir::toNativeSeparators(target);
        }
    }
    // Failures of settings or photos still count as placed, since the tables are in; they are only
    // listed in the message.
    m_staging.reset();
    placed.ok = true;
    if (!failures.isEmpty())
        placed.message =
            u"자료는 가져왔으나 다음 파일을 복사하지 못했습니다.\r\r%1"_s.arg(failures.join(u"\r"_s));
    return placed;
}

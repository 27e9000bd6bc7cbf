#include "Exporter.h"

#include "Dialogs.h"
#include "DisplayFormat.h"
#include "RowSource.h"
#include "SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopeGuard>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace Exporter {

namespace {

constexpr int ProgressStep = 256;
// The last row a worksheet can hold; the rows go on in a further sheet under the same captions.
constexpr int SheetRows = 1048576;

struct TypeInfo
{
    Type type;
    QString label;
    QString ext;
};

const QList<TypeInfo>& types()
{
    // The old binary spreadsheet type is written as a workbook; its label and extension say so.
    static const QList<TypeInfo> list{{Type::Text, u"텍스트 파일 (*.txt)"_s, u"txt"_s},
                                      {Type::Csv, u"CSV 파일 (*.csv)"_s, u"csv"_s},
                                      {Type::Html, u"HTML 파일 (*.htm)"_s, u"htm"_s},
                                      {Type::Rtf, u"RTF 문서 (*.rtf)"_s, u"rtf"_s},
                                      {Type::Workbook, u"엑셀 통합 문서 (*.xlsx)"_s, u"xlsx"_s}};
    return list;
}

QString writeError(const QString& fileName, const QString& reason)
{
    return SaveFailedText(fileName, reason);
}

// Tells the progress every so many rows: a thousand times over a long result at most, since a screen's
// progress box lets the window's events run each time.
class ProgressTicker
{
public:
    ProgressTicker(const Progress& progress, int total)
        : m_progress(progress), m_total(total), m_step(std::max(ProgressStep, total / 1000))
    {
    }
    void row()
    {
        ++m_done;
        if (m_progress && m_done % m_step == 0)
            m_progress(m_done, m_total);
    }
    void finish()
    {
        if (m_progress)
            m_progress(m_done, m_total);
    }
    int done() const { return m_done; }

private:
    const Progress& m_progress;
    int m_total;
    int m_step;
    int m_done = 0;
};

// ---- text formats: each is a header, a line per row and a footer
// -------------------------------------------
// A row's line is appended to one text buffer that every row reuses and that goes to the file as UTF-8 a
// block at a time: a row costs no allocation of its own beyond its cells' texts.

void appendPlain(QString& out, const QString& text)
{
    const qsizetype from = out.size();
    out += text;
    for (QChar *c = out.data() + from, *end = out.data() + out.size(); c != end; ++c) {
        if (*c == u'\t' || *c == u'\r' || *c == u'\n')
            *c = u' ';
    }
}

void appendCsv(QString& out, const QString& text)
{
    bool quote = !text.isEmpty() && (text.front() == u' ' || text.back() == u' ');
    for (qsizetype i = 0; !quote && i < text.size(); ++i) {
        const QChar c = text[i];
        quote = c == u',' || c == u'"' || c == u'\r' || c == u'\n';
    }
    if (!quote) {
        out += text;
        return;
    }
    out += u'"';
    for (const QChar c : text) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
}

void appendHtml(QString& out, const QString& text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'>':
            out += u"&gt;"_s;
            break;
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'"':
            out += u"&quot;"_s;
            break;
        case u'\n':
            out += u"<br>"_s;
            break;
        default:
            out += c;
        }
    }
}

QString htmlCell(const QString& text)
{
    QString out;
    appendHtml(out, text);
    return out;
}

// A small signed number's digits, without the general conversion's temporary string: an RTF document of
// Korean text has one per character.
void appendNumber(QString& out, int n)
{
    if (n < 0) {
        out += u'-';
        n = -n;
    }
    char16_t digits[6];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0)
        out += QChar(digits[--count]);
}

void appendRtf(QString& out, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const ushort u = c.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\n') {
            out += u"\\line "_s;
        } else if (c == u'\r') {
            continue;
        } else if (u < 0x80) {
            out += c;
        } else {
            // \uN takes a signed 16-bit number; characters beyond the first plane go as their two halves.
            out += u"\\u"_s;
            appendNumber(out, qint16(u));
            out += u'?';
            // An empty group ends the escape before plain text: some readers drop the character after it.
            if (i + 1 < text.size() && text[i + 1].unicode() < 0x80)
                out += u"{}"_s;
        }
    }
}

QString rtfText(const QString& text)
{
    QString out;
    out.reserve(text.size() * 2);
    appendRtf(out, text);
    return out;
}

// Text that a spreadsheet opening the file would take for a number or a date ("000148", "06236",
// "2026-12-16"): marked as text in HTML, for Excel by its class and for LibreOffice by its number format.
bool looksNumeric(const QString& text)
{
    return !text.isEmpty() &&
           (text.front().isDigit() || text.front() == u'-' || text.front() == u'+' || text.front() == u'.');
}

QByteArray header(Type type, TRowSource& rows, const QString& title)
{
    const int n = rows.columnCount();
    QString out;
    switch (type) {
    case Type::Text:
    case Type::Csv:
        out = u"\uFEFF"_s;
        for (int c = 0; c < n; ++c) {
            if (c > 0)
                out += type == Type::Text ? u'\t' : u',';
            if (type == Type::Text)
                appendPlain(out, rows.caption(c));
            else
                appendCsv(out, rows.caption(c));
        }
        out += u"\r\n"_s;
        break;
    case Type::Html:
        out = u"<!DOCTYPE html>\r\n<html lang=\"ko\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>"_s +
              htmlCell(title) +
              u"</title>\r\n<style>.t{mso-number-format:\"\\@\";}</style>\r\n</head>\r\n<body>\r\n"
              u"<table border=\"1\" cellspacing=\"0\">\r\n<thead><tr>"_s;
        for (int c = 0; c < n; ++c)
            out += u"<th>"_s + htmlCell(rows.caption(c)) + u"</th>"_s;
        out += u"</tr></thead>\r\n<tbody>\r\n"_s;
        break;
    case Type::Rtf: {
        out = u"{\\rtf1\\ansi\\ansicpg949\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset129 NanumGothic;}}"_s
              u"{\\info{\\title "_s +
              rtfText(title) + u"}}\\paperw11906\\paperh16838\\margl850\\margr850\\f0\\fs18\r\n"_s;
        break;
    }
    case Type::Workbook:
        break;
    }
    return out.toUtf8();
}

// The row definition of an RTF table, written once before the captions: cell edges from the columns' width
// hints and the cell borders. The rows after it keep it (a row without a definition of its own takes the
// previous row's), which keeps a result of many columns from growing by a definition per row.
QString rtfRowDefinition(TRowSource& rows)
{
    QString out = u"\\trowd\\trgaph60\\trleft0"_s;
    int edge = 0;
    for (int c = 0; c < rows.columnCount(); ++c) {
        edge += rows.widthHint(c) * 100;
        out += u"\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx"_s +
               QString::number(edge);
    }
    return out + u"\r\n"_s;
}

// One table row: the paragraph set once, the alignment only where it changes, each cell's text.
void appendRtfRow(QString& out, TRowSource& rows, bool captions)
{
    if (captions)
        out += rtfRowDefinition(rows);
    out += u"\\pard\\intbl"_s;
    bool right = false;
    for (int c = 0; c < rows.columnCount(); ++c) {
        const bool wantRight = rows.isNumeric(c) && !captions;
        if (wantRight != right)
            out += wantRight ? u"\\qr"_s : u"\\ql"_s;
        right = wantRight;
        out += u' ';
        if (captions) {
            out += u"{\\b "_s;
            appendRtf(out, rows.caption(c));
            out += u'}';
        } else {
            appendRtf(out, rows.text(c));
        }
        out += u"\\cell"_s;
    }
    out += u"\\row\r\n"_s;
}

// The current row's line (or the captions' line of an RTF table) appended to `out`.
void appendLine(QString& out, Type type, TRowSource& rows, bool captions)
{
    const int n = rows.columnCount();
    switch (type) {
    case Type::Text:
        for (int c = 0; c < n; ++c) {
            if (c > 0)
                out += u'\t';
            appendPlain(out, rows.text(c));
        }
        out += u"\r\n"_s;
        break;
    case Type::Csv:
        for (int c = 0; c < n; ++c) {
            if (c > 0)
                out += u',';
            appendCsv(out, rows.text(c));
        }
        out += u"\r\n"_s;
        break;
    case Type::Html:
        out += u"<tr>"_s;
        for (int c = 0; c < n; ++c) {
            const QString text = rows.text(c);
            out += rows.isNumeric(c)
                       ? u"<td align=\"right\">"_s
                       : (looksNumeric(text) ? u"<td class=\"t\" sdnum=\"1042;0;@\">"_s : u"<td>"_s);
            appendHtml(out, text);
            out += u"</td>"_s;
        }
        out += u"</tr>\r\n"_s;
        break;
    case Type::Rtf:
        appendRtfRow(out, rows, captions);
        break;
    case Type::Workbook:
        break;
    }
}

QByteArray footer(Type type)
{
    switch (type) {
    case Type::Html:
        return "</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n";
    case Type::Rtf:
        return "\\pard\\par\r\n}\r\n";
    default:
        return {};
    }
}

Result writeText(TRowSource& rows, const QString& fileName, Type type, const QString& title,
                 const Progress& progress)
{
    // Rows go to the file as UTF-8 once this many characters have gathered.
    constexpr qsizetype Block = 1 << 15;
    Result r;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        r.error = writeError(fileName, file.errorString());
        return r;
    }
    rows.restart();
    ProgressTicker ticker(progress, rows.rowCount());
    bool failed = file.write(header(type, rows, title)) < 0;
    QString text;
    text.reserve(Block + 4096);
    QByteArray bytes;
    const auto flush = [&] {
        bytes = text.toUtf8();
        text.clear();
        failed = failed || file.write(bytes) != bytes.size();
    };
    if (type == Type::Rtf)
        appendLine(text, type, rows, true);
    while (!failed && rows.next()) {
        appendLine(text, type, rows, false);
        ticker.row();
        if (text.size() >= Block)
            flush();
    }
    flush();
    const QByteArray end = footer(type);
    if (failed || file.write(end) != end.size())
        file.cancelWriting();
    ticker.finish();
    if (!CommitWhole(file)) {
        r.error = writeError(fileName, file.errorString());
        return r;
    }
    r.ok = true;
    r.rows = ticker.done();
    return r;
}

// ---- workbook
// ----------------------------------------------------------------------------------------------

QByteArray sheetName(const QString& title, int part)
{
    QString name = title;
    for (const QChar c : u"[]:*?/\\"_s)
        name.remove(c);
    name = name.trimmed();
    if (name.isEmpty())
        name = u"Sheet1"_s;
    QString suffix = part > 1 ? u" (%1)"_s.arg(part) : QString();
    return (name.left(31 - int(suffix.size())) + suffix).toUtf8();
}

Result writeWorkbook(TRowSource& rows, const QString& fileName, const QString& title,
                     const Progress& progress)
{
    Result r;
    // The workbook is written beside its final name and put in place only when it is whole. The staging file
    // is made as any new file of the user's (a temporary file would be the owner's alone), or takes the
    // permissions of the file it replaces, as the other formats do.
    QFile staging;
    for (int attempt = 0; !staging.isOpen(); ++attempt) {
        staging.setFileName(
            QFileInfo(fileName).absolutePath() +
            u"/.export-%1.xlsx"_s.arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
        if (!staging.open(QIODevice::WriteOnly | QIODevice::NewOnly) && attempt == 8) {
            r.error = writeError(fileName, staging.errorString());
            return r;
        }
    }
    staging.close();
    auto removeStaging = qScopeGuard([&staging] { staging.remove(); });
    if (QFile::exists(fileName))
        staging.setPermissions(QFile::permissions(fileName));
    const QByteArray stagingName = QFile::encodeName(staging.fileName());
    const QByteArray tmpDir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmpDir.constData());
    lxw_workbook* book = workbook_new_opt(stagingName.constData(), &options);
    if (!book) {
        r.error = writeError(fileName, QString());
        return r;
    }
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* thousands = workbook_add_format(book);
    format_set_num_format(thousands, "#,##0");

    const int n = rows.columnCount();
    lxw_error err = LXW_NO_ERROR;
    lxw_worksheet* sheet = nullptr;
    QList<lxw_worksheet*> sheets;
    int part = 0;
    lxw_row_t row = 0;
    auto newSheet = [&] {
        ++part;
        sheet = workbook_add_worksheet(book, sheetName(title, part).constData());
        if (!sheet) {
            err = LXW_ERROR_MEMORY_MALLOC_FAILED;
            return;
        }
        sheets.append(sheet);
        for (int c = 0; c < n && err == LXW_NO_ERROR; ++c) {
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), rows.widthHint(c), nullptr);
            err = worksheet_write_string(sheet, 0, lxw_col_t(c), rows.caption(c).toUtf8().constData(), bold);
        }
        row = 1;
    };
    newSheet();
    rows.restart();
    ProgressTicker ticker(progress, rows.rowCount());
    while (err == LXW_NO_ERROR && rows.next()) {
        if (row >= lxw_row_t(SheetRows))
            newSheet();
        for (int c = 0; c < n && err == LXW_NO_ERROR; ++c) {
            const QVariant v = rows.isNumeric(c) ? rows.value(c) : QVariant();
            if (rows.isNumeric(c)) {
                if (v.isNull())
                    continue;
                bool ok = false;
                const double number = v.toDouble(&ok);
                if (ok) {
                    err = worksheet_write_number(sheet, row, lxw_col_t(c), number,
                                                 rows.text(c).contains(u',') ? thousands : nullptr);
                    continue;
                }
            }
            const QString text = rows.text(c);
            if (!text.isEmpty())
                err = worksheet_write_string(sheet, row, lxw_col_t(c), text.left(32767).toUtf8().constData(),
                                             nullptr);
        }
        ++row;
        ticker.row();
    }
    // In constant-memory mode each sheet's rows go to a temporary file whose failed writes the library
    // does not report: on a full disk it would close a workbook with its rows cut short. The last row is
    // written out and each file checked first.
    for (lxw_worksheet* written : std::as_const(sheets)) {
        if (err != LXW_NO_ERROR || !written->optimize_tmpfile)
            continue;
        lxw_worksheet_write_single_row(written);
        if (std::fflush(written->optimize_tmpfile) != 0 || std::ferror(written->optimize_tmpfile))
            err = LXW_ERROR_CREATING_TMPFILE;
    }
    const bool rowsLost = err == LXW_ERROR_CREATING_TMPFILE;
    const lxw_error closed = workbook_close(book);
    ticker.finish();
    if (err == LXW_NO_ERROR)
        err = closed;
    if (err != LXW_NO_ERROR) {
        r.error = writeError(fileName,
                             rowsLost ? u"임시 파일에 쓰지 못했습니다. 디스크 공간이 부족한지 확인하세요."_s
                                      : QString::fromUtf8(lxw_strerror(err)));
        return r;
    }
    // One rename that replaces the earlier file: there is no moment without a whole file under the name.
    std::error_code renamed;
    std::filesystem::rename(QFile::encodeName(staging.fileName()).toStdString(),
                            QFile::encodeName(fileName).toStdString(), renamed);
    if (renamed) {
        r.error = writeError(fileName, QString::fromLocal8Bit(renamed.message()));
        return r;
    }
    removeStaging.dismiss();
    r.ok = true;
    r.rows = ticker.done();
    return r;
}

} // namespace

QStringList filters()
{
    QStringList out;
    for (const TypeInfo& t : types())
        out << t.label;
    return out;
}

QString formatsHint()
{
    return u"회원번호·우편번호 같은 코드의 앞자리 0은 엑셀 통합 문서(*.xlsx)와 HTML에서 그대로 남습니다.\n"
           u"텍스트·CSV·RTF는 표 계산 프로그램이 열 때 숫자로 바꿀 수 있습니다."_s;
}

QString filter(Type type)
{
    for (const TypeInfo& t : types()) {
        if (t.type == type)
            return t.label;
    }
    return {};
}

Type typeOfFilter(const QString& f)
{
    for (const TypeInfo& t : types()) {
        if (t.label == f)
            return t.type;
    }
    return Type::Text;
}

QString extension(Type type)
{
    for (const TypeInfo& t : types()) {
        if (t.type == type)
            return t.ext;
    }
    return {};
}

QString fileNameFor(const QString& typed, Type type)
{
    const QString ext = u'.' + extension(type);
    if (typed.endsWith(ext, Qt::CaseInsensitive))
        return typed;
    return typed + ext;
}

bool confirmSize(Type type, int rows, const QString& title)
{
    if (type != Type::Rtf || rows <= LargeDocumentRows)
        return true;
    return Dialogs::confirm(
        {Dialogs::Kind::Warning, title,
         u"RTF 문서로 저장할 자료가 "_s + FormatFloat(u"###,##0"_s, rows) +
             u"건입니다. 문서 프로그램이 여는 데 시간이 아주 오래 걸립니다.\n"
             u"엑셀 통합 문서(*.xlsx)나 CSV로 저장하면 빠릅니다. 그래도 RTF로 저장하시겠습니까?"_s,
         true});
}

Result write(TRowSource& rows, const QString& fileName, Type type, const QString& title,
             const Progress& progress)
{
    if (type == Type::Workbook)
        return writeWorkbook(rows, fileName, title, progress);
    return writeText(rows, fileName, type, title, progress);
}

} // namespace Exporter

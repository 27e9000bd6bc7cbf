/*
 * Builds the import report: per-table counts and reasons gathered in TableImport, totals across
 * tables, and a plain-text rendering that save writes to disk. text() is the only rendering, used
 * both for display and for the saved file. number() formats every count with the Korean locale's
 * digit grouping.
 */
#include "ImportReport.h"

#include "SaveFileCommit.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDetailsPerTable = 20;

QString number(int n)
{
    return QLocale(QLocale::Korean).toString(n);
}

} // namespace

int TableImport::refusedCount() const
{
    // refused maps each reason to its row count, so the total is the sum of the map's values.
    return std::accumulate(refused.cbegin(), refused.cend(), 0);
}

void TableImport::note(int row, const QString& what)
{
    // Only the first 20 detail lines are kept, and later calls are ignored.
    if (details.size() < kDetailsPerTable)
        details << u"%1행: %2"_s.arg(row).arg(what);
}

bool ImportReport::hasUnreadable() const
{
    return std::any_of(tables.cbegin(), tables.cend(),
                       [](const TableImport& t) { return t.state == TableImport::State::Unreadable; });
}

int ImportReport::importedRows() const
{
    int n = 0;
    for (const TableImport& t : tables)
        n += t.imported;
    return n;
}

int ImportReport::refusedRows() const
{
    int n = 0;
    for (const TableImport& t : tables)
        n += t.refusedCount();
    return n;
}

QString ImportReport::text() const
{
    QStringList lines;
    lines << u"이전 자료 가져오기 결과"_s;
    lines << u"가져온 폴더 : %1"_s.arg(source);
    lines << u"일시 : %1"_s.arg(at.toString(u"yyyy-MM-dd hh:mm:ss"_s));
    switch (outcome) {
    case Outcome::Staged:
        lines << u"상태 : 모든 테이블을 읽었습니다."_s;
        break;
    case Outcome::Cancelled:
        lines << u"상태 : 취소되었습니다. 기존 자료는 그대로 두었습니다."_s;
        break;
    case Outcome::Failed:
        lines << u"상태 : 실패했습니다. 기존 자료는 그대로 두었습니다. (%1)"_s.arg(error);
        break;
    }
    lines << u"가져온 행 %1, 거부된 행 %2"_s.arg(number(importedRows()), number(refusedRows()));
    lines << QString();
    lines << u"테이블\t파일\t읽음\t가져옴\t거부"_s;
    for (const TableImport& t : tables) {
        QString state;
        // Imported tables get no suffix; the other two states add their note after the refused
        // column.
        if (t.state == TableImport::State::Missing)
            state = u"\t(파일 없음)"_s;
        else if (t.state == TableImport::State::Unreadable)
            state = u"\t(읽을 수 없음: %1)"_s.arg(t.error);
        lines << u"%1\t%2\t%3\t%4\t%5%6"_s.arg(t.table, t.fileName.isEmpty() ? u"-"_s : t.fileName,
                                               number(t.read), number(t.imported), number(t.refusedCount()),
                                               state);
    }
    for (const TableImport& t : tables) {
        // A per-table section is written only for tables that refused rows or changed values;
        // detail lines on their own do not open one.
        if (t.refused.isEmpty() && t.changed.isEmpty())
            continue;
        lines << QString();
        lines << u"[%1]"_s.arg(t.table);
        for (auto it = t.refused.cbegin(); it != t.refused.cend(); ++it)
            lines << u"거부 - %1 : %2건"_s.arg(it.key(), number(it.value()));
        for (auto it = t.changed.cbegin(); it != t.changed.cend(); ++it)
            lines << u"%1 : %2건"_s.arg(it.key(), number(it.value()));
        for (const QString& d : t.details)
            lines << u"  "_s + d;
    }
    if (!files.isEmpty()) {
        lines << QString();
        lines << files;
    }
    return lines.join(u'\n') + u'\n';
}

bool ImportReport::save(const QString& fileName, QString* why) const
{
    QSaveFile file(fileName);
    // If any of the three steps fails, the reason given is the file's errorString. QSaveFile
    // replaces the target only when committed, so a failed open or write leaves an earlier file of
    // that name as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text().toUtf8()) < 0 || !CommitWhole(file)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

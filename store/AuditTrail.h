#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "AppState.h"

class TDatabase;
class SqlDialect;
struct FieldDef;
struct TableDef;

// The audit trail: every change that moves money or removes data leaves an entry in the append-only table
// AuditLog, written in the same transaction as the change. The table components write the entries of the
// audited tables on each post and delete; logins, restores and clean-ups write their own. Resident numbers
// and passwords never reach it. Nothing changes an entry; only the master's "감사 기록 정리" removes old
// ones, and that is recorded too.
namespace AuditTrail {

inline const QString TableName = QStringLiteral("AuditLog");

// Actions as the viewer shows them.
inline const QString Added = QStringLiteral("추가");
inline const QString Changed = QStringLiteral("수정");
inline const QString Deleted = QStringLiteral("삭제");
inline const QString Emptied = QStringLiteral("전체삭제");
inline const QString LoggedIn = QStringLiteral("로그인");
inline const QString LoginFailed = QStringLiteral("로그인실패");
inline const QString Purged = QStringLiteral("감사 기록 정리");
inline const QString Restored = QStringLiteral("복구");

// The screen or command in whose name changes are made, while a scope lives (the menu command's caption).
class Scope
{
public:
    explicit Scope(const QString& screen);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    QString m_previous;
};
QString currentScreen();

// The file's own guard: no entry is ever updated, and one is deleted only under a recorded clean-up whose
// date covers it. Made with the schema at every start.
QStringList guardSql(const SqlDialect& dialect);

// Whether the table components write entries for this table.
bool isAudited(const QString& table);

// "MiPay: 0 → 5000, EndDate: 2026-01-31 → 2026-02-28" of the fields worth tracing (money, counts, dates,
// kinds, status) that differ; a side left empty lists the other side's values alone. Resident numbers and
// passwords are left out.
QString describe(const QList<FieldDef>& fields, const QVariantList& before, const QVariantList& after);

// A value as describe() writes it: "(없음)" for none, amounts without a fraction of 0.
QString valueText(const QVariant& value);

// One entry by the logged-in operator in the current screen, now. Throws EngineError; inside the caller's
// transaction it goes or stays with the change.
void record(TDatabase& db, const QString& action, const QString& table, const QString& row,
            const QString& changes, const QString& who = OperatorName);

// A restore of the data folder from a backup archive, written into the restored tables: the archive's
// name as the row, the number of files and the safety archive of the data as it was before. Throws
// EngineError.
void recordRestore(TDatabase& db, const QString& archive, int fileCount, const QString& safetyArchive);

// The master's clean-up: entries dated before `date` go, and the clean-up itself is recorded, in one
// transaction. Refused (EngineError) for anyone but the logged-in master. Returns how many went.
int purgeBefore(TDatabase& db, const QDate& date);

} // namespace AuditTrail

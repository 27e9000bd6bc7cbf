/*
 * Keeps an audit log of changes to selected tables. A Scope names the screen that later entries
 * are credited to. describe turns a row's before and after values into a change text built from
 * the traced fields, and record writes that text with the time and the operator. Triggers from
 * guardSql refuse updates to the log and allow deletes only under a covering clean-up entry, which
 * purgeBefore writes before it deletes.
 */
#include "AuditTrail.h"

#include "AppState.h"
#include "Clock.h"
#include "Database.h"
#include "EngineError.h"
#include "ResidentSeal.h"
#include "Schema.h"

#include <QFileInfo>
#include <QHash>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The current screen name, shared by every thread; empty until a Scope sets it.
QString& screen()
{
    static QString current;
    return current;
}

// Money, counts, dates, kinds and status; the member number, whose change is traced too; operator names
// and levels.
bool tracedByRule(const FieldDef& f)
{
    // Masked fields, seal fields, auto-increment counters and memos are never traced, even when a
    // later rule would match them.
    if (f.masked || ResidentSeal::isSealName(f.name) || f.type == FieldType::AutoInc ||
        f.type == FieldType::Memo)
        return false;
    if (f.isNumeric() || f.type == FieldType::Boolean)
        return true;
    static const QStringList names = {u"Gono"_s,  u"Gubun"_s, u"Status"_s, u"Gjong"_s, u"PayGubun"_s,
                                      u"Level"_s, u"dName"_s, u"Cloth"_s,  u"Passwd"_s};
    if (names.contains(f.name, Qt::CaseInsensitive))
        return true;
    // Date matching ignores case, but "Start" and "End" must end the name with that exact case:
    // "RegStart" is traced, "Regstart" is not.
    return f.name.contains(u"Date"_s, Qt::CaseInsensitive) || f.name.endsWith(u"Start"_s) ||
           f.name.endsWith(u"End"_s);
}

// Every post of an audited table asks this of each of its fields: the answer is kept by name, and worked
// out again where a field of that name differs in type or mask.
bool traced(const FieldDef& f)
{
    struct Known
    {
        FieldType type;
        bool masked;
        bool traced;
    };
    // Each thread has its own cache, so no locking is needed; the cache grows with every distinct
    // field name seen.
    thread_local QHash<QString, Known> known;
    const auto it = known.constFind(f.name);
    if (it != known.cend() && it->type == f.type && it->masked == f.masked)
        return it->traced;
    const bool answer = tracedByRule(f);
    known.insert(f.name, Known{f.type, f.masked, answer});
    return answer;
}

// A password's change is traced, its value never.
bool secret(const FieldDef& f)
{
    return f.name.compare(u"Passwd"_s, Qt::CaseInsensitive) == 0;
}

bool same(const QVariant& a, const QVariant& b)
{
    // Two nulls count as the same; a null and any value differ.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // Compared as text when either side is a string, otherwise as numbers, so an integer 5 and a
    // double 5.0 count as the same.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return a.toDouble() == b.toDouble();
}

} // namespace

QString AuditTrail::valueText(const QVariant& v)
{
    if (v.isNull())
        return u"(없음)"_s;
    // Whole doubles show no decimals and others show two: 3.0 gives "3", 3.456 gives "3.46".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 0 == std::fmod(v.toDouble(), 1.0) ? 0 : 2);
    return v.toString();
}

// Saves the screen name in force so the destructor can put it back; nested scopes unwind to the
// outer name.
AuditTrail::Scope::Scope(const QString& name) : m_previous(screen())
{
    screen() = name;
}

AuditTrail::Scope::~Scope()
{
    screen() = m_previous;
}

QString AuditTrail::currentScreen()
{
    return screen();
}

QStringList AuditTrail::guardSql(const SqlDialect& dialect)
{
    // A server dialect gets a plpgsql function and trigger, otherwise two SQLite triggers. Both
    // refuse every update. A row may be deleted only when a clean-up entry exists whose RowKey
    // sorts after the row's date and whose Num is higher than the row's.
    if (dialect.isServer())
        return {
            u"CREATE OR REPLACE FUNCTION auditlog_guard() RETURNS trigger LANGUAGE plpgsql AS $guard$ "
            "BEGIN "
            "IF TG_OP = 'UPDATE' THEN RAISE EXCEPTION '감사 기록은 바꿀 수 없습니다.'; END IF; "
            "IF NOT EXISTS (SELECT 1 FROM auditlog WHERE action = '감사 기록 정리' AND rowkey > OLD.adate "
            "AND num > OLD.num) THEN RAISE EXCEPTION '감사 기록은 지울 수 없습니다.'; END IF; "
            "RETURN OLD; END $guard$"_s,
            u"CREATE OR REPLACE TRIGGER auditlog_guard BEFORE UPDATE OR DELETE ON auditlog "
            "FOR EACH ROW EXECUTE FUNCTION auditlog_guard()"_s};
    return {u"CREATE TRIGGER IF NOT EXISTS AuditLog_NoUpdate BEFORE UPDATE ON AuditLog BEGIN "
            "SELECT RAISE(ABORT, '감사 기록은 바꿀 수 없습니다.'); END"_s,
            u"CREATE TRIGGER IF NOT EXISTS AuditLog_NoDelete BEFORE DELETE ON AuditLog WHEN NOT EXISTS "
            "(SELECT 1 FROM AuditLog WHERE Action = '감사 기록 정리' AND RowKey > OLD.ADate AND Num > "
            "OLD.Num) BEGIN "
            "SELECT RAISE(ABORT, '감사 기록은 지울 수 없습니다.'); END"_s};
}

bool AuditTrail::isAudited(const QString& table)
{
    // The tables whose rows carry money, counts, visits, lockers, the cash book and the operators.
    static const QStringList audited = {u"GoMast"_s,  u"Registry"_s, u"Inout"_s,   u"Inout2"_s,
                                        u"Inout3"_s,  u"RacaUsed"_s, u"Raca1"_s,   u"Raca2"_s,
                                        u"Account"_s, u"Visit"_s,    u"UserList"_s};
    return audited.contains(table, Qt::CaseInsensitive);
}

QString AuditTrail::describe(const QList<FieldDef>& fields, const QVariantList& before,
                             const QVariantList& after)
{
    QStringList parts;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        if (!traced(f))
            continue;
        // value() gives a null QVariant past the end of a list, so a list shorter than fields
        // reads as null there.
        const QVariant was = before.value(i);
        const QVariant now = after.value(i);
        // An empty before list stands for an insert and an empty after list for a deletion. Then
        // only the non-null, non-empty values of the one row given are listed, as "Name: value".
        if (before.isEmpty() || after.isEmpty()) {
            const QVariant& v = before.isEmpty() ? now : was;
            if (!v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty()))
                parts << f.name + u": "_s + (secret(f) ? u"(설정)"_s : AuditTrail::valueText(v));
            continue;
        }
        if (same(was, now))
            continue;
        // A password shows only "(변경)"; any other field shows "was → now", for example "Price: 100
        // → 120".
        parts << f.name + u": "_s +
                     (secret(f) ? u"(변경)"_s
                                : AuditTrail::valueText(was) + u" → "_s + AuditTrail::valueText(now));
    }
    return parts.join(u", "_s);
}

void AuditTrail::record(TDatabase& db, const QString& action, const QString& table, const QString& row,
                        const QString& changes, const QString& who)
{
    const QDateTime now = Clock::now();
    // Kept prepared: the check-in writes one with every visit.
    db.scalar(u"INSERT INTO AuditLog (ADate, ATime, Operator, Screen, TableName, RowKey, Action, Changes) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
              {now.date().toString(Qt::ISODate), now.time().toString(Qt::ISODate), who, screen(), table, row,
               action, changes});
}

void AuditTrail::recordRestore(TDatabase& db, const QString& archive, int fileCount,
                               const QString& safetyArchive)
{
    // Only file names go in, not folders, for both the archive and the safety copy.
    QString changes = u"파일 %1개"_s.arg(fileCount);
    if (!safetyArchive.isEmpty())
        changes += u", 복구 전 자료: "_s + QFileInfo(safetyArchive).fileName();
    record(db, Restored, QString(), QFileInfo(archive).fileName(), changes);
}

int AuditTrail::purgeBefore(TDatabase& db, const QDate& date)
{
    // Only the operator named "마스터" may purge, and only while logged in. Otherwise an EngineError
    // is thrown before anything is read or written.
    if (!::LoggedIn || OperatorName != u"마스터"_s)
        throw EngineError(u"감사 기록은 마스터 관리자만 정리할 수 있습니다."_s);
    const QString day = date.toString(u"yyyy-MM-dd"_s);
    TTransaction tx(db);
    // Counted before the clean-up entry is written, so the count leaves that entry out.
    const int count = db.scalar(u"SELECT count(*) FROM AuditLog WHERE ADate < ?"_s, {day}).toInt();
    // The entry comes first: the file lets an entry go only under a recorded clean-up that covers it.
    record(db, Purged, TableName, day, u"%1 이전 %2건"_s.arg(day).arg(count));
    // Its own entry stays, whatever the date chosen.
    db.exec(u"DELETE FROM AuditLog WHERE ADate < ? AND Num < (SELECT max(Num) FROM AuditLog)"_s, {day});
    // The count, the clean-up entry and the deletion are committed together.
    tx.commit();
    return count;
}

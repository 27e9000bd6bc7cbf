#include "GonoChange.h"

#include "AuditTrail.h"
#include "Dm.h"
#include "EngineError.h"
#include "MemberNumber.h"
#include "MemberPhoto.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

const QStringList& GonoChange::memberTables()
{
    static const QStringList tables{u"Inout"_s, u"Inout3"_s, u"Visit"_s, u"Registry"_s, u"RacaUsed"_s};
    return tables;
}

GonoChange::Result GonoChange::apply(TDm& dm, const QString& newNumber)
{
    const QString target = newNumber.trimmed();
    if (target.isEmpty())
        return Result::Empty;
    // Checked before anything moves, so a refused number leaves the member and its pending edit alone.
    if (MemberNumber::inUse(dm, target))
        return Result::InUse;
    if (MemberPhoto::fileNameFor(target).isEmpty())
        return Result::Unusable;

    TTable& m = *dm.DbGomast;
    m.post();
    m.setIndexName(u"IGono"_s);
    if (m.recNo() < 0)
        return Result::Empty;
    const QString oldNumber = m.field(u"Gono"_s).asString();

    const QString oldPhoto = MemberPhoto::currentFile(dm);
    const QString newName = MemberPhoto::fileNameFor(target);
    const QString newPhoto = MemberPhoto::pathOf(newName);
    bool renamed = false;
    const auto putPhotoBack = [&] {
        if (renamed)
            QFile::rename(newPhoto, oldPhoto);
        renamed = false;
    };

    try {
        TTransaction tx(dm.Database);
        TQuery q(dm.Database);
        // The detail rows move past the table components: their trail is written here, one entry per
        // table that had rows, in the same transaction.
        const auto moved = [&](const QString& table) {
            q.setParam(u"New"_s, target);
            q.setParam(u"Old"_s, oldNumber);
            if (const int rows = q.execSql(); rows > 0)
                AuditTrail::record(dm.Database, AuditTrail::Changed, table, oldNumber,
                                   u"Gono: %1 → %2, %3건"_s.arg(oldNumber, target).arg(rows));
        };
        for (const QString& table : memberTables()) {
            q.setSql(u"UPDATE "_s + table + u" SET Gono = :New WHERE Gono = :Old"_s);
            moved(table);
        }
        // A member holds at most one locker of each kind: the first row with the old number moves.
        for (const QString& table : {u"Raca1"_s, u"Raca2"_s}) {
            q.setSql(u"UPDATE "_s + table + u" SET Gono = :New WHERE No = (SELECT No FROM "_s + table +
                     u" WHERE Gono = :Old ORDER BY No LIMIT 1)"_s);
            moved(table);
        }
        m.edit();
        m.field(u"Gono"_s).setAsString(target);
        if (!oldPhoto.isEmpty() && oldPhoto != newPhoto) {
            // A stale file of the new number belongs to no member (the number is free).
            if (QFileInfo::exists(newPhoto))
                QFile::remove(newPhoto);
            if (!QFile::rename(oldPhoto, newPhoto))
                throw EngineError(u"사진 파일의 이름을 바꿀 수 없습니다: "_s + oldPhoto);
            renamed = true;
            m.field(u"imgpath"_s).setAsString(newName);
        }
        m.post();
        tx.commit();
    } catch (const EngineError&) {
        putPhotoBack();
        m.edit();
        throw;
    }
    for (const QString& table : {u"Raca1"_s, u"Raca2"_s})
        dm.table(table)->refresh();
    m.edit();
    return Result::Changed;
}

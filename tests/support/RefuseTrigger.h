#pragma once

#include "Database.h"

// Makes every later write of one kind (INSERT, UPDATE or DELETE) to a table fail with `message`, as a full
// disk or a damaged file would, on either engine. `when` limits it to rows that match (NEW.x / OLD.x).
inline void refuseWrites(TDatabase& db, const QString& name, const QString& table, const QString& event,
                         const QString& when, const QString& message)
{
    if (db.isServer()) {
        db.exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                               "IF %2 THEN RAISE EXCEPTION '%3'; END IF; "
                               "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$")
                    .arg(name, when.isEmpty() ? QStringLiteral("true") : when, message));
        db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                    .arg(name, event, table));
        return;
    }
    db.exec(
        QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, '%5'); END")
            .arg(name, event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when, message));
}

// Writes go through again.
inline void allowWrites(TDatabase& db, const QString& name, const QString& table)
{
    db.exec(db.isServer() ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table)
                          : QStringLiteral("DROP TRIGGER %1").arg(name));
}

// The server breaks the first write of one kind to a table off as it would for another desk's sake (a
// serialization failure); every later write goes through. Server only.
inline void breakOffOnce(TDatabase& db, const QString& name, const QString& table, const QString& event)
{
    db.exec(QStringLiteral("CREATE SEQUENCE %1_seq").arg(name));
    db.exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "IF nextval('%1_seq') = 1 THEN RAISE EXCEPTION 'could not serialize access' "
                           "USING ERRCODE = 'serialization_failure'; END IF; "
                           "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$")
                .arg(name));
    db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                .arg(name, event, table));
}

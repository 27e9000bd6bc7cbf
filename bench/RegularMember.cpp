/*
 * Sets up the check-in benchmarks' regular member and replays a check-in's reads and writes on a
 * plain connection. PrepareRegular works in one transaction through the program's database: it
 * clears both members' visits and registrations, makes both period members with a registration for
 * every weekday, gives the regular 600 daily visits and switches printing off. PlainCheckIn
 * prepares its statements once; each run reads the member, setup, today's visit, registration and
 * lockers, inserts a visit, raises the member's count and writes two audit entries before
 * committing.
 */
#include "RegularMember.h"

#include "Database.h"
#include "Dm.h"
#include "Helpers.h"

#include <QDate>
#include <QSqlDriver>

using namespace Qt::StringLiterals;

void PrepareRegular(TDm& dm, const QString& regular, const QString& other)
{
    TDatabase& db = dm.Database;
    TTransaction tx(db);
    db.exec(u"DELETE FROM Visit WHERE Gono IN (?, ?)"_s, {regular, other});
    db.exec(u"DELETE FROM Registry WHERE Gono IN (?, ?)"_s, {regular, other});
    for (const QString& gono : {regular, other}) {
        db.exec(u"UPDATE GoMast SET Gubun = '기간회원', StartDate = '2020-01-01', EndDate = '2099-12-31', "
                u"StartTime = '', EndTime = '', RacaNo1 = 7 WHERE Gono = ?"_s,
                {gono});
        db.exec(
            u"INSERT INTO Registry (Gono, StartDate, EndDate, Week) VALUES (?, '2020-01-01', '2099-12-31', "
            u"'일월화수목금토')"_s,
            {gono});
    }
    // Consecutive days from 2022-01-01, so the last (i = 599) is 2023-08-23, the LastDate that
    // run's audit entry names.
    for (int i = 0; i < 600; ++i) {
        const QDate d = QDate(2022, 1, 1).addDays(i);
        db.exec(
            u"INSERT INTO Visit (Gono, Name, Incount, InDate, InMonth, InTime, InWeek) VALUES (?, '단골', 1, "
            u"?, ?, '07:30:00', ?)"_s,
            {regular, DateText(d), d.toString(u"yyyy-MM"_s), WeekdayLetter(d)});
    }
    db.exec(
        u"UPDATE Setup SET PrinterUse = ?, Reader = 'MST1222', Port = 'COM1', ReadStart = 1, ReadEnd = 6"_s,
        {false});
    tx.commit();
}

PlainCheckIn::PlainCheckIn(PlainDatabase& p)
    : m_db(p.db()), m_audit(p),
      // The server's text columns ignore case themselves.
      m_member(
          p.prepare(u"SELECT * FROM GoMast WHERE Gono = ?"_s +
                    (p.db().driver()->dbmsType() == QSqlDriver::SQLite ? u" COLLATE NOCASE"_s : QString()))),
      m_setup(p.prepare(u"SELECT * FROM Setup"_s)),
      m_visited(p.prepare(u"SELECT 1 FROM Visit WHERE Gono = ? AND InDate = ? LIMIT 1"_s)),
      m_registry(p.prepare(u"SELECT StartDate, EndDate, Week FROM Registry WHERE Gono = ?"_s)),
      m_locker1(p.prepare(u"SELECT Status, eDate FROM Raca1 WHERE Gono = ? ORDER BY RacaNo"_s)),
      m_locker2(p.prepare(u"SELECT Status, eDate FROM Raca2 WHERE Gono = ? ORDER BY RacaNo"_s)),
      m_insert(p.prepare(u"INSERT INTO Visit (Gono, Name, Incount, InDate, InMonth, InTime, InWeek) "
                         u"VALUES (?, ?, 1, ?, ?, ?, ?)"_s)),
      m_update(p.prepare(u"UPDATE GoMast SET Incount = Incount + 1, LastDate = ? WHERE No = ?"_s))
{
}

void PlainCheckIn::run(const QString& gono, const QDateTime& now)
{
    const QString day = DateText(now.date());
    m_db.transaction();
    m_member.addBindValue(gono);
    m_member.exec();
    m_member.next();
    const QVariant no = m_member.value(u"No"_s);
    const QString name = m_member.value(u"Name"_s).toString();
    // Releases the result so the prepared statement can be executed again on the next round.
    m_member.finish();
    ExecRead(m_setup);
    ExecRead(m_visited, {gono, day});
    ExecRead(m_registry, {gono});
    ExecRead(m_locker1, {gono});
    ExecRead(m_locker2, {gono});
    // Bound in the insert's placeholder order; the day's first seven characters stand for InMonth,
    // beside the yyyy-MM text PrepareRegular writes.
    for (const QVariant& v :
         {QVariant(gono), QVariant(name), QVariant(day), QVariant(day.left(7)),
          QVariant(now.time().toString(u"hh:mm:ss"_s)), QVariant(WeekdayLetter(now.date()))})
        m_insert.addBindValue(v);
    m_insert.exec();
    m_update.addBindValue(day);
    m_update.addBindValue(no);
    m_update.exec();
    // Fixed texts matching the regular made above (600 visits, last on 2023-08-23), so each round
    // writes entries of the same length.
    m_audit.write(u"Visit"_s, u"2000001"_s, u"Incount: 1, InDate: "_s + day);
    m_audit.write(u"GoMast"_s, gono, u"Incount: 600 → 601, LastDate: 2023-08-23 → "_s + day);
    m_db.commit();
}

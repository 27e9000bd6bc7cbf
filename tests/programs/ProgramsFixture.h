/*
 * Test fixture for the program tests. open creates a test folder, pins the clock, prepares the
 * data folder and builds the data module, and close releases them in the reverse order. Rows go
 * straight into the database through parameterised SQL. reload then closes and reopens the data
 * module's tables so the datasets read those rows. Further helpers read values back by SQL and
 * sort the recorded dialogs into plain messages and questions.
 */
#pragma once

#include "Clock.h"
#include "Dialogs.h"
#include "Dm.h"
#include "JoinedRow.h"
#include "RefuseTrigger.h"
#include "Startup.h"
#include "TestFolder.h"

#include <QDateTime>
#include <QTest>
#include <QVariantMap>

#include <memory>

// A program folder with the data module open and rows put straight into the tables; the clock stands on
// 2024-05-15 (a Wednesday) 10:00.
struct ProgramsFixture
{
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<TDm> dm;

    bool open()
    {
        folder = std::make_unique<TestFolder>();
        // The clock is fixed before prepareDataFolder and TDm run, so anything they read from
        // Clock gets the fixed time.
        Clock::setFixed(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
        // On failure dm stays null, so callers must check the false result before using dm.
        if (!Startup::prepareDataFolder().ok)
            return false;
        dm = std::make_unique<TDm>();
        return true;
    }
    void close()
    {
        // The data module is released before the folder it works in.
        dm.reset();
        folder.reset();
    }

    void insert(const QString& table, const QVariantMap& values)
    {
        // Adds one "?" per value. QVariantMap keys() and values() come in the same key order, so
        // columns and bound values line up; {Gono, Name} gives "INSERT INTO GoMast (Gono,Name)
        // VALUES (?,?)".
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        dm->Database.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(table, values.keys().join(u','), marks.join(u',')),
                          values.values());
    }

    // The components read the rows put in behind them; the member table in number order on its first row.
    void reload()
    {
        // Rows inserted through SQL are only seen by the datasets after they are closed and opened
        // again.
        dm->closeAll();
        dm->openAll();
        dm->DbGomast->setIndexName(QStringLiteral("IGono"));
        dm->DbGomast->first();
    }

    // more is taken by value, so the caller's map is left alone. Gono, Name and Gubun overwrite
    // the same keys in it, and Name becomes "회원" followed by the number, e.g. "회원000001".
    void member(const QString& gono, const QString& gubun, QVariantMap more = {})
    {
        more.insert(QStringLiteral("Gono"), gono);
        more.insert(QStringLiteral("Name"), QString(QStringLiteral("회원") + gono));
        more.insert(QStringLiteral("Gubun"), gubun);
        insert(QStringLiteral("GoMast"), more);
    }

    // months is stored in the ProgramTime column. All the other codes and names are fixed.
    void program(const QString& code, const QString& name, int months, double pay)
    {
        insert(QStringLiteral("Program"), {{QStringLiteral("ProgramCode"), code},
                                           {QStringLiteral("ProgramName"), name},
                                           {QStringLiteral("GubunCode"), QStringLiteral("0001")},
                                           {QStringLiteral("Gubun"), QStringLiteral("레슨")},
                                           {QStringLiteral("WeekCode"), QStringLiteral("0001")},
                                           {QStringLiteral("Week"), QStringLiteral("월수금")},
                                           {QStringLiteral("TimeCode"), QStringLiteral("0003")},
                                           {QStringLiteral("ProgramTime"), months},
                                           {QStringLiteral("DaesangCode"), QStringLiteral("0001")},
                                           {QStringLiteral("Daesang"), QStringLiteral("성인")},
                                           {QStringLiteral("Pay"), pay}});
    }

    void trainer(const QString& no, const QString& name)
    {
        insert(QStringLiteral("Damdang"),
               {{QStringLiteral("DamdangNo"), no}, {QStringLiteral("DamdangName"), name}});
    }

    bool go(const QString& gono)
    {
        // Sets the IGono index first because findKey searches on the current index. Returns
        // whether the member was found.
        dm->DbGomast->setIndexName(QStringLiteral("IGono"));
        return dm->DbGomast->findKey({gono});
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        return dm->Database.scalar(sql, values);
    }
    // "a || '|' || b" and the rest of the query, as SQLite prints it on either engine.
    QString joined(const QString& concatenation, const QString& rest, const QVariantList& values = {})
    {
        return joinedRow(dm->Database, concatenation, rest, values);
    }
    QString memberText(const QString& gono, const QString& field)
    {
        // The field name is spliced into the SQL text, while the member number is bound as a
        // parameter.
        return scalar(QStringLiteral("SELECT %1 FROM GoMast WHERE Gono = ?").arg(field), {gono}).toString();
    }
    double memberNumber(const QString& gono, const QString& field)
    {
        return scalar(QStringLiteral("SELECT %1 FROM GoMast WHERE Gono = ?").arg(field), {gono}).toDouble();
    }
    // The plain messages shown since the last clear (input boxes carry a title, questions a kind).
    static QStringList messages()
    {
        QStringList out;
        for (const Dialogs::Shown& d : Dialogs::shown())
            if (d.kind == Dialogs::Kind::Plain && d.title.isEmpty())
                out << d.text;
        return out;
    }
    // Takes every dialog that is not Plain, whatever its title.
    static QStringList questions()
    {
        QStringList out;
        for (const Dialogs::Shown& d : Dialogs::shown())
            if (d.kind != Dialogs::Kind::Plain)
                out << d.text;
        return out;
    }
    int count(const QString& table)
    {
        // The table name is appended to the SQL text, not bound.
        return scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }
};

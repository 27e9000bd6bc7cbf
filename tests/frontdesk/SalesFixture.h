#pragma once

#include "Clock.h"
#include "Dm.h"
#include "JoinedRow.h"
#include "RefuseTrigger.h"
#include "Startup.h"
#include "TestFolder.h"

#include <QDateTime>
#include <QTest>
#include <QVariantMap>

#include <memory>

// A program folder with a data module on 2024-05-15 10:00 (a Wednesday), and rows put straight into the
// tables behind the components.
struct SalesFixture
{
    std::unique_ptr<TestFolder> folder = std::make_unique<TestFolder>();
    std::unique_ptr<TDm> dm;

    SalesFixture()
    {
        Clock::setFixed(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
        if (Startup::prepareDataFolder().ok)
            dm = std::make_unique<TDm>();
    }
    ~SalesFixture()
    {
        dm.reset();
        folder.reset();
    }

    void insert(const QString& table, const QVariantMap& values)
    {
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        dm->Database.exec(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(dm->Database.dialect().name(table), values.keys().join(u','), marks.join(u',')),
            values.values());
    }

    void member(const QString& gono, const QString& name, QVariantMap more = {})
    {
        more.insert(QStringLiteral("Gono"), gono);
        more.insert(QStringLiteral("Name"), name);
        more.insert(QStringLiteral("Gubun"), QStringLiteral("일반회원"));
        insert(QStringLiteral("GoMast"), more);
    }

    // The components read the rows put in behind them; the desk stands on `gono` (or the first member).
    void reload(const QString& gono = {})
    {
        dm->closeAll();
        dm->openAll();
        dm->DbGomast->setIndexName(QStringLiteral("IGono"));
        dm->DbGomast->first();
        if (!gono.isEmpty())
            QVERIFY(dm->DbGomast->locate(QStringLiteral("Gono"), gono));
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        return dm->Database.scalar(sql, values);
    }
    // "a || ' ' || b" and the rest of the query, as SQLite prints it on either engine.
    QString joined(const QString& concatenation, const QString& rest, const QVariantList& values = {})
    {
        return joinedRow(dm->Database, concatenation, rest, values);
    }
    int count(const QString& table)
    {
        return scalar(QStringLiteral("SELECT count(*) FROM ") + dm->Database.dialect().name(table)).toInt();
    }

    // Every later write of this kind to the table fails, as a full disk would make it.
    void breakWrites(const QString& table, const QString& what = QStringLiteral("UPDATE"),
                     const QString& when = {})
    {
        refuseWrites(dm->Database, QStringLiteral("broken_%1_%2").arg(table, what), table, what, when,
                     QStringLiteral("disk I/O error"));
    }
};

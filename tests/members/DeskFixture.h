#pragma once

#include "Clock.h"
#include "Dm.h"
#include "TestDataModule.h"

#include <QDateTime>
#include <QTest>
#include <QVariantMap>

#include <memory>

// A program folder with a data module and rows put straight into the tables; the clock stands on
// 2024-05-15 10:00 so "today" in the rows is fixed.
struct DeskFixture
{
    TestDataModule data{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    TestFolder* folder = &data.folder;
    TDm* dm = data.dm.get();

    void insert(const QString& table, const QVariantMap& values)
    {
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        dm->Database.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(table, values.keys().join(u','), marks.join(u',')),
                          values.values());
    }

    void member(const QString& gono, const QString& name, const QString& gubun, QVariantMap more = {})
    {
        more.insert(QStringLiteral("Gono"), gono);
        more.insert(QStringLiteral("Name"), name);
        more.insert(QStringLiteral("Gubun"), gubun);
        insert(QStringLiteral("GoMast"), more);
    }

    // The components read the rows put in behind them.
    void reload()
    {
        dm->closeAll();
        dm->openAll();
        dm->DbGomast->setIndexName(QStringLiteral("IGono"));
        dm->DbGomast->first();
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        return dm->Database.scalar(sql, values);
    }

    // Moves the member table to a member by number.
    bool go(const QString& gono)
    {
        dm->DbGomast->setIndexName(QStringLiteral("IGono"));
        return dm->DbGomast->findKey({gono});
    }
};

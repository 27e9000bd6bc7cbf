#pragma once

#include "Clock.h"
#include "Dm.h"
#include "RefuseTrigger.h"
#include "TestDataModule.h"

#include <QTest>

#include <memory>

// A temporary program folder with a fresh data folder and the data module open on it, and a few ways to put
// members and their rows in place.
struct MemberFixture
{
    std::unique_ptr<TestDataModule> data;
    TestFolder* folder = nullptr;
    TDm* dm = nullptr;

    bool open()
    {
        data = std::make_unique<TestDataModule>(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
        folder = &data->folder;
        dm = data->dm.get();
        return dm != nullptr;
    }
    void close()
    {
        dm = nullptr;
        folder = nullptr;
        data.reset();
    }

    void setReadEnd(int readEnd)
    {
        dm->DbSetUp->first();
        dm->DbSetUp->edit();
        dm->DbSetUp->field(QStringLiteral("ReadEnd")).setAsFloat(readEnd);
        dm->DbSetUp->post();
    }

    void addMember(const QString& gono, const QString& name = QStringLiteral("회원"))
    {
        dm->DbGomast->append();
        dm->DbGomast->field(QStringLiteral("Gono")).setAsString(gono);
        dm->DbGomast->field(QStringLiteral("Name")).setAsString(name);
        dm->DbGomast->post();
    }

    // A row of a member in any table that carries Gono and Name.
    void addRow(const QString& table, const QString& gono, const QString& name)
    {
        TQuery q(dm->Database);
        q.setSql(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (Gono, Name) VALUES (:G, :N)"));
        q.setParam(QStringLiteral("G"), gono);
        q.setParam(QStringLiteral("N"), name);
        q.execSql();
    }

    QVariant scalar(const QString& sql, const QString& gono = {})
    {
        TQuery q(dm->Database);
        q.setSql(sql);
        if (!gono.isNull())
            q.setParam(QStringLiteral("G"), gono);
        q.open();
        return q.field(0).value();
    }

    int count(const QString& table, const QString& gono)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE Gono = :G"),
                      gono)
            .toInt();
    }

    // Makes every later update of a table fail, as a full disk or a broken file would.
    void breakUpdatesOf(const QString& table)
    {
        refuseWrites(dm->Database, QStringLiteral("broken_%1").arg(table), table, QStringLiteral("UPDATE"),
                     {}, QStringLiteral("disk I/O error"));
    }
};

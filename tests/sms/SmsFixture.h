#pragma once

#include "Dm.h"
#include "FakeSurem.h"
#include "Query.h"
#include "TestDataModule.h"

#include <QTest>

#include <memory>

// A program folder with the data module open, the fake client library beside the program and a few
// members to send to.
struct SmsFixture
{
    std::unique_ptr<TestDataModule> data;
    std::unique_ptr<FakeSurem> fake;
    TDm* dm = nullptr;

    void open(const QDateTime& clock = QDateTime(QDate(2026, 3, 2), QTime(10, 0)))
    {
        data = std::make_unique<TestDataModule>(clock);
        dm = data->dm.get();
        fake = std::make_unique<FakeSurem>();
    }
    void close()
    {
        fake.reset();
        dm = nullptr;
        data.reset();
    }

    void addMember(const QString& gono, const QString& name, const QString& phone,
                   const QString& birthday = {}, const QString& endDate = {},
                   const QString& dmyn = QStringLiteral("발송함"))
    {
        TQuery q(dm->Database);
        q.setSql(QStringLiteral("INSERT INTO Gomast (Gono, Name, HandPhone, yBirthDay, EndDate, Dmyn) "
                                "VALUES (:G, :N, :H, :B, :E, :D)"));
        q.setParam(QStringLiteral("G"), gono);
        q.setParam(QStringLiteral("N"), name);
        q.setParam(QStringLiteral("H"), phone);
        q.setParam(QStringLiteral("B"), birthday);
        q.setParam(QStringLiteral("E"), endDate);
        q.setParam(QStringLiteral("D"), dmyn);
        q.execSql();
    }

    // The recipient list as the report viewer hands it over.
    std::unique_ptr<TQuery> recipientList()
    {
        auto q = std::make_unique<TQuery>(dm->Database);
        q->setSql(
            QStringLiteral("SELECT Gono, Name, HandPhone, yBirthDay, EndDate FROM Gomast ORDER BY Gono"));
        q->open();
        return q;
    }
};

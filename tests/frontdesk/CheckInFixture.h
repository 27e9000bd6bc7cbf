#pragma once

#include "DeskFixture.h"

#include <QVariantMap>

// The desk's data with a member to check in; the clock stands on Wednesday 2024-05-15 10:00 ("수").
struct CheckInFixture : DeskFixture
{
    void setup(const QVariantMap& values)
    {
        QStringList sets;
        for (auto it = values.begin(); it != values.end(); ++it)
            sets << it.key() + QStringLiteral(" = ?");
        dm->Database.exec(QStringLiteral("UPDATE Setup SET ") + sets.join(u','), values.values());
    }

    int visits(const QString& gono)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM Visit WHERE Gono = ?"), {gono}).toInt();
    }

    // The member row as stored, for "nothing was written".
    QVariantList memberRow(const QString& gono)
    {
        QVariantList row;
        for (const char* field : {"Incount", "Jancount", "LastDate"})
            row << scalar(QStringLiteral("SELECT %1 FROM GoMast WHERE Gono = ?").arg(QLatin1String(field)),
                          {gono});
        return row;
    }

    void at(const QString& time)
    {
        Clock::setFixed(QDateTime(QDate(2024, 5, 15), QTime::fromString(time, QStringLiteral("hh:mm:ss"))));
    }
};

#pragma once

#include "BenchData.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QString>

class TDm;

// The regular of the check-in benchmarks: a period member for years, with 600 visits, a registration for
// every day and a locker; `other` a second such member without visits. Made anew on every run: visits of
// earlier runs go first.
void PrepareRegular(TDm& dm, const QString& regular, const QString& other);

// What a check-in reads and writes, on a plain connection in one transaction, with the same two audit
// entries as the program writes.
class PlainCheckIn
{
public:
    explicit PlainCheckIn(PlainDatabase& p);
    void run(const QString& gono, const QDateTime& now);

private:
    QSqlDatabase m_db;
    PlainAudit m_audit;
    QSqlQuery m_member, m_setup, m_visited, m_registry, m_locker1, m_locker2, m_insert, m_update;
};

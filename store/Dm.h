#pragma once

#include "Database.h"
#include "Query.h"
#include "Table.h"

#include <QObject>

// The shared data module: the connection, one table component per table with its data source, and the
// shared queries. Screens bind to these, so the current member is the same everywhere and the member's
// detail tables (visits, registrations, sales, coupons, locker sales) always show that member's rows.
class TDm : public QObject
{
    Q_OBJECT
public:
    // Opens the database of DataPath and every component in order, then sets DataPath and ImagePath.
    // Throws EngineError.
    explicit TDm(QObject* parent = nullptr);
    ~TDm() override;

    TDatabase Database;

    TTable* DbGomast;
    TTable* DbSetUp;
    TTable* DbUser;
    TTable* DbDamdang;
    TTable* DbVisit;
    TTable* DbProgram;
    TTable* DbRegistry;
    TTable* DbGubun;
    TTable* DbDaesang;
    TTable* DbProgramTime;
    TTable* DbWeek;
    TTable* DbSangMast;
    TTable* DbInout;
    TTable* DbInout2;
    TTable* DbTicket;
    TTable* DbInout3;
    TTable* DbRaca2;
    TTable* DbRacaUsed;
    TTable* DbAccount;
    TTable* DbGaejung;
    TTable* DbTemp;
    TTable* DbUserList;
    TTable* DbRaca1;

    TDataSource* DsGomast;
    TDataSource* DsSetup;
    TDataSource* DsUser;
    TDataSource* DsDamdang;
    TDataSource* DsVisit;
    TDataSource* DsProgram;
    TDataSource* DsRegistry;
    TDataSource* DsGubun;
    TDataSource* DsDaesang;
    TDataSource* DsProgramtime;
    TDataSource* DsWeek;
    TDataSource* DsSangMast;
    TDataSource* DsInout;
    TDataSource* DsInout2;
    TDataSource* DsTicket;
    TDataSource* DsInout3;
    TDataSource* DsRaca2;
    TDataSource* DsRacaUsed;
    TDataSource* DsAccount;
    TDataSource* DsGaejung;
    TDataSource* DsTemp;
    TDataSource* DsUserList;
    TDataSource* DsRaca1;

    TQuery* QrAnalyze;
    TQuery* QrTotal;
    TQuery* QrSms;
    TQuery* DmQuery;
    TDataSource* DsAnalyze;
    TDataSource* DsTotal;
    TDataSource* DsSms;

    // The table components in the order they open.
    const QList<TTable*>& tables() const { return m_tables; }
    // The component of a table, by table name without regard to case; nullptr when Dm holds none.
    TTable* table(const QString& name) const;

    // Closing everything lets whole-folder work (restore, pack) touch the file; opening brings the
    // components back in their order with the member's detail tables following again.
    void closeAll();
    void openAll();

private:
    TTable* addTable(const QString& tableName, TDataSource** source);

    QList<TTable*> m_tables;
};

// The one data module of the process; set while it lives.
extern TDm* Dm;

// The member photo folder for a data folder: `Images` beside a data folder named `Data` (in any case),
// otherwise the data folder itself; with a trailing separator.
QString ImagePathFor(const QString& dataPath);

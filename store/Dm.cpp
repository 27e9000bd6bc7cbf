#include "Dm.h"

#include "CaptionSets.h"

#include "AppState.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

TDm* Dm = nullptr;

QString ImagePathFor(const QString& dataPath)
{
    const QFileInfo fi(QDir::cleanPath(dataPath));
    if (fi.fileName().compare(u"Data"_s, Qt::CaseInsensitive) == 0)
        return QDir::cleanPath(fi.absolutePath() + u"/Images"_s) + u'/';
    return QDir::cleanPath(dataPath) + u'/';
}

TTable* TDm::addTable(const QString& tableName, TDataSource** source)
{
    auto* t = new TTable(Database, tableName, this);
    *source = new TDataSource(t, this);
    m_tables.append(t);
    return t;
}

TDm::TDm(QObject* parent) : QObject(parent)
{
    DbGomast = addTable(u"GoMast"_s, &DsGomast);
    DbSetUp = addTable(u"Setup"_s, &DsSetup);
    DbUser = addTable(u"User"_s, &DsUser);
    DbDamdang = addTable(u"Damdang"_s, &DsDamdang);
    DbVisit = addTable(u"Visit"_s, &DsVisit);
    DbProgram = addTable(u"Program"_s, &DsProgram);
    DbRegistry = addTable(u"Registry"_s, &DsRegistry);
    DbGubun = addTable(u"Gubun"_s, &DsGubun);
    DbDaesang = addTable(u"Daesang"_s, &DsDaesang);
    DbProgramTime = addTable(u"ProramTime"_s, &DsProgramtime);
    DbWeek = addTable(u"Week"_s, &DsWeek);
    DbSangMast = addTable(u"Sangmast"_s, &DsSangMast);
    DbInout = addTable(u"Inout"_s, &DsInout);
    DbInout2 = addTable(u"Inout2"_s, &DsInout2);
    DbTicket = addTable(u"Program2"_s, &DsTicket);
    DbInout3 = addTable(u"Inout3"_s, &DsInout3);
    DbRaca2 = addTable(u"Raca2"_s, &DsRaca2);
    DbRacaUsed = addTable(u"RacaUsed"_s, &DsRacaUsed);
    DbAccount = addTable(u"Account"_s, &DsAccount);
    DbGaejung = addTable(u"GAEJUNG"_s, &DsGaejung);
    DbTemp = addTable(u"Temp"_s, &DsTemp);
    DbUserList = addTable(u"UserList"_s, &DsUserList);
    DbRaca1 = addTable(u"Raca1"_s, &DsRaca1);

    // The member's detail tables, each in the order of its member index.
    // Visits newest first: today's check-in is at the top of a long history, not off the screen.
    DbVisit->setIndexName(u"IGono_InDate"_s);
    DbVisit->setDescending(true);
    DbRegistry->setIndexName(u"IGono"_s);
    DbInout->setIndexName(u"IGono"_s);
    DbInout3->setIndexName(u"IGono"_s);
    DbRacaUsed->setIndexName(u"IGono_GDate"_s);
    for (TTable* detail : {DbVisit, DbRegistry, DbInout, DbInout3, DbRacaUsed})
        detail->setMaster(DbGomast, u"Gono"_s);
    // The history tables' grids: columns the schema leaves without a Korean caption take the reports'
    // captions, and the codes the reports hide stay hidden.
    for (TTable* history : {DbVisit, DbRegistry, DbInout, DbInout3, DbInout2, DbRacaUsed}) {
        if (const CaptionSet* set = CaptionSets::forTable(history->tableName()))
            CaptionSets::apply(*history, *set, CaptionSets::Mode::FillMissing);
    }

    QrAnalyze = new TQuery(Database, this);
    QrTotal = new TQuery(Database, this);
    QrSms = new TQuery(Database, this);
    DmQuery = new TQuery(Database, this);
    DsAnalyze = new TDataSource(QrAnalyze, this);
    DsTotal = new TDataSource(QrTotal, this);
    DsSms = new TDataSource(QrSms, this);

    // Every number of a report shows as a whole amount with thousands separators.
    connect(QrAnalyze, &TDataSet::afterOpen, this, [this] {
        for (const FieldDef& f : QrAnalyze->fieldDefs()) {
            if (f.type == FieldType::Float || f.type == FieldType::Integer)
                QrAnalyze->setFieldDisplayFormat(f.name, u",0.;-,0."_s);
        }
    });

    Database.open(DataPath);
    openAll();
    ImagePath = ImagePathFor(DataPath);
    Dm = this;
}

TDm::~TDm()
{
    closeAll();
    // The components speak to the connection as they go, so they go before it.
    qDeleteAll(children());
    Database.close();
    if (Dm == this)
        Dm = nullptr;
}

TTable* TDm::table(const QString& name) const
{
    for (TTable* t : m_tables) {
        if (t->tableName().compare(name, Qt::CaseInsensitive) == 0)
            return t;
    }
    return nullptr;
}

void TDm::closeAll()
{
    for (auto it = m_tables.crbegin(); it != m_tables.crend(); ++it)
        (*it)->close();
    for (TQuery* q : {QrAnalyze, QrTotal, QrSms, DmQuery})
        q->close();
}

void TDm::openAll()
{
    for (TTable* t : std::as_const(m_tables))
        t->open();
}

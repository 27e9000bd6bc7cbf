#include "AppState.h"
#include "BenchData.h"
#include "Dm.h"
#include "GoodsSale.h"
#include "LockerBank.h"
#include "LockerPage.h"
#include "Payment.h"
#include "ProgramFolder.h"
#include "Startup.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

// bench_sales SOURCE_FOLDER: times the front desk's money and locker commands on a copy of the generated
// data beside the plain SQLite work with the same writes, and prints the ratios:
// a goods sale and a payment (row and member, durable) against one plain transaction with the same insert
// and update; creating a locker bank against 1,620 plain inserts in one transaction; drawing a locker page
// against the plain range read.
namespace {

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_sales SOURCE_FOLDER (with Data/Drivana.db)\n");
        return 2;
    }
    const QString source = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QTemporaryDir work;
    if (!work.isValid() || !StartOnCopy(source, work.path()))
        return 1;
    const QString file = DataPath + u"/Drivana.db"_s;
    TDm dm;
    std::printf("members %d, sales and payments %lld\n", dm.DbGomast->recordCount(),
                dm.Database.scalar(u"SELECT count(*) FROM Inout"_s).toLongLong());
    if (dm.DbSangMast->isEmpty()) {
        dm.DbSangMast->append();
        dm.DbSangMast->field(u"SangCode"_s).setAsString(u"0001"_s);
        dm.DbSangMast->field(u"SangPumName"_s).setAsString(u"장갑"_s);
        dm.DbSangMast->field(u"Pay"_s).setAsFloat(3000);
        dm.DbSangMast->post();
    }
    dm.DbSangMast->first();
    dm.DbGomast->setIndexName(u"IGono"_s);
    dm.DbGomast->moveTo(dm.DbGomast->recordCount() / 2);
    const QString gono = dm.DbGomast->field(u"Gono"_s).asString();
    const QString name = dm.DbGomast->field(u"Name"_s).asString();
    constexpr int Rounds = 41;

    PlainDatabase p(file);
    // The same row and the same member update in one transaction, statements prepared once.
    QSqlQuery insertRow = p.prepare(
        u"INSERT INTO Inout (Gjong, Gono, Name, GDate, GMonth, GWeek, GTime, SangCode, SangPumName, Danga, "
        u"su, "
        u"OutPay, InPay, MiPay, Point, PayGubun) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    QSqlQuery updateMember =
        p.prepare(u"UPDATE GoMast SET OutPay = OutPay + ?, MiPay = MiPay + ?, LastDate = ? WHERE Gono = ?"_s);
    // Ours writes an entry for the row and one for the member.
    PlainAudit audit(p);
    const auto plainSale = [&](int) {
        p.db().transaction();
        const QVariantList values{u"매출"_s,  gono,      name,      u"2024-05-15"_s, u"2024-05"_s, u"수"_s,
                                  u"10:00"_s, u"0001"_s, u"장갑"_s, 3000.0,          2.0,          6000.0,
                                  5000.0,     1000.0,    0.0,       u"현금"_s};
        for (int i = 0; i < values.size(); ++i)
            insertRow.bindValue(i, values[i]);
        insertRow.exec();
        updateMember.bindValue(0, 6000.0);
        updateMember.bindValue(1, 1000.0);
        updateMember.bindValue(2, u"2024-05-15"_s);
        updateMember.bindValue(3, gono);
        updateMember.exec();
        audit.write(u"Inout"_s, u"1000001"_s,
                    u"GDate: 2024-05-15, Danga: 3000, su: 2, OutPay: 6000, InPay: 5000, MiPay: 1000, "
                    u"Point: 0"_s);
        audit.write(u"GoMast"_s, gono,
                    u"OutPay: 120000 → 126000, MiPay: 0 → 1000, LastDate: 2024-05-01 → 2024-05-15"_s);
        p.db().commit();
    };
    const auto ourSale = [&](int) {
        GoodsSale::begin(dm);
        GoodsSale::chooseGoods(dm);
        GoodsSale::apply(dm, {u"2024-05-15"_s, u"장갑"_s, u"3,000"_s, u"2"_s, u"6,000"_s, u"5,000"_s,
                              u"1,000"_s, u"현금"_s});
    };
    const auto ourPayment = [&](int) {
        Payment::begin(dm);
        Payment::apply(dm, {u"2024-05-15"_s, u"입금"_s, u"1,000"_s, u"현금"_s});
    };
    const qint64 entries = AuditEntries(p);
    Report("goods sale (row and member, durable)", MedianPair(Rounds, ourSale, plainSale));
    Report("payment (row and member, durable)", MedianPair(Rounds, ourPayment, plainSale));
    // Both sides ran 2 × Rounds times; each side's run writes two entries.
    std::printf("(audit entries written: %lld, expected %d)\n", AuditEntries(p) - entries,
                2 * 2 * 2 * Rounds);

    // A locker bank: our command against emptying the table and 1,620 prepared inserts in one transaction.
    QSqlQuery emptyBank = p.prepare(u"DELETE FROM Raca1"_s);
    QSqlQuery insertLocker = p.prepare(u"INSERT INTO Raca1 (RacaNo, Status) VALUES (?, ?)"_s);
    const auto plainBank = [&](int) {
        p.db().transaction();
        emptyBank.exec();
        for (int n = 1; n <= LockerBank::Size; ++n) {
            insertLocker.bindValue(0, n);
            insertLocker.bindValue(1, false);
            insertLocker.exec();
        }
        p.db().commit();
    };
    const auto ourBank = [&](int) { LockerBank::create(dm, LockerBank::Bank::Personal); };
    Report("create a locker bank of 1,620", MedianPair(Rounds, ourBank, plainBank));

    // A page of the bank, every page in turn.
    QSqlQuery range =
        p.prepare(u"SELECT RacaNo, Name FROM Raca1 WHERE RacaNo >= ? AND RacaNo < ? ORDER BY RacaNo"_s);
    const auto plainPage = [&](int round) {
        const int first = LockerPage::lockerNumber(round % 6, 0, 0);
        ExecRead(range, {first, first + LockerPage::PerPage});
    };
    const auto ourPage = [&](int round) {
        (void)LockerPage::cells(dm, LockerPage::Bank::Personal, round % 6);
    };
    Report("draw a locker page", MedianPair(Rounds * 5, ourPage, plainPage));
    return 0;
}

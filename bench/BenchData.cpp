/*
 * Builds and times the benchmark data. GenerateData prepares a data folder through Startup, then a
 * seeded Filler fills members, visits, a program and trainer catalogue, registrations, sales,
 * tickets, coupons, lockers and a cash book, one transaction per table. It then derives the
 * members' dates and status from those rows. The timing helpers run work for a number of rounds
 * and keep the median in microseconds; MedianPair alternates which of two pieces goes first.
 * PlainDatabase, PlainAudit and the read helpers give a bare QSqlDatabase path to compare against,
 * and Report prints both times and their ratio.
 */
#include "BenchData.h"

#include "AppState.h"
#include "DataSet.h"
#include "Database.h"
#include "EngineError.h"
#include "ProgramFolder.h"
#include "Startup.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// 10 surnames and 14 given names give 140 combinations, so names repeat among members.
const QStringList Surnames = {u"김"_s, u"이"_s, u"박"_s, u"최"_s, u"정"_s,
                              u"강"_s, u"조"_s, u"윤"_s, u"장"_s, u"임"_s};
const QStringList Given = {u"민준"_s, u"서연"_s, u"도윤"_s, u"지우"_s, u"하준"_s, u"서윤"_s, u"시우"_s,
                           u"지민"_s, u"주원"_s, u"하은"_s, u"예준"_s, u"수아"_s, u"건우"_s, u"지유"_s};
// Indexed by dayOfWeek() % 7. Qt counts Monday as 1 and Sunday as 7, so Sunday maps to 0 ("일") and
// Monday to 1 ("월").
const QStringList Weekdays = {u"일"_s, u"월"_s, u"화"_s, u"수"_s, u"목"_s, u"금"_s, u"토"_s};

// All draws come from one seeded QRandomGenerator, so the same seed and the same order of calls
// give the same data. After any insert fails, every later insert is skipped.
class Filler
{
public:
    Filler(TDatabase& db, unsigned seed) : m_db(db), m_rng(seed) {}

    // row(i) must return its values in the order of cols, since they are bound by position. A
    // count of zero inserts nothing but still commits the empty transaction.
    void insert(const QString& table, const QStringList& cols, int count,
                const std::function<QVariantList(int)>& row)
    {
        if (m_failed)
            return;
        // One placeholder per column: three columns give "(?,?,?)".
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << u"?"_s;
        TTransaction tx(m_db);
        QSqlQuery q(m_db.connection());
        const auto fail = [&] {
            std::fprintf(stderr, "%s: %s\n", qPrintable(table), qPrintable(q.lastError().text()));
            m_failed = true; // the rows of the table go with the transaction; the benchmarks must not run
        };
        // Example: "INSERT INTO Damdang (DamdangNo,DamdangName,Tel3) VALUES (?,?,?)", prepared
        // once and executed for each row.
        if (!q.prepare(u"INSERT INTO "_s + table + u" ("_s + cols.join(u',') + u") VALUES ("_s +
                       marks.join(u',') + u')'))
            return fail();
        for (int i = 0; i < count; ++i) {
            const QVariantList values = row(i);
            for (int c = 0; c < values.size(); ++c)
                q.bindValue(c, values[c]);
            if (!q.exec())
                return fail();
        }
        tx.commit();
    }

    bool failed() const { return m_failed; }

    // A number in [0, n).
    int pick(int n) { return int(m_rng.bounded(quint32(n))); }
    QString name() { return Surnames[pick(Surnames.size())] + Given[pick(Given.size())]; }
    // One of 8 * 365 = 2920 consecutive days counted from the code's starting day.
    QDate day() { return QDate(2019, 1, 1).addDays(pick(8 * 365)); }

private:
    TDatabase& m_db;
    bool m_failed = false;
    QRandomGenerator m_rng;
};

QString dateText(const QDate& d)
{
    return d.toString(u"yyyy-MM-dd"_s);
}

} // namespace

// Member number as six zero-padded digits, so 42 becomes "000042". Every table links to a member
// by this same text.
QString GeneratedNumber(int i)
{
    return u"%1"_s.arg(i, 6, 10, QLatin1Char('0'));
}

bool GenerateData(const QString& programFolder, const Volumes& v, unsigned seed)
{
    // The data folder is prepared for the given program folder before the database at DataPath is
    // opened.
    ProgramFolder::setPath(programFolder);
    const Startup::Result r = Startup::prepareDataFolder();
    if (!r.ok) {
        std::fprintf(stderr, "prepare: %s\n", qPrintable(r.message));
        return false;
    }
    TDatabase db;
    db.open(DataPath);
    Filler f(db, seed);
    // Member numbers start at 1, so there is one extra slot and index 0 is never used.
    std::vector<QString> names(size_t(v.members) + 1);
    static const QStringList kinds = {u"일반회원"_s, u"기간회원"_s, u"쿠폰회원"_s};
    // Numbers of members drawn as kind 1 ("기간회원").
    std::vector<int> periodMembers; // registrations go to period members only

    f.insert(u"GoMast"_s,
             {u"Gono"_s,      u"Name"_s,      u"Gubun"_s,    u"BirthDay"_s, u"bEm"_s,   u"Sex"_s,
              u"HandPhone"_s, u"Incount"_s,   u"Jancount"_s, u"OutPay"_s,   u"MiPay"_s, u"FirstDate"_s,
              u"LastDate"_s,  u"StartDate"_s, u"EndDate"_s,  u"Status"_s,   u"Post1"_s, u"Juso11"_s,
              u"Juso12"_s,    u"Post2"_s,     u"Juso21"_s,   u"Juso22"_s,   u"Dmyn"_s,  u"Dmto"_s},
             v.members, [&](int i) {
                 // The order of the draws (name, first day, birth, kind, then the row's own draws)
                 // fixes the whole random sequence; reordering them changes every later figure.
                 const int n = i + 1;
                 names[size_t(n)] = f.name();
                 const QDate first = f.day();
                 // Birth falls within 50 * 365 days after the code's base day.
                 const QDate birth = QDate(1950, 1, 1).addDays(f.pick(50 * 365));
                 const int kind = f.pick(3);
                 if (kind == 1)
                     periodMembers.push_back(n);
                 // The Status of "True" here is replaced for all three kinds by the derived-field
                 // updates at the end.
                 return QVariantList{
                     GeneratedNumber(n), names[size_t(n)], kinds[kind], dateText(birth),
                     f.pick(3) == 0 ? u"음"_s : u"양"_s, f.pick(2) ? u"남"_s : u"여"_s,
                     u"010-%1-%2"_s.arg(1000 + f.pick(9000)).arg(1000 + f.pick(9000)), double(f.pick(200)),
                     double(f.pick(30)), double(f.pick(2'000'000)),
                     double(f.pick(4) == 0 ? f.pick(300'000) : 0), dateText(first),
                     dateText(first.addDays(f.pick(300))), dateText(first), dateText(first.addMonths(3)),
                     u"True"_s,
                     // Addresses and mailing choices follow the number, so the random
                     // draws (and with them every figure) stay as they were.
                     u"%1"_s.arg(10000 + n % 90000, 5, 10, QLatin1Char('0')), u"서울시 강남구 역삼동"_s,
                     u"%1-%2번지"_s.arg(1 + n % 800).arg(1 + n % 37), u"06236"_s,
                     u"서울시 강남구 테헤란로 152"_s, u"%1층"_s.arg(1 + n % 40),
                     n % 5 == 0 ? u"발송안함"_s : u"발송함"_s, n % 3 == 0 ? u"직장"_s : u"자택"_s};
             });

    f.insert(u"Visit"_s,
             {u"Gono"_s, u"Name"_s, u"Incount"_s, u"InDate"_s, u"InMonth"_s, u"InTime"_s, u"InWeek"_s},
             v.visits, [&](int) {
                 // Any member from 1 to v.members.
                 const int n = 1 + f.pick(v.members);
                 const QDate d = f.day();
                 return QVariantList{GeneratedNumber(n),
                                     names[size_t(n)],
                                     1.0,
                                     dateText(d),
                                     d.toString(u"yyyy-MM"_s),
                                     u"%1:%2:00"_s.arg(6 + f.pick(16), 2, 10, QLatin1Char('0'))
                                         .arg(f.pick(60), 2, 10, QLatin1Char('0')),
                                     Weekdays[d.dayOfWeek() % 7]};
             });

    // The catalogue the registrations copy from: programs of 1, 3, 6 and 12 months, and trainers.
    static const int kMonths[] = {1, 3, 6, 12};
    constexpr int Programs = 20;
    constexpr int Trainers = 10;
    // Four zero-padded digits: 7 becomes "0007".
    const auto code = [](int i) { return u"%1"_s.arg(i, 4, 10, QLatin1Char('0')); };
    f.insert(u"Program"_s,
             {u"ProgramCode"_s, u"ProgramName"_s, u"GubunCode"_s, u"Gubun"_s, u"WeekCode"_s, u"Week"_s,
              u"TimeCode"_s, u"ProgramTime"_s, u"DaesangCode"_s, u"Daesang"_s, u"Pay"_s},
             Programs, [&](int i) {
                 // Example: i = 5 gives months kMonths[1] = 3 and i % 2 = 1, so "3개월 레슨"; i % 3 =
                 // 2 gives "화목" and Pay 50,000 * 3 * 3 = 150,000 * 3 = 450,000.
                 const int months = kMonths[i % 4];
                 return QVariantList{code(i + 1),
                                     u"%1개월 %2"_s.arg(months).arg(i % 2 ? u"레슨"_s : u"회원권"_s),
                                     code(1 + i % 2),
                                     i % 2 ? u"레슨"_s : u"회원권"_s,
                                     code(1 + i % 3),
                                     (QStringList{u"일월화수목금토"_s, u"월수금"_s, u"화목"_s})[i % 3],
                                     code(1 + i % 4),
                                     months,
                                     code(1),
                                     u"성인"_s,
                                     50'000.0 * months * (1 + i % 3)};
             });
    f.insert(u"Damdang"_s, {u"DamdangNo"_s, u"DamdangName"_s, u"Tel3"_s}, Trainers, [&](int i) {
        return QVariantList{code(i + 1), f.name(), u"010-2000-%1"_s.arg(1000 + i)};
    });
    // With no period members the count is zero, so periodMembers is indexed only when it has
    // entries.
    f.insert(u"Registry"_s,
             {u"ProgramCode"_s, u"ProgramName"_s, u"GubunCode"_s,   u"Gubun"_s,       u"WeekCode"_s,
              u"Week"_s,        u"TimeCode"_s,    u"ProgramTime"_s, u"DaesangCode"_s, u"Daesang"_s,
              u"GDate"_s,       u"GMonth"_s,      u"Gono"_s,        u"Name"_s,        u"DamdangNo"_s,
              u"DamdangName"_s, u"StartDate"_s,   u"EndDate"_s,     u"StartTime"_s,   u"EndTime"_s,
              u"Outpay"_s,      u"InPay"_s,       u"MiPay"_s,       u"PayGubun"_s},
             periodMembers.empty() ? 0 : v.registrations, [&](int) {
                 const int n = periodMembers[size_t(f.pick(int(periodMembers.size())))];
                 const int p = f.pick(Programs);
                 const int months = kMonths[p % 4];
                 const QDate d = f.day();
                 const double pay = 50'000.0 * months * (1 + p % 3);
                 // One registration in five is half paid, leaving MiPay = pay - paid. EndDate is
                 // the start plus the program's months less one day.
                 const double paid = f.pick(5) == 0 ? pay / 2 : pay;
                 // One registration in four is limited to 06:00–22:00; the others run the whole
                 // day.
                 const bool window = f.pick(4) == 0;
                 const int t = f.pick(Trainers);
                 // Program fields repeat the Program table's formulas for index p, so each
                 // registration matches catalogue row code(p + 1).
                 return QVariantList{code(p + 1),
                                     u"%1개월 %2"_s.arg(months).arg(p % 2 ? u"레슨"_s : u"회원권"_s),
                                     code(1 + p % 2),
                                     p % 2 ? u"레슨"_s : u"회원권"_s,
                                     code(1 + p % 3),
                                     (QStringList{u"일월화수목금토"_s, u"월수금"_s, u"화목"_s})[p % 3],
                                     code(1 + p % 4),
                                     months,
                                     code(1),
                                     u"성인"_s,
                                     dateText(d),
                                     d.toString(u"yyyy-MM"_s),
                                     GeneratedNumber(n),
                                     names[size_t(n)],
                                     code(t + 1),
                                     u"트레이너%1"_s.arg(t + 1),
                                     dateText(d),
                                     dateText(d.addMonths(months).addDays(-1)),
                                     window ? u"06:00"_s : u"00:00"_s,
                                     window ? u"22:00"_s : u"24:00"_s,
                                     pay,
                                     paid,
                                     pay - paid,
                                     f.pick(2) ? u"현금"_s : u"신용카드"_s};
             });
    f.insert(u"Inout"_s,
             {u"Gjong"_s, u"GDate"_s, u"GMonth"_s, u"GWeek"_s, u"GTime"_s, u"Gono"_s, u"Name"_s,
              u"SangCode"_s, u"SangPumName"_s, u"Danga"_s, u"su"_s, u"OutPay"_s, u"InPay"_s, u"MiPay"_s,
              u"PayGubun"_s},
             v.sales, [&](int) {
                 const int n = 1 + f.pick(v.members);
                 const QDate d = f.day();
                 // Two rows in three are sales ("매출") with OutPay set; the rest are payments
                 // ("입금") with InPay set. Amounts go from 1,000 to 50,000 in steps of 1,000.
                 const bool sale = f.pick(3) != 0;
                 const double amount = 1000.0 * (1 + f.pick(50));
                 return QVariantList{sale ? u"매출"_s : u"입금"_s,
                                     dateText(d),
                                     d.toString(u"yyyy-MM"_s),
                                     Weekdays[d.dayOfWeek() % 7],
                                     u"14:00"_s,
                                     GeneratedNumber(n),
                                     names[size_t(n)],
                                     u"0001"_s,
                                     u"골프공"_s,
                                     amount,
                                     1.0,
                                     sale ? amount : 0.0,
                                     sale ? 0.0 : amount,
                                     0.0,
                                     u"현금"_s};
             });

    f.insert(u"Inout2"_s,
             {u"GDate"_s, u"GMonth"_s, u"GWeek"_s, u"GTime"_s, u"SangCode"_s, u"SangPumName"_s, u"Danga"_s,
              u"su"_s, u"OutPay"_s},
             v.tickets, [&](int) {
                 const QDate d = f.day();
                 // One to four persons at 15,000 each: 3 persons give 45,000.
                 const double persons = 1 + f.pick(4);
                 return QVariantList{dateText(d),
                                     d.toString(u"yyyy-MM"_s),
                                     Weekdays[d.dayOfWeek() % 7],
                                     u"10:00"_s,
                                     u"0001"_s,
                                     u"일일입장"_s,
                                     15000.0,
                                     persons,
                                     15000.0 * persons};
             });

    f.insert(u"Inout3"_s,
             {u"GDate"_s, u"GMonth"_s, u"GWeek"_s, u"GTime"_s, u"Gono"_s, u"Name"_s, u"SangPumName"_s,
              u"OutPay"_s, u"Cnt"_s, u"PayGubun"_s},
             v.coupons, [&](int) {
                 const int n = 1 + f.pick(v.members);
                 const QDate d = f.day();
                 return QVariantList{dateText(d),
                                     d.toString(u"yyyy-MM"_s),
                                     Weekdays[d.dayOfWeek() % 7],
                                     u"11:00"_s,
                                     GeneratedNumber(n),
                                     names[size_t(n)],
                                     u"10회 쿠폰"_s,
                                     100000.0,
                                     10,
                                     f.pick(2) ? u"현금"_s : u"신용카드"_s};
             });

    // Both locker tables have the same shape. Two lockers in three are rented to a member for six
    // months; the rest hold nulls with Status 0.
    for (const auto& [table, count] :
         {std::pair{u"Raca1"_s, v.personalLockers}, std::pair{u"Raca2"_s, v.clubLockers}}) {
        f.insert(
            table,
            {u"RacaNo"_s, u"Gono"_s, u"Name"_s, u"sDate"_s, u"eDate"_s, u"Pay"_s, u"prePay"_s, u"Status"_s},
            count, [&](int i) {
                const bool rented = f.pick(3) != 0;
                // The member and day are drawn even for an empty locker, so every row takes the
                // same number of draws.
                const int n = 1 + f.pick(v.members);
                const QDate d = f.day();
                return rented
                           ? QVariantList{i + 1,
                                          GeneratedNumber(n),
                                          names[size_t(n)],
                                          dateText(d),
                                          dateText(d.addMonths(6)),
                                          60000.0,
                                          10000.0,
                                          1}
                           : QVariantList{i + 1, QVariant(), QVariant(), QVariant(), QVariant(), 0.0, 0.0, 0};
            });
    }

    f.insert(u"RacaUsed"_s,
             {u"Gubun"_s, u"GDate"_s, u"GMonth"_s, u"RacaNo"_s, u"Gono"_s, u"Name"_s, u"Pay"_s, u"PrePay"_s},
             v.personalLockers * 4, [&](int i) {
                 const int n = 1 + f.pick(v.members);
                 const QDate d = f.day();
                 return QVariantList{u"판매"_s,
                                     dateText(d),
                                     d.toString(u"yyyy-MM"_s),
                                     1 + i % v.personalLockers,
                                     GeneratedNumber(n),
                                     names[size_t(n)],
                                     60000.0,
                                     10000.0};
             });

    // The running balance is captured by reference and carried from row to row, so Janpay can go
    // negative.
    double balance = 0;
    f.insert(u"Account"_s,
             {u"GDate"_s, u"GaejungCode"_s, u"GaejungName"_s, u"InOutText"_s, u"Inpay"_s, u"Outpay"_s,
              u"Janpay"_s},
             v.cashBook, [&](int i) {
                 // Twenty entries a day: i = 45 lands two days after the start.
                 const QDate d = QDate(2019, 1, 1).addDays(i / 20);
                 const bool in = f.pick(3) != 0;
                 const double amount = 10000.0 * (1 + f.pick(30));
                 balance += in ? amount : -amount;
                 return QVariantList{dateText(d),    in ? u"0001"_s : u"0002"_s, in ? u"매출"_s : u"비용"_s,
                                     u"일일 정산"_s, in ? amount : 0.0,          in ? 0.0 : amount,
                                     balance};
             });
    // The derived fields are not computed when any table failed.
    if (f.failed())
        return false;
    // The members' fields derived from their rows, as the registration and the coupon sale leave them: a
    // period member's span of the registrations not ended today, a coupon member's status by uses left.
    try {
        // Statuses depend on the day the data is generated, since they are compared with the
        // current date.
        const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        // The clause is used in all four subqueries through %1, and each copy has its own
        // placeholder. That is why today is bound four times before Gubun. A member with no
        // running registration gets NULL from Min and Max.
        const QString running = u"FROM Registry r WHERE r.Gono = GoMast.Gono AND r.EndDate >= ?"_s;
        db.exec(
            u"UPDATE GoMast SET StartDate = (SELECT Min(StartDate) %1), EndDate = (SELECT Max(EndDate) %1), "
            u"StartTime = (SELECT Min(StartTime) %1), EndTime = (SELECT Max(EndTime) %1) "
            u"WHERE Gubun = ?"_s.arg(running),
            {today, today, today, today, kinds[1]});
        // A NULL span makes the comparison NULL, so it falls to 'False'.
        db.exec(u"UPDATE GoMast SET Status = CASE WHEN StartDate <= ? AND ? <= EndDate THEN 'True' "
                u"ELSE 'False' END WHERE Gubun = ?"_s,
                {today, today, kinds[1]});
        db.exec(u"UPDATE GoMast SET Status = CASE WHEN Jancount > 0 THEN 'True' ELSE 'False' END "
                u"WHERE Gubun = ?"_s,
                {kinds[2]});
        db.exec(u"UPDATE GoMast SET Status = 'Anyall' WHERE Gubun = ?"_s, {kinds[0]});
    } catch (const EngineError& e) {
        std::fprintf(stderr, "derived fields: %s\n", qPrintable(e.message()));
        return false;
    }
    return true;
}

namespace {
double Median(std::vector<double>& times)
{
    // Sorts in place and takes the upper middle: of 4 times it returns the third smallest. The
    // vector must not be empty, so rounds must be at least 1.
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

double MedianMicros(int rounds, const std::function<void(int)>& work)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        work(r);
        // Nanoseconds divided by 1000 give microseconds.
        times.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    return Median(times);
}

PairTimes MedianPair(int rounds, const std::function<void(int)>& ours, const std::function<void(int)>& plain,
                     const std::function<void(int, bool)>& untimed)
{
    std::vector<double> oursTimes;
    std::vector<double> plainTimes;
    // untimed runs before the timer starts and is told whether ours is next. That is found by
    // comparing addresses, since timed receives a reference to either ours or plain.
    const auto timed = [&untimed, &ours](const std::function<void(int)>& work, int round) {
        if (untimed)
            untimed(round, &work == &ours);
        QElapsedTimer t;
        t.start();
        work(round);
        return double(t.nsecsElapsed()) / 1000.0;
    };
    for (int r = 0; r < rounds; ++r) {
        // Which goes first alternates too: the second of a pair finds the pages the first brought in.
        if (r % 2 == 0) {
            oursTimes.push_back(timed(ours, r));
            plainTimes.push_back(timed(plain, r));
        } else {
            plainTimes.push_back(timed(plain, r));
            oursTimes.push_back(timed(ours, r));
        }
    }
    return {Median(oursTimes), Median(plainTimes)};
}

QString BenchFolder(int argc, char* argv[], const char* usage)
{
    // The first argument is the folder; it is made absolute and created if needed.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return {};
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);
    // Data is generated with default volumes and seed only when the database is missing, so later
    // runs reuse it. An empty result means a usage error or failed generation.
    if (!QFile::exists(folder + u"/Data/Drivana.db"_s)) {
        std::printf("generating data...\n");
        if (!GenerateData(folder, Volumes{}))
            return {};
    }
    return folder;
}

PlainDatabase::PlainDatabase(const QString& file)
{
    m_db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
    m_db.setDatabaseName(file);
    m_db.open();
    // WAL journalling with full synchronous writes, set on this connection only.
    QSqlQuery(m_db).exec(u"PRAGMA journal_mode=WAL"_s);
    QSqlQuery(m_db).exec(u"PRAGMA synchronous=FULL"_s);
}

PlainDatabase::PlainDatabase(const QString& host, const QString& database, const QString& user,
                             const QString& password)
{
    m_db = QSqlDatabase::addDatabase(u"QPSQL"_s, m_name);
    m_db.setHostName(host);
    m_db.setDatabaseName(database);
    m_db.setUserName(user);
    m_db.setPassword(password);
    if (!m_db.open())
        std::fprintf(stderr, "the server cannot be reached: %s\n", qPrintable(m_db.lastError().text()));
    // Commits wait for the server to write them durably.
    QSqlQuery(m_db).exec(u"SET synchronous_commit = on"_s);
}

PlainDatabase::~PlainDatabase()
{
    m_db.close();
    // The handle is released before removeDatabase, because Qt warns when a connection is removed
    // while a QSqlDatabase still refers to it.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlQuery PlainDatabase::prepare(const QString& sql) const
{
    QSqlQuery q(m_db);
    // Forward-only queries read in one pass without keeping the rows.
    q.setForwardOnly(true);
    q.prepare(sql);
    return q;
}

// The insert is prepared once; each write rebinds its eight values.
PlainAudit::PlainAudit(const PlainDatabase& p)
    : m_insert(p.prepare(u"INSERT INTO AuditLog (ADate, ATime, Operator, Screen, TableName, RowKey, Action, "
                         u"Changes) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s))
{
}

void PlainAudit::write(const QString& table, const QString& row, const QString& changes)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Date and time are ISO text; operator, screen and action are fixed.
    const QVariantList values{now.date().toString(Qt::ISODate),
                              now.time().toString(Qt::ISODate),
                              u"마스터"_s,
                              u"상품 판매"_s,
                              table,
                              row,
                              u"수정"_s,
                              changes};
    for (int i = 0; i < values.size(); ++i)
        m_insert.bindValue(i, values[i]);
    m_insert.exec();
}

qint64 AuditEntries(const PlainDatabase& p)
{
    QSqlQuery q = p.prepare(u"SELECT count(*) FROM AuditLog"_s);
    q.exec();
    // Gives -1 when the count query returns no row.
    return q.next() ? q.value(0).toLongLong() : -1;
}

std::vector<QSqlQuery> HistoryQueries(const PlainDatabase& p)
{
    std::vector<QSqlQuery> queries;
    // One query per history table, in this order, each filtered by member number.
    for (const QString& t : {u"Visit"_s, u"Registry"_s, u"Inout"_s, u"Inout3"_s, u"RacaUsed"_s})
        queries.push_back(p.prepare(u"SELECT * FROM "_s + t + u" WHERE Gono = ? ORDER BY Gono, No"_s));
    return queries;
}

int FirstScreen(TDataSet& ds)
{
    int cells = 0;
    // Counts the non-empty displayed cells of visible fields in the first Screen rows; with fewer
    // records, all of them.
    const int rows = std::min(Screen, ds.recordCount());
    for (int r = 0; r < rows; ++r) {
        for (int f = 0; f < ds.fieldCount(); ++f) {
            if (!ds.fieldDef(f).hidden)
                cells += int(ds.displayText(r, f).size() > 0);
        }
    }
    return cells;
}

int ReadAll(QSqlQuery& q, int limit)
{
    int n = 0;
    const int columns = q.record().count();
    // A negative limit reads every row. Each column value is fetched so the rows are really read,
    // and finish releases the result.
    while ((limit < 0 || n < limit) && q.next()) {
        for (int i = 0; i < columns; ++i)
            (void)q.value(i);
        ++n;
    }
    q.finish();
    return n;
}

int ExecRead(QSqlQuery& q, const QVariantList& values, int limit)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    q.exec();
    return ReadAll(q, limit);
}

void Report(const char* what, double ours, double plain)
{
    // The ratio is ours / plain, so below 1 means ours was faster. Flushing shows each line at
    // once when the output is piped.
    std::printf("%-52s %11.1f us  plain %11.1f us  ratio %5.2f\n", what, ours, plain, ours / plain);
    std::fflush(stdout);
}

void Report(const char* what, PairTimes times)
{
    Report(what, times.ours, times.plain);
}

void Note(const char* what, double ours)
{
    std::printf("%-52s %11.1f us\n", what, ours);
    std::fflush(stdout);
}

bool StartOnCopy(const QString& source, const QString& work)
{
    // The benchmark works on the copy: the program folder is pointed at the work folder and
    // prepared there.
    if (!CopyGeneratedData(source, work)) {
        std::fprintf(stderr, "cannot copy %s/Data/Drivana.db\n", qPrintable(source));
        return false;
    }
    ProgramFolder::setPath(work);
    return Startup::prepareDataFolder().ok;
}

bool CopyGeneratedData(const QString& from, const QString& to)
{
    QDir().mkpath(to + u"/Data"_s);
    // QFile::copy does not overwrite an existing file, so this fails when the work folder already
    // has a database. The ini file is optional.
    if (!QFile::copy(from + u"/Data/Drivana.db"_s, to + u"/Data/Drivana.db"_s))
        return false;
    if (QFile::exists(from + u"/Drivana.ini"_s))
        QFile::copy(from + u"/Drivana.ini"_s, to + u"/Drivana.ini"_s);
    return true;
}

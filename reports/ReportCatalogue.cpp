/*
 * Builds the fixed list of report definitions once and looks them up by number. member makes the
 * entries for member lists that also carry a direct-mail recipient query. plain makes every other
 * entry, and a few fields are overwritten afterwards where an entry differs. Entries point at
 * caption sets: either the data module's, looked up by name when this file's statics are
 * initialised, or the report-specific ones defined here. The SQL holds named placeholders that
 * ReportQuery binds according to each entry's Params.
 */
#include "ReportCatalogue.h"

using namespace Qt::StringLiterals;

namespace ReportCatalogue {

namespace {

// Resolved once at static initialisation; the reports keep pointers to the sets these refer to.
const CaptionSet& Member = *CaptionSets::byName(u"member"_s);
const CaptionSet& Program = *CaptionSets::byName(u"program"_s);
const CaptionSet& Registration = *CaptionSets::byName(u"registration"_s);
const CaptionSet& CouponSale = *CaptionSets::byName(u"coupon sale"_s);
const CaptionSet& Sale = *CaptionSets::byName(u"sale"_s);
const CaptionSet& Ticket = *CaptionSets::byName(u"ticket"_s);
const CaptionSet& Visit = *CaptionSets::byName(u"visit"_s);
const CaptionSet& Locker = *CaptionSets::byName(u"locker"_s);
const CaptionSet& LockerLog = *CaptionSets::byName(u"locker log"_s);

// These sets cover result columns that the tables' own sets lack, such as aliases like sumpay and
// joined columns. Each pair maps a result column to its caption.
const CaptionSet PerMember{
    {}, {}, {}, {{u"Gono"_s, u"회원번호"_s}, {u"Name"_s, u"성명"_s}, {u"sumpay"_s, u"합계금액"_s}}};
const CaptionSet ProgramMembers{{},
                                {},
                                {},
                                {{u"Gdate"_s, u"등록일"_s},
                                 {u"programcode"_s, u"코드"_s},
                                 {u"programname"_s, u"프로그램명"_s},
                                 {u"Gono"_s, u"회원번호"_s},
                                 {u"Name"_s, u"회원성명"_s},
                                 {u"Tel1"_s, u"자택전화"_s},
                                 {u"Handphone"_s, u"이동전화"_s}}};
const CaptionSet PerDay{{}, {}, {}, {{u"Gdate"_s, u"연월일"_s}, {u"sumpay"_s, u"합계금액"_s}}};
const CaptionSet PerMonth{{}, {}, {}, {{u"Gmonth"_s, u"연월"_s}, {u"sumpay"_s, u"합계금액"_s}}};
const CaptionSet PerProgram{
    {},
    {},
    {},
    {{u"programcode"_s, u"코드"_s}, {u"programname"_s, u"프로그램명"_s}, {u"sumpay"_s, u"합계금액"_s}}};
const CaptionSet Goods{
    {}, {}, {}, {{u"SangCode"_s, u"상품코드"_s}, {u"SangpumName"_s, u"상품명"_s}, {u"Pay"_s, u"판매금액"_s}}};
const CaptionSet VisitCounts{{},
                             {},
                             {},
                             {{u"Gono"_s, u"회원번호"_s},
                              {u"Name"_s, u"성명"_s},
                              {u"Tel1"_s, u"자택전화"_s},
                              {u"Handphone"_s, u"이동전화"_s},
                              {u"Su"_s, u"방문횟수"_s}}};
const CaptionSet Revenue{{},
                         {},
                         {},
                         {{u"Gdate"_s, u"월일"_s},
                          {u"ProPayCash"_s, u"등록(현금)"_s},
                          {u"ProPayCredit"_s, u"등록(카드)"_s},
                          {u"CupPayCash"_s, u"쿠폰(현금)"_s},
                          {u"CupPayCredit"_s, u"쿠폰(카드)"_s},
                          {u"SalePayCash"_s, u"판매(현금)"_s},
                          {u"SalePayCredit"_s, u"판매(카드)"_s},
                          {u"IpjangPay"_s, u"입장권"_s},
                          {u"RacaPay"_s, u"라카금액"_s},
                          {u"TotalCashPay"_s, u"현금합계"_s},
                          {u"TotalCreditPay"_s, u"카드합계"_s},
                          {u"ProMiPay"_s, u"미수금액"_s}}};

// Holds the captions of the AuditLog columns that report 701 shows.
const CaptionSet Audit{{},
                       {},
                       {u"Num"_s},
                       {{u"ADate"_s, u"일자"_s},
                        {u"ATime"_s, u"시간"_s},
                        {u"Operator"_s, u"관리자"_s},
                        {u"Screen"_s, u"화면"_s},
                        {u"TableName"_s, u"테이블"_s},
                        {u"RowKey"_s, u"자료"_s},
                        {u"Action"_s, u"작업"_s},
                        {u"Changes"_s, u"변경 내용"_s}}};
// Lists the recipient query's columns and ends in "Gomast " with a space, so a WHERE clause can be
// appended directly. It includes every column LabelSheet::build reads: Gono, Name, Dmto and both
// address triples.
const QString RecipientColumns = u"Select Gono, Name, Post1, Post2, Juso11, Juso12, Juso21, Juso22, Tel1, "
                                 u"HandPhone, Email, yBirthday, EndDate, "
                                 "Dmto from  Gomast "_s;

// Builds a member list with the member table's captions. Its recipient query reads the same table
// through recipientWhere, is bound with the base query's own parameters and is narrowed by the
// user's conditions. recipientWhere must therefore use the same placeholders as sql.
Report member(int number, const QString& menu, const QString& title, Period period, Kind kind,
              const QString& sql, Params params, const QString& recipientWhere)
{
    Report r{number, menu, title, period, kind, sql, params, &Member, RecipientColumns + recipientWhere,
             params, true};
    return r;
}

// An entry that asks for dates binds sDate and eDate, and one that asks nothing binds none. There
// is no recipient list. Entries 205 and 601 overwrite params afterwards because this rule does not
// fit them.
Report plain(int number, const QString& menu, const QString& title, Period period, Kind kind,
             const QString& sql, const CaptionSet* captions)
{
    return Report{number,
                  menu,
                  title,
                  period,
                  kind,
                  sql,
                  period == Period::None ? Params::None : Params::Period,
                  captions,
                  {},
                  Params::None,
                  false};
}

QList<Report> build()
{
    // P means the entry asks for a period first; N means it asks nothing.
    const Period P = Period::Dates;
    const Period N = Period::None;
    QList<Report> r;
    // Every member recipient clause adds dmyn = "발송함" to the base query's own tests, so the labels
    // can cover fewer members than the list shows.
    r << member(101, u"회원등록 현황"_s, u"회원 등록 현황"_s, N, Kind::L1, u"SELECT * FROM  Gomast"_s,
                Params::None, u"WHERE dmyn = \"발송함\" "_s);
    r << member(102, u"미수회원 현황"_s, u"미수 회원 현황"_s, N, Kind::L2,
                u"SELECT * FROM  Gomast WHERE Mipay > 0"_s, Params::None,
                u"WHERE dmyn = \"발송함\"  AND mipay > 0"_s);
    // The lowercase sdate and edate match the names Params::LastVisit binds. Both are today, and
    // LastVisit is three days earlier. The list therefore holds members whose period covers today
    // and whose LastDate is before that day.
    r << member(
        103, u"3일이상 미방문 고객"_s, u"3일 이상 미방문 고객"_s, N, Kind::L2,
        u"SELECT * FROM  Gomast WHERE ( StartDate <= :sdate) AND (EndDate >= :edate) AND ( LastDate < "
        ":LastVisit)"_s,
        Params::LastVisit,
        u"WHERE ( StartDate <=:sdate) AND (EndDate >= :edate) AND ( LastDate < :LastVisit) AND dmyn = "
        "\"발송함\""_s);
    r << member(104, u"기간 생일 회원 검색"_s, u"기간 생일 회원 현황"_s, P, Kind::L2,
                u"SELECT * FROM Gomast WHERE (yBirthday >= :sDate) AND (yBirthDay <= :eDate)"_s,
                Params::Period,
                u"WHERE  (yBirthday >= :sDate) AND (yBirthDay <= :eDate) AND dmyn = \"발송함\""_s);
    r << member(105, u"기간 만료 회원 검색"_s, u"기간 만료 회원 현황"_s, P, Kind::L2,
                u"SELECT * FROM Gomast WHERE (EndDate >= :sDate) AND ( EndDate <= :eDate)"_s, Params::Period,
                u"WHERE  (EndDate >= :sDate) AND ( EndDate <= :eDate) AND dmyn = \"발송함\""_s);
    // The entry asks nothing but binds today to both placeholders, so it lists members starting on
    // or before today and ending on or after it.
    r << member(108, u"현재 유효 회원 검색"_s, u"현재 유효 회원 현황"_s, N, Kind::L2,
                u"SELECT * FROM Gomast WHERE (StartDate <= :sDate) AND ( EndDate >= :eDate)"_s, Params::Today,
                u"WHERE  (StartDate <= :sDate) AND ( EndDate >= :eDate) AND dmyn = \"발송함\""_s);
    // F entries take no conditions or ordering, so this ORDER BY is final and rows run from the
    // smallest total up.
    r << plain(106, u"회원별 기간 판매 합계"_s, u"회원별 기간 판매 합계"_s, P, Kind::F,
               u"SELECT Gono, Name, SUM(outpay) as Sumpay FROM inout  WHERE (gDate >= :sDate) AND ( gDate <= "
               ":eDate) AND (Gjong = \"매출\") GROUP BY Gono, Name ORDER BY sumpay"_s,
               &PerMember);
    r << plain(
        107, u"회원별 기간 등록 합계"_s, u"회원별 기간 등록 합계"_s, P, Kind::F,
        u"SELECT Gono, Name, SUM(outpay) as Sumpay FROM Registry  WHERE (gDate >= :sDate) AND ( gDate <= "
        ":eDate) GROUP BY Gono, Name ORDER BY sumpay"_s,
        &PerMember);
    r << plain(201, u"프로그램 현황"_s, u"프로그램 현황"_s, N, Kind::L1, u"SELECT * FROM  Program"_s,
               &Program);
    r << plain(202, u"기간 프로그램 등록 현황"_s, u"기간 프로그램 등록 현황"_s, P, Kind::L2,
               u"SELECT * FROM Registry WHERE (gDate >= :sDate) AND ( gDate <= :eDate)"_s, &Registration);
    // As with every L2 entry, the user's conditions join after the date test with AND.
    r << plain(204, u"기간 쿠폰  등록 현황"_s, u"기간 쿠폰 등록 현황"_s, P, Kind::L2,
               u"SELECT * FROM Inout3 WHERE (gDate >= :sDate) AND ( gDate <= :eDate)"_s, &CouponSale);
    {
        // The title is left empty because the viewer's caption comes from programTitle and the
        // chosen program.
        Report p =
            plain(205, u"프로그램별  등록회원 현황"_s, QString(), Period::DatesProgram, Kind::F,
                  u"SELECT R.Gdate, R.programcode, R.programname, R.Gono, R.Name, G.Tel1, G.Handphone FROM "
                  "Registry R, Gomast G WHERE (gDate >= :sDate) AND ( gDate <= :eDate) AND (programcode = "
                  ":programcode) AND (R.gono = G.gono) ORDER BY R.gono"_s,
                  &ProgramMembers);
        // plain chose Period because the entry asks for dates, but the programcode placeholder
        // needs PeriodProgram.
        p.params = Params::PeriodProgram;
        // EndDate is a column of both tables: the member's own validity is the one the lists carry.
        p.recipientSql =
            u"SELECT R.Gdate, R.programcode, R.programname, R.Gono, R.Name, G.Tel1, G.Handphone, "
            "G.yBirthday, G.EndDate FROM Registry R, Gomast G WHERE (gDate >= :sDate) AND ( gDate <= "
            ":eDate) AND (programcode = :programcode) AND (R.gono = G.gono) ORDER BY R.gono"_s;
        // recipientConditions stays false from plain, so the user's conditions never narrow this
        // list and no ORDER BY Post1 is added.
        p.recipientParams = Params::PeriodProgram;
        r << p;
    }
    r << plain(
        206, u"일별 프로그램 등록 합계"_s, u"일별 프로그램 등록 합계"_s, P, Kind::F,
        u"SELECT Gdate, SUM(outpay) as sumpay FROM Registry WHERE (gDate >= :sDate) AND ( gDate <= :eDate) "
        "GROUP BY gDate"_s,
        &PerDay);
    r << plain(
        207, u"월별 프로그램 등록 합계"_s, u"월별 프로그램 등록 합계"_s, P, Kind::F,
        u"SELECT Gmonth, SUM(outpay) as sumpay FROM Registry WHERE (gDate >= :sDate) AND ( gDate <= :eDate) "
        "GROUP BY gmonth"_s,
        &PerMonth);
    r << plain(
        208, u"프로그램별 등록 합계"_s, u"프로그램별 등록 합계"_s, P, Kind::F,
        u"SELECT programcode, programname, SUM(outpay) as sumpay FROM Registry WHERE (gDate >= :sDate) AND "
        "( gDate <= :eDate) GROUP BY programcode, programname"_s,
        &PerProgram);
    // This query selects only three columns, so Goods captions them instead of a table's set.
    r << plain(301, u"상품 등록 현황"_s, u"상품 등록 현황"_s, N, Kind::L1,
               u"SELECT SangCode, SangpumName, Pay FROM  Sangmast"_s, &Goods);
    r << plain(302, u"기간 판매 현황"_s, u"기간 상품 판매 현황"_s, P, Kind::L2,
               u"SELECT * FROM inout WHERE (gDate >= :sDate) AND ( gDate <= :eDate)"_s, &Sale);
    r << plain(303, u"입장권 판매 현황"_s, u"기간 입장권 판매 현황"_s, P, Kind::L2,
               u"SELECT * FROM Inout2 WHERE (gDate >= :sDate) AND ( gDate <= :eDate)"_s, &Ticket);
    r << plain(
        304, u"일별 판매 합계"_s, u"일별 상품 판매 합계"_s, P, Kind::F,
        u"SELECT Gdate, SUM(outpay) as sumpay FROM inout WHERE (gDate >= :sDate) AND ( gDate <= :eDate) AND "
        "(Gjong = \"매출\") GROUP BY gDate"_s,
        &PerDay);
    r << plain(
        305, u"월별 판매 합계"_s, u"월별 상품 판매 합계"_s, P, Kind::F,
        u"SELECT Gmonth, SUM(outpay) as sumpay FROM inout WHERE (gDate >= :sDate) AND ( gDate <= :eDate) AND "
        "(Gjong = \"매출\") GROUP BY gmonth"_s,
        &PerMonth);
    r << plain(401, u"기간 방문 내역"_s, u"기간 방문 현황"_s, P, Kind::L2,
               u"SELECT * FROM Visit WHERE (inDate >= :sDate) AND ( inDate <= :eDate)"_s, &Visit);
    // Incount is also the member's counter: the visits counted are the Visit rows' own.
    r << plain(402, u"고객별  방문횟수"_s, u"기간 회원 방문 횟수"_s, P, Kind::F,
               u"SELECT V.gono, G.Name,G.Tel1, G.HandPhone, Sum(V.InCount) as Su FROM Visit V, gomast G "
               u"WHERE (InDate "
               ">= :sDate) AND ( InDate <= :eDate) AND (V.gono = G.gono) GROUP BY V.gono, G.Name, G.Tel1, "
               "G.HandPhone"_s,
               &VisitCounts);
    // Both locker tables share one caption set.
    r << plain(501, u"개인 라카 사용 현황"_s, u"개인 라카 사용 현황"_s, N, Kind::L1,
               u"SELECT * FROM  Raca1"_s, &Locker);
    r << plain(502, u"클럽 라카 사용 현황"_s, u"클럽 라카 사용 현황"_s, N, Kind::L1,
               u"SELECT * FROM  Raca2"_s, &Locker);
    r << plain(503, u"락카 판매 현황"_s, u"기간 라카 판매 현황"_s, P, Kind::L2,
               u"SELECT * FROM RacaUsed WHERE (gDate >= :sDate) AND ( gDate <= :eDate)"_s, &LockerLog);
    {
        // Kind S reads the Temp table as it stands. plain set Params::Period for the asked dates,
        // but the statement has no placeholders, so params is reset to None.
        Report s = plain(601, u"일별 매출 합계"_s, u"일별 매출 합계"_s, P, Kind::S, u"Select * from Temp"_s,
                         &Revenue);
        s.params = Params::None;
        r << s;
    }
    // The audit trail, for the master: the viewer's conditions, ordering and exports serve it as any list.
    r << plain(701, u"감사 기록"_s, u"감사 기록"_s, P, Kind::L2,
               u"SELECT * FROM AuditLog WHERE (ADate >= :sDate) AND (ADate <= :eDate)"_s, &Audit);
    // The list has 27 entries with distinct numbers, so find's first match is the only one.
    return r;
}

} // namespace

const QList<Report>& reports()
{
    // Built on the first call and kept for the program's life; find hands out pointers into this
    // list, and they stay valid.
    static const QList<Report> all = build();
    return all;
}

const Report* find(int number)
{
    for (const Report& r : reports()) {
        if (r.number == number)
            return &r;
    }
    // A number not built above, such as 203, gives nullptr.
    return nullptr;
}

QString programTitle(const QString& programName)
{
    // For example, program name "A" gives "A 등록 회원 현황".
    return programName + u" 등록 회원 현황"_s;
}

} // namespace ReportCatalogue

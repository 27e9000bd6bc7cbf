/*
 * Builds the table definitions that Schema::tables() hands out, once: each table's fields in
 * order, its indexes and the file it is stored in. Small factory functions create a Field for each
 * column type. The Field's rvalue-only modifiers then set the hidden, masked, display format and
 * display words marks in a chain, before the Field converts to a FieldDef inside a table's field
 * list. build() appends the tables one after another in a fixed order. tables() keeps the result
 * in a function-local static, so every caller shares one list.
 */
#include "Schema.h"

#include <utility>

// The field lists of every table, one field a line. Captions, hidden marks and display formats live here
// with the columns so that grids and the table engine read one source.

using namespace Qt::StringLiterals;

namespace {

// Whole numbers with thousands separators and a leading minus; the grids use four spellings of it.
constexpr QStringView kMoney = u",0.;-,0.";
// Used in this file by Account, Inout2, Inout3 and Program2, while most other money columns take
// kMoney.
constexpr QStringView kWhole = u",0;-,0";
// Shared by the Pay and prePay columns of both locker tables through the locker lambda below.
constexpr QStringView kLocker = u"##,###,##0;-##,###,##0";
// Used only by RacaUsed's Pay and PrePay columns.
constexpr QStringView kLockerSale = u"###,##0";

// Wraps one FieldDef while its marks are set. Each modifier is &&-qualified, so it can only be
// called on a temporary, such as the result of str() or of another modifier. A chain like
// flt(...).hidden().format(kMoney) moves the same definition along until it is converted.
struct Field
{
    FieldDef def;

    // Sets only the hidden mark and leaves size, caption and format untouched, so it may come
    // before or after format().
    Field hidden() &&
    {
        def.hidden = true;
        return std::move(*this);
    }
    // Copies the text out of the view with toString(); a second call replaces the first format.
    Field format(QStringView displayFormat) &&
    {
        def.displayFormat = displayFormat.toString();
        return std::move(*this);
    }
    // In this file it is applied only to the Juno columns of Damdang and GoMast.
    Field masked() &&
    {
        def.masked = true;
        return std::move(*this);
    }

    // Each pair maps a stored value to the word shown for it. GoMast's Status stores "True" and
    // shows the second string of that pair. A later call replaces the whole list rather than
    // adding to it.
    Field words(QList<std::pair<QString, QString>> words) &&
    {
        def.displayWords = std::move(words);
        return std::move(*this);
    }
    // This implicit conversion lets a brace list of Field values initialise the QList<FieldDef>
    // parameter of table(); each element receives a copy of def.
    operator FieldDef() const { return def; }
};

// The one place a FieldDef is filled; every typed helper below calls it, so new columns should go
// through a helper rather than set FieldDef members directly.
Field make(QStringView name, FieldType type, int size, QStringView caption)
{
    FieldDef f;
    f.name = name.toString();
    f.type = type;
    // Only str() and memo() pass a real size; float, integer, boolean and auto-increment columns
    // always get 0.
    f.size = size;
    f.caption = caption.toString();
    // Aggregate-initialises the Field with f as its def member.
    return {f};
}

// The caption defaults to empty, which is how columns such as Inout's Gono and Name get no
// caption.
Field str(QStringView name, int size, QStringView caption = {})
{
    return make(name, FieldType::String, size, caption);
}
Field flt(QStringView name, QStringView caption = {})
{
    return make(name, FieldType::Float, 0, caption);
}
Field integer(QStringView name, QStringView caption = {})
{
    return make(name, FieldType::Integer, 0, caption);
}
Field boolean(QStringView name, QStringView caption = {})
{
    return make(name, FieldType::Boolean, 0, caption);
}
// Every memo column in this file, GoMast's Memo and AuditLog's Changes, is given size 10.
Field memo(QStringView name, int size, QStringView caption = {})
{
    return make(name, FieldType::Memo, size, caption);
}
// The row number; grids hide it except in the few tables whose order the operator reads by it.
Field autoInc(QStringView name)
{
    // Leaves the column visible; Account's Num and the lockers' No use it directly for that
    // reason.
    return make(name, FieldType::AutoInc, 0, {});
}
// Emoticon, UserList, Zipcode and AuditLog pass "Num" instead of the default; their primary() call
// must name the same column.
Field rowNo(QStringView name = u"No")
{
    return autoInc(name).hidden();
}

// Builds a one-field index whose two trailing flags are both true, which is what separates it from
// secondary(). primary() gives an unnamed index on "No". Temp's primary(u"Gdate", u"IGdate") gives
// the index IGdate on Gdate.
IndexDef primary(QStringView field = u"No", QStringView name = {})
{
    return {name.toString(), {field.toString()}, true, true};
}
// Takes one field, or two when second is given, always with both flags false.
IndexDef secondary(QStringView name, QStringView field, QStringView second = {})
{
    QStringList fields{field.toString()};
    // An empty second means a one-field index. secondary(u"IGono_InDate", u"Gono", u"InDate")
    // yields the fields {Gono, InDate} in that order.
    if (!second.isEmpty())
        fields << second.toString();
    return {name.toString(), fields, false, false};
}

// Bundles the table's name, its file name, the ordered fields and the indexes; both lists are
// moved into the TableDef.
TableDef table(QStringView name, QStringView fileName, QList<FieldDef> fields, QList<IndexDef> indexes)
{
    return {name.toString(), fileName.toString(), std::move(fields), std::move(indexes)};
}

// Appends the tables in a fixed order, which becomes the order in which callers of
// Schema::tables() walk them.
QList<TableDef> build()
{
    QList<TableDef> t;

    // No column here has a caption. The visible Num is the key, and iGDate orders by GDate and
    // then by Num, so rows of the same day keep their insertion order.
    t << table(u"Account", u"Account.DB",
               {
                   autoInc(u"Num"),
                   str(u"GDate", 10),
                   str(u"GaejungCode", 4),
                   str(u"GaejungName", 30),
                   str(u"InOutText", 30),
                   flt(u"Inpay").format(kWhole),
                   flt(u"Outpay").format(kWhole),
                   flt(u"Janpay").format(kWhole),
               },
               {primary(u"Num"), secondary(u"iGDate", u"GDate", u"Num")});

    t << table(u"GAEJUNG", u"GAEJUNG.DB",
               {
                   rowNo(),
                   str(u"GaejungCode", 4, u"계정코드"),
                   str(u"GaejungName", 30, u"계정명"),
                   str(u"InorOut", 10, u"구분"),
               },
               {primary(), secondary(u"iGaejungCode", u"GaejungCode")});

    t << table(u"Daesang", u"Daesang.DB",
               {
                   rowNo(),
                   str(u"DaesangCode", 4, u"코드"),
                   str(u"Daesang", 20, u"대  상"),
               },
               {primary(), secondary(u"IDaesangCode", u"DaesangCode")});

    // The resident number is masked on screen. Its sealed form, JunoSeal, stays hidden and sits at
    // the end of the field list.
    t << table(
        u"Damdang", u"DamDang.DB",
        {
            rowNo(),
            str(u"DamdangNo", 4, u"코드"),
            str(u"DamdangName", 20, u"성명"),
            str(u"Tel1", 15, u"전화"),
            str(u"Tel2", 15, u"전화"),
            str(u"Tel3", 15, u"전화"),
            str(u"Juno", 14, u"주민등록번호").masked(),
            str(u"BirthDay", 10, u"생 일"),
            str(u"Em", 2, u"양음"),
            str(u"yBirthDay", 10, u"올해생일"),
            str(u"Post1", 7, u"우편번호"),
            str(u"Juso1", 40, u"주소1"),
            str(u"Juso2", 40, u"주소2"),
            flt(u"Pay", u"급여").format(kMoney),
            // The whole number sealed (ResidentSeal); added by the resident number step, hence last.
            str(u"JunoSeal", 120).hidden(),
        },
        {primary(), secondary(u"IDamdangNo", u"DamdangNo"), secondary(u"IDamdangName", u"DamdangName")});

    t << table(u"Email", u"Email.DB",
               {
                   rowNo(),
                   str(u"Name", 20),
                   str(u"Email", 40),
               },
               {primary()});

    // TotalPay and BonusJanPay are both hidden and formatted; since each modifier sets its own
    // member, their order in the chain does not matter.
    t << table(u"GoMast", u"Gomast.DB",
               {
                   rowNo(),
                   str(u"Gono", 20, u"고객번호"),
                   str(u"DamdangNo", 4).hidden(),
                   str(u"DamdangName", 20, u"담당자"),
                   str(u"Name", 20, u"성명"),
                   str(u"NameEng", 20, u"영문"),
                   str(u"Gubun", 8, u"회원구분"),
                   str(u"Juno", 14, u"주민등록번호").masked(),
                   str(u"BirthDay", 10, u"생일"),
                   str(u"bEm", 2, u"양음(생)"),
                   str(u"yBirthDay", 10, u"올해생일"),
                   str(u"Sex", 2, u"성별"),
                   flt(u"Nai", u"나이"),
                   str(u"Post1", 7, u"우편번호(자)"),
                   str(u"Juso11", 40, u"자택주소1"),
                   str(u"Juso12", 40, u"자택주소2"),
                   str(u"Tel1", 15, u"자택전화"),
                   str(u"HandPhone", 14, u"휴대폰"),
                   str(u"Post2", 7, u"우편번호(사)"),
                   str(u"Juso21", 40, u"직장주소1"),
                   str(u"Juso22", 40, u"직장주소2"),
                   str(u"Jikup", 20, u"직업"),
                   str(u"Company", 30, u"회사명"),
                   str(u"Jikwi", 10, u"직위"),
                   str(u"Buseo", 20, u"부서"),
                   str(u"Tel2", 14, u"직장전화"),
                   str(u"Fax", 14, u"직장팩스"),
                   str(u"Chuimi", 40, u"취미"),
                   str(u"Email", 40, u"이메일"),
                   flt(u"Incount", u"방문수").format(kMoney),
                   flt(u"Outcount").hidden(),
                   flt(u"Jancount", u"잔여횟수"),
                   flt(u"OutPay", u"매출금액").format(kMoney),
                   flt(u"MiPay", u"미수금액").format(kMoney),
                   flt(u"TotalPay", u"매출합계").hidden().format(kMoney),
                   flt(u"BonusJanPay", u"포인트").hidden().format(kMoney),
                   str(u"FirstDate", 10, u"등록일"),
                   str(u"LastDate", 10, u"방문일"),
                   str(u"StartDate", 10, u"시작일"),
                   str(u"EndDate", 10, u"만료일"),
                   str(u"StartTime", 10).hidden(),
                   str(u"EndTime", 10).hidden(),
                   str(u"Dmyn", 8, u"발송구분"),
                   str(u"Dmto", 4, u"발송처"),
                   integer(u"RacaNo1").hidden(),
                   str(u"Raca1Start", 10).hidden(),
                   str(u"Raca1End", 10).hidden(),
                   integer(u"RacaNo2").hidden(),
                   str(u"Raca2Start", 10).hidden(),
                   str(u"Raca2End", 10).hidden(),
                   str(u"Cloth", 8, u"대여"),
                   // The member's status as the registration rules store it, in words on screen.
                   str(u"Status", 10, u"상태")
                       .words({{u"Anyall"_s, u"일반"_s}, {u"True"_s, u"유효"_s}, {u"False"_s, u"만료"_s}}),
                   str(u"imgpath", 255).hidden(),
                   memo(u"Memo", 10, u"메모").hidden(),
                   // The whole number sealed (ResidentSeal); added by the resident number step, hence last.
                   str(u"JunoSeal", 120).hidden(),
               },
               {primary(), secondary(u"IName", u"Name"), secondary(u"IGono", u"Gono")});

    // Same shape as Daesang and Week: a hidden row number, a four-character code with its own
    // index, and a name.
    t << table(u"Gubun", u"Gubun.DB",
               {
                   rowNo(),
                   str(u"GubunCode", 4, u"코드"),
                   str(u"Gubun", 20, u"구 분"),
               },
               {primary(), secondary(u"IGubunCode", u"GubunCode")});

    // Indexed by member number and by date, so a member's history and a day's sales can each be
    // found without a full scan.
    t << table(u"Inout", u"Inout.DB",
               {
                   rowNo(),
                   str(u"Gjong", 20, u"구분"),
                   str(u"GDate", 10, u"월일"),
                   str(u"GMonth", 10),
                   str(u"GWeek", 2, u"요일"),
                   str(u"GTime", 10, u"시간"),
                   str(u"Gono", 20),
                   str(u"Name", 20),
                   str(u"SangCode", 20, u"상품코드"),
                   str(u"SangPumName", 20, u"상품명"),
                   flt(u"Danga", u"단가").format(kMoney),
                   flt(u"su", u"수량").format(kMoney),
                   flt(u"OutPay", u"금액").format(kMoney),
                   flt(u"InPay", u"입금액").format(kMoney),
                   flt(u"MiPay", u"미수금액").format(kMoney),
                   flt(u"Point").hidden().format(kMoney),
                   str(u"PayGubun", 10, u"입금구분"),
               },
               {primary(), secondary(u"IGono", u"Gono"), secondary(u"IGdate", u"GDate")});

    // Carries no member columns, unlike Inout and Inout3; its only index besides the key is on
    // GDate.
    t << table(u"Inout2", u"Inout2.DB",
               {
                   rowNo(),
                   str(u"GDate", 10, u"입장일"),
                   str(u"GMonth", 10),
                   str(u"GWeek", 2, u"요일"),
                   str(u"GTime", 10, u"시간"),
                   str(u"SangCode", 20),
                   str(u"SangPumName", 20, u"프로그램명"),
                   flt(u"Danga", u"금액").format(kWhole),
                   flt(u"su", u"인원").format(kWhole),
                   flt(u"OutPay", u"합계금액").format(kWhole),
               },
               {primary(), secondary(u"IGdate", u"GDate")});

    // Cnt is an integer column with a display format, the only integer column here that has one.
    t << table(u"Inout3", u"Inout3.DB",
               {
                   rowNo(),
                   str(u"GDate", 10, u"판매일"),
                   str(u"GMonth", 10),
                   str(u"GWeek", 2, u"요일"),
                   str(u"GTime", 10, u"시간"),
                   str(u"Gono", 20),
                   str(u"Name", 20),
                   str(u"SangPumName", 20, u"상품명"),
                   flt(u"OutPay", u"금액").format(kWhole),
                   flt(u"Point").hidden().format(kWhole),
                   integer(u"Cnt", u"이용횟수").format(kWhole),
                   str(u"PayGubun", 10, u"입금구분"),
               },
               {primary(), secondary(u"IGono", u"Gono"), secondary(u"IGdate", u"GDate")});

    // Stores both the code and the name for its group, weekday and target, next to the codes that
    // Gubun, Week and Daesang define.
    t << table(
        u"Program", u"Program.DB",
        {
            rowNo(),
            str(u"ProgramCode", 4, u"코  드"),
            str(u"ProgramName", 20, u"프로그램명"),
            str(u"GubunCode", 4, u"구분코드"),
            str(u"Gubun", 20, u"구분명"),
            str(u"WeekCode", 4, u"요일코드"),
            str(u"Week", 20, u"요일"),
            str(u"TimeCode", 4, u"시간코드"),
            integer(u"ProgramTime", u"기간"),
            str(u"DaesangCode", 4, u"대상코드"),
            str(u"Daesang", 20, u"대상"),
            flt(u"Pay", u"금 액").format(kMoney),
        },
        {primary(), secondary(u"IProgramName", u"ProgramName"), secondary(u"IProgramCode", u"ProgramCode")});

    // A smaller program list: code, name and price only, indexed by both name and code.
    t << table(
        u"Program2", u"Program2.DB",
        {
            rowNo(),
            str(u"ProgramCode", 4, u"코드"),
            str(u"ProgramName", 20, u"프로그램명"),
            flt(u"Pay", u"금액").format(kWhole),
        },
        {primary(), secondary(u"IProgramName", u"ProgramName"), secondary(u"IProgramCode", u"ProgramCode")});

    // The table name is used as it stands; Program and Registry both hold a TimeCode column that
    // holds its TimeCode values.
    t << table(u"ProramTime", u"ProramTime.DB",
               {
                   rowNo(),
                   str(u"TimeCode", 4, u"코드"),
                   integer(u"ProgramTime", u"기간"),
               },
               {primary(), secondary(u"ITimeCode", u"TimeCode")});

    // Both locker tables share one layout; their row number stays visible in the grids.
    const auto locker = [](QStringView name, QStringView fileName) {
        // Each call builds a fresh TableDef, so the two locker tables share no list. The default
        // primary() refers to "No", which matches the autoInc(u"No") column below.
        return table(name, fileName,
                     {
                         autoInc(u"No"),
                         integer(u"RacaNo"),
                         str(u"Gono", 20),
                         str(u"Name", 20),
                         str(u"sDate", 10),
                         str(u"eDate", 10),
                         flt(u"Pay").format(kLocker),
                         flt(u"prePay").format(kLocker),
                         boolean(u"Status"),
                     },
                     {primary(), secondary(u"IGono", u"Gono"), secondary(u"IRacaNo", u"RacaNo")});
    };
    // The two locker tables are appended side by side and differ only in table name and file name.
    t << locker(u"Raca1", u"Raca1.DB");
    // The second locker table, built from the same layout as Raca1.
    t << locker(u"Raca2", u"Raca2.DB");

    // IGono_GDate indexes a member's locker sales by date, with Gono first and GDate second.
    t << table(u"RacaUsed", u"RacaUsed.DB",
               {
                   rowNo(),
                   str(u"Gubun", 10, u"구분"),
                   str(u"GDate", 10, u"판매일"),
                   str(u"GMonth", 10),
                   str(u"Gtime", 10),
                   integer(u"RacaNo", u"라카번호"),
                   str(u"Gono", 20),
                   str(u"Name", 20),
                   str(u"sDate", 10, u"시작일"),
                   str(u"eDate", 10, u"만료일"),
                   flt(u"Pay", u"판매금액").format(kLockerSale),
                   flt(u"PrePay", u"보증금").format(kLockerSale),
               },
               {primary(), secondary(u"IGono_GDate", u"Gono", u"GDate")});

    // Copies the program's code, group, weekday, time and target into each registration row.
    t << table(u"Registry", u"Registry.db",
               {
                   rowNo(),
                   str(u"ProgramCode", 10),
                   str(u"ProgramName", 30, u"프로그램명"),
                   str(u"GDate", 10, u"등록일"),
                   str(u"GMonth", 10),
                   str(u"Gono", 20),
                   str(u"Name", 20),
                   str(u"DamdangNo", 20),
                   str(u"DamdangName", 20, u"담당명"),
                   str(u"StartDate", 10, u"시작일"),
                   str(u"EndDate", 10, u"종료일"),
                   str(u"StartTime", 10, u"시작"),
                   str(u"EndTime", 10, u"종료"),
                   flt(u"Outpay", u"등록금액").format(kMoney),
                   flt(u"InPay", u"입금액").format(kMoney),
                   flt(u"MiPay", u"미수금액").format(kMoney),
                   flt(u"Point").hidden().format(kMoney),
                   str(u"GubunCode", 4),
                   str(u"Gubun", 20),
                   str(u"WeekCode", 4),
                   str(u"Week", 20, u"요일"),
                   str(u"TimeCode", 4),
                   integer(u"ProgramTime", u"기간"),
                   str(u"DaesangCode", 4),
                   str(u"Daesang", 20),
                   flt(u"Incentive").hidden(),
                   str(u"PayGubun", 10, u"입금구분"),
               },
               {primary(), secondary(u"IGono", u"Gono")});

    // Indexed by product name and by product code, like Program.
    t << table(u"Sangmast", u"SangMast.DB",
               {
                   rowNo(),
                   str(u"SangCode", 20, u"상품코드"),
                   str(u"SangPumName", 20, u"상품명"),
                   flt(u"Pay", u"금액").format(kMoney),
               },
               {primary(), secondary(u"ISangPumName", u"SangPumName"), secondary(u"ISangCode", u"SangCode")});

    // The empty index list gives this table no index at all, not even a primary key.
    t << table(u"Setup", u"Setup.DB",
               {
                   rowNo(),
                   str(u"Reader", 10),
                   str(u"Port", 4),
                   flt(u"ReadStart"),
                   flt(u"ReadEnd"),
                   flt(u"CashRate"),
                   flt(u"CreditRate"),
                   flt(u"IncentRate"),
                   flt(u"BirthChk"),
                   flt(u"MarryChk"),
                   str(u"BackupDate", 10),
                   flt(u"BackupChk"),
                   str(u"Printer", 20),
                   str(u"Port2", 4),
                   boolean(u"PrinterUse"),
                   str(u"TitleStr", 40),
                   str(u"EndStr", 40),
                   str(u"BackupPath", 255),
               },
               {});

    // The revenue summary keeps one row per day, so the day itself is the key.
    t << table(u"Temp", u"Temp.DB",
               {
                   str(u"Gdate", 10),
                   flt(u"ProPayCash"),
                   flt(u"ProPayCredit"),
                   flt(u"CupPayCash"),
                   flt(u"CupPayCredit"),
                   flt(u"SalePayCash"),
                   flt(u"SalePayCredit"),
                   flt(u"IpjangPay"),
                   flt(u"RacaPay"),
                   flt(u"TotalCashPay"),
                   flt(u"TotalCreditPay"),
                   flt(u"ProMiPay"),
               },
               {primary(u"Gdate", u"IGdate")});

    // Like Setup, this table has no indexes, and none of its columns has a caption.
    t << table(u"User", u"User.DB",
               {
                   rowNo(),
                   str(u"Sangho", 40),
                   str(u"SaNo", 12),
                   str(u"Uptae", 30),
                   str(u"Jongmok", 30),
                   str(u"Name", 10),
                   str(u"Post", 7),
                   str(u"Juso1", 40),
                   str(u"Juso2", 40),
                   str(u"Juso", 26),
                   str(u"Tel", 14),
                   str(u"Fax", 14),
               },
               {});

    // The row number is named Num, so primary(u"Num") must name it too; the default "No" would
    // point at a column this table lacks.
    t << table(u"Emoticon", u"Emoticon.DB",
               {
                   rowNo(u"Num"),
                   integer(u"Gubun"),
                   str(u"aText", 80),
               },
               {primary(u"Num")});

    // Every column except the row number is visible; only Incount, InDate, InTime and InWeek carry
    // captions.
    t << table(u"Visit", u"Visit.DB",
               {
                   rowNo(),
                   str(u"Gono", 20),
                   str(u"Name", 20),
                   flt(u"Incount", u"방문수"),
                   str(u"InDate", 10, u"방문일"),
                   str(u"InMonth", 10),
                   str(u"InTime", 10, u"방문시간"),
                   str(u"InWeek", 10, u"요일"),
               },
               // IGono_InDate answers "has the member visited today" without reading the member's history.
               {primary(), secondary(u"IGono", u"Gono"), secondary(u"IInDate", u"InDate"),
                secondary(u"IGono_InDate", u"Gono", u"InDate")});

    // Weekday codes with their names, looked up by WeekCode.
    t << table(u"Week", u"Week.DB",
               {
                   rowNo(),
                   str(u"WeekCode", 4, u"코드"),
                   str(u"Week", 20, u"요 일"),
               },
               {primary(), secondary(u"IWeekCode", u"WeekCode")});

    // Passwd holds an Argon2id hash string, which needs the full crypto_pwhash_STRBYTES; no grid shows it.
    t << table(u"UserList", u"UserList.DB",
               {
                   rowNo(u"Num"),
                   str(u"dName", 20, u"성명"),
                   str(u"Passwd", 128).hidden(),
                   str(u"Level", 10, u"권한"),
               },
               {primary(u"Num")});

    // Zip codes are stored with their hyphen, as the members' postal code fields are.
    t << table(u"Zipcode", u"Zipcode.db",
               {
                   rowNo(u"Num"),
                   str(u"Zipcode", 7, u"우편번호"),
                   str(u"Sido", 4, u"시도"),
                   str(u"Gugun", 15, u"시군구"),
                   str(u"Dong", 25, u"읍면동"),
                   str(u"Ri", 30, u"리"),
                   str(u"Bunji", 20, u"번지"),
                   str(u"iland", 30, u"도서"),
                   str(u"abulk", 30, u"대량"),
               },
               {primary(u"Num"), secondary(u"Idong", u"Dong")});

    // The audit trail (AuditTrail): appended to only, never changed.
    t << table(u"AuditLog", u"AuditLog.DB",
               {
                   rowNo(u"Num"),
                   str(u"ADate", 10, u"일자"),
                   str(u"ATime", 8, u"시간"),
                   str(u"Operator", 20, u"관리자"),
                   str(u"Screen", 40, u"화면"),
                   str(u"TableName", 20, u"테이블"),
                   str(u"RowKey", 40, u"자료"),
                   str(u"Action", 14, u"작업"),
                   memo(u"Changes", 10, u"변경 내용"),
               },
               {primary(u"Num"), secondary(u"iADate", u"ADate", u"Num")});

    // Returned by value; tables() below is the only caller and keeps the single copy.
    return t;
}

} // namespace

// The list is built only on the first call. Every later call returns a reference to the same list,
// which stays valid until the program exits.
const QList<TableDef>& Schema::tables()
{
    // C++ initialises a function-local static once, even when threads race on the first call, so
    // build() runs exactly once.
    static const QList<TableDef> all = build();
    return all;
}

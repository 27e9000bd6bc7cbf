/*
 * Holds the fixed caption sets of the report tables and applies them to data sets. build() runs
 * once, on the first call to all(), into a function-local static, so the pointers that byName()
 * and forTable() return stay valid for the program's life. Each set pairs its table names with
 * fields to hide and with field-caption pairs; apply() captions only fields the data set has, and
 * in FillMissing only where the caption is still empty.
 */
#include "CaptionSets.h"

#include "DataSet.h"

using namespace Qt::StringLiterals;

namespace {

// The list order decides which set forTable() returns first. Each table name now appears in one
// set only, so a table added to a second set would be reached only through the earlier one.
QList<CaptionSet> build()
{
    QList<CaptionSet> s;
    // The member set hides the Raca1/Raca2 start and end fields, counters, times, status, memo,
    // DamdangNo and imgpath of GoMast, and captions the rest, Juno included.
    s << CaptionSet{
        u"member"_s,
        {u"GoMast"_s},
        {u"No"_s, u"Outcount"_s, u"Jancount"_s, u"Raca1Start"_s, u"Raca1End"_s, u"Raca2Start"_s,
         u"Raca2End"_s, u"StartTime"_s, u"EndTime"_s, u"Status"_s, u"Memo"_s, u"DamdangNo"_s, u"imgpath"_s},
        {{u"Gono"_s, u"회원번호"_s},      {u"Gubun"_s, u"회원구분"_s},      {u"Name"_s, u"성명"_s},
         {u"NameEng"_s, u"영이름"_s},     {u"Juno"_s, u"주민등록번호"_s},   {u"BirthDay"_s, u"생일"_s},
         {u"bEm"_s, u"양음(생)"_s},       {u"yBirthDay"_s, u"올해생일"_s},  {u"Sex"_s, u"성별"_s},
         {u"Nai"_s, u"나이"_s},           {u"Post1"_s, u"우편번호(자)"_s},  {u"Juso11"_s, u"자택주소1"_s},
         {u"Juso12"_s, u"자택주소2"_s},   {u"Tel1"_s, u"자택전화"_s},       {u"HandPhone"_s, u"휴대폰"_s},
         {u"Post2"_s, u"우편번호(사)"_s}, {u"Juso21"_s, u"직장주소1"_s},    {u"Juso22"_s, u"직장주소2"_s},
         {u"Jikup"_s, u"직업"_s},         {u"Company"_s, u"회사"_s},        {u"Jikwi"_s, u"직위"_s},
         {u"Buseo"_s, u"부서"_s},         {u"Tel2"_s, u"직장전화"_s},       {u"Fax"_s, u"직장팩스"_s},
         {u"Chuimi"_s, u"취미"_s},        {u"Incount"_s, u"방문"_s},        {u"OutPay"_s, u"매출금액"_s},
         {u"MiPay"_s, u"미수금액"_s},     {u"TotalPay"_s, u"총매출금액"_s}, {u"BonusJanPay"_s, u"적립금액"_s},
         {u"FirstDate"_s, u"등록일"_s},   {u"LastDate"_s, u"최종방문일"_s}, {u"StartDate"_s, u"시작일"_s},
         {u"EndDate"_s, u"종료일"_s},     {u"Dmyn"_s, u"발송여부"_s},       {u"Dmto"_s, u"발송처"_s},
         {u"RacaNo1"_s, u"개인라커"_s},   {u"RacaNo2"_s, u"클럽라커"_s},    {u"Cloth"_s, u"의류대여"_s},
         {u"Email"_s, u"이메일"_s},       {u"DamdangName"_s, u"담당자"_s}}};
    s << CaptionSet{u"program"_s,
                    {u"Program"_s},
                    {u"No"_s},
                    {{u"ProgramCode"_s, u"코드"_s},
                     {u"ProgramName"_s, u"프로그램명"_s},
                     {u"GubunCode"_s, u"구분코드"_s},
                     {u"Gubun"_s, u"구분"_s},
                     {u"WeekCode"_s, u"요일코드"_s},
                     {u"Week"_s, u"요일"_s},
                     {u"TimeCode"_s, u"시간코드"_s},
                     {u"ProgramTime"_s, u"시간"_s},
                     {u"DaesangCode"_s, u"대상코드"_s},
                     {u"Daesang"_s, u"대상"_s},
                     {u"Pay"_s, u"금액"_s}}};
    // Registry hides the code fields GubunCode, WeekCode, TimeCode and DaesangCode, while the
    // matching text fields Gubun, Week, ProgramTime and Daesang keep captions; Incentive is hidden
    // and has no caption.
    s << CaptionSet{u"registration"_s,
                    {u"Registry"_s},
                    {u"No"_s, u"GMonth"_s, u"DamdangNo"_s, u"GubunCode"_s, u"WeekCode"_s, u"TimeCode"_s,
                     u"DaesangCode"_s, u"Incentive"_s},
                    {{u"ProgramCode"_s, u"코드"_s},
                     {u"ProgramName"_s, u"프로그램명"_s},
                     {u"GDate"_s, u"등록일"_s},
                     {u"Gono"_s, u"회원번호"_s},
                     {u"Name"_s, u"성명"_s},
                     {u"DamdangName"_s, u"담당명"_s},
                     {u"StartDate"_s, u"시작일"_s},
                     {u"EndDate"_s, u"종료일"_s},
                     {u"StartTime"_s, u"시작시간"_s},
                     {u"EndTime"_s, u"종료시간"_s},
                     {u"Outpay"_s, u"등록금액"_s},
                     {u"InPay"_s, u"입금액"_s},
                     {u"MiPay"_s, u"미수금액"_s},
                     {u"Point"_s, u"포인트"_s},
                     {u"Gubun"_s, u"구분"_s},
                     {u"Week"_s, u"요일"_s},
                     {u"ProgramTime"_s, u"시간"_s},
                     {u"Daesang"_s, u"대상"_s},
                     {u"PayGubun"_s, u"입금구분"_s}}};
    // The set name contains a space, so byName() must be given "coupon sale" with it; only case is
    // ignored.
    s << CaptionSet{u"coupon sale"_s,
                    {u"Inout3"_s},
                    {u"No"_s, u"GMonth"_s, u"Point"_s},
                    {{u"Gono"_s, u"회원번호"_s},
                     {u"Name"_s, u"성명"_s},
                     {u"GDate"_s, u"월일"_s},
                     {u"GWeek"_s, u"요일"_s},
                     {u"GTime"_s, u"시간"_s},
                     {u"SangPumName"_s, u"상품명"_s},
                     {u"OutPay"_s, u"금액"_s},
                     {u"cnt"_s, u"횟수"_s},
                     {u"PayGubun"_s, u"입금구분"_s}}};
    // Sale hides SangCode but captions SangPumName, so a report shows the name column and not the
    // code.
    s << CaptionSet{u"sale"_s,
                    {u"Inout"_s},
                    {u"No"_s, u"GMonth"_s, u"SangCode"_s, u"Point"_s},
                    {{u"Gjong"_s, u"구분"_s},
                     {u"Gono"_s, u"회원번호"_s},
                     {u"Name"_s, u"성명"_s},
                     {u"GDate"_s, u"월일"_s},
                     {u"GWeek"_s, u"요일"_s},
                     {u"GTime"_s, u"시간"_s},
                     {u"SangPumName"_s, u"상품명"_s},
                     {u"Danga"_s, u"단가"_s},
                     {u"su"_s, u"수량"_s},
                     {u"OutPay"_s, u"합계금액"_s},
                     {u"InPay"_s, u"입금액"_s},
                     {u"MiPay"_s, u"외상금액"_s},
                     {u"PayGubun"_s, u"입금구분"_s}}};
    s << CaptionSet{u"ticket"_s,
                    {u"Inout2"_s},
                    {u"No"_s, u"GMonth"_s, u"SangCode"_s},
                    {{u"GDate"_s, u"입장일"_s},
                     {u"GWeek"_s, u"요일"_s},
                     {u"GTime"_s, u"시간"_s},
                     {u"SangPumName"_s, u"프로그램명"_s},
                     {u"Danga"_s, u"금액"_s},
                     {u"su"_s, u"인원수"_s},
                     {u"OutPay"_s, u"합계금액"_s}}};
    s << CaptionSet{u"visit"_s,
                    {u"Visit"_s},
                    {u"No"_s, u"InMonth"_s},
                    {{u"Gono"_s, u"회원번호"_s},
                     {u"Name"_s, u"회원성명"_s},
                     {u"Incount"_s, u"방문횟수"_s},
                     {u"InDate"_s, u"방문일"_s},
                     {u"InTime"_s, u"시간"_s},
                     {u"InWeek"_s, u"요일"_s}}};
    // One set serves both Raca1 and Raca2, so forTable() reaches the same object from either table
    // name.
    s << CaptionSet{u"locker"_s,
                    {u"Raca1"_s, u"Raca2"_s},
                    {u"No"_s, u"Status"_s},
                    {{u"RacaNo"_s, u"라카번호"_s},
                     {u"Gono"_s, u"회원번호"_s},
                     {u"Name"_s, u"성명"_s},
                     {u"sDate"_s, u"대여시작"_s},
                     {u"eDate"_s, u"대여만료"_s},
                     {u"Pay"_s, u"대여료"_s},
                     {u"prePay"_s, u"보증금"_s}}};
    s << CaptionSet{u"locker log"_s,
                    {u"RacaUsed"_s},
                    {u"No"_s, u"GMonth"_s},
                    {{u"Gubun"_s, u"구분"_s},
                     {u"GDate"_s, u"월일"_s},
                     {u"Gtime"_s, u"시간"_s},
                     {u"RacaNo"_s, u"라카번호"_s},
                     {u"Gono"_s, u"회원번호"_s},
                     {u"Name"_s, u"회원성명"_s},
                     {u"sDate"_s, u"기간시작"_s},
                     {u"eDate"_s, u"기간만료"_s},
                     {u"Pay"_s, u"대여금액"_s},
                     {u"prePay"_s, u"보증금"_s}}};
    return s;
}

} // namespace

// A function-local static is initialized once even when threads race, and the list is never
// changed afterwards.
const QList<CaptionSet>& CaptionSets::all()
{
    static const QList<CaptionSet> sets = build();
    return sets;
}

// A linear scan over the few sets: the first name equal without regard to case wins, and nullptr
// means no set carries it.
const CaptionSet* CaptionSets::byName(const QString& name)
{
    for (const CaptionSet& set : all()) {
        if (set.name.compare(name, Qt::CaseInsensitive) == 0)
            return &set;
    }
    return nullptr;
}

// Matches the table name against each set's tables without regard to case, so "inout" finds the
// sale set.
const CaptionSet* CaptionSets::forTable(const QString& table)
{
    for (const CaptionSet& set : all()) {
        if (set.tables.contains(table, Qt::CaseInsensitive))
            return &set;
    }
    return nullptr;
}

void CaptionSets::apply(TDataSet& dataSet, const CaptionSet& set, Mode mode)
{
    for (const auto& [field, caption] : set.captions) {
        const int i = dataSet.fieldIndex(field);
        // A field absent from the data set (index -1) is skipped. In FillMissing a caption the
        // grid already set, say on MiPay, is kept, while Replace overwrites it.
        if (i >= 0 && (mode == Mode::Replace || dataSet.fieldDef(i).caption.isEmpty()))
            dataSet.setFieldCaption(field, caption);
    }
    // Hiding is applied in both modes and does not depend on the caption pass.
    for (const QString& field : set.hidden)
        dataSet.setFieldVisible(field, false);
}

/*
 * Builds the menu bar's tree once from small constructor helpers and hands it out by reference. In
 * each MenuItem, the name keys a command and a nonzero report number picks a catalogue report. The
 * restricted flag is what allows tests against the operator's level.
 */
#include "MainMenu.h"

#include "Operators.h"

using namespace Qt::StringLiterals;

namespace {

MenuItem command(const QString& name, const QString& caption, bool restricted = false)
{
    // A report of 0 marks a plain command.
    return {name, caption, restricted, 0, {}};
}

MenuItem report(int number, const QString& caption)
{
    // The name is built from the number; for example, 101 becomes Report101. This gives each
    // report entry its own action name.
    return {u"Report"_s + QString::number(number), caption, false, number, {}};
}

MenuItem separator()
{
    // An empty name is what isSeparator tests.
    return {};
}

MenuItem menu(const QString& name, const QString& caption, QList<MenuItem> items, bool restricted = false)
{
    // A menu is told apart only by having items, so a menu given an empty list would read as a
    // plain command.
    return {name, caption, restricted, 0, std::move(items)};
}

QList<MenuItem> build()
{
    // The restricted flag on the 보고서 menu covers the menu as a whole; its entries carry none of
    // their own. Report 701 under 자료관리 has the same number as AuditCommands::AuditReport, which
    // the report runner checks.
    return {
        menu(u"mnuManage"_s, u"관     리"_s,
             {command(u"Customer"_s, u"회원 관리"_s), command(u"Account"_s, u"금전 출납"_s, true),
              command(u"LogOff"_s, u"로그 오프"_s), command(u"Exit"_s, u"종  료"_s)}),
        menu(u"mnuProgram"_s, u"프로그램"_s,
             {command(u"ProgramInit"_s, u"기초 항목"_s), command(u"Program"_s, u"프로그램 등록"_s, true),
              command(u"Ticket"_s, u"일일 입장권"_s)}),
        menu(u"mnuBasic"_s, u"기초항목"_s,
             {command(u"SangPum"_s, u"상품등록"_s), command(u"Damdang"_s, u"트레이너 등록"_s),
              command(u"UserList"_s, u"관리자 등록"_s), command(u"Zipcode"_s, u"우편번호 등록"_s),
              command(u"Setup"_s, u"기초설정"_s, true), command(u"User"_s, u"사용자"_s)}),
        menu(u"mnuReport"_s, u"보고서"_s,
             {menu(u"mnuReportMember"_s, u"회원 관련"_s,
                   {report(101, u"회원등록 현황"_s), report(102, u"미수회원 현황"_s),
                    report(103, u"3일이상 미방문 고객"_s), report(104, u"기간 생일 회원 검색"_s),
                    report(105, u"기간 만료 회원 검색"_s), report(108, u"현재 유효 회원 검색"_s), separator(),
                    report(106, u"회원별 기간 판매 합계"_s), report(107, u"회원별 기간 등록 합계"_s)}),
              menu(u"mnuReportProgram"_s, u"프로그램 관련"_s,
                   {report(201, u"프로그램 현황"_s), report(202, u"기간 프로그램 등록 현황"_s),
                    report(204, u"기간 쿠폰  등록 현황"_s), separator(),
                    report(205, u"프로그램별  등록회원 현황"_s), separator(),
                    report(206, u"일별 프로그램 등록 합계"_s), report(207, u"월별 프로그램 등록 합계"_s),
                    report(208, u"프로그램별 등록 합계"_s)}),
              menu(u"mnuReportSale"_s, u"판매 관련"_s,
                   {report(301, u"상품 등록 현황"_s), report(302, u"기간 판매 현황"_s),
                    report(303, u"입장권 판매 현황"_s), separator(), report(304, u"일별 판매 합계"_s),
                    report(305, u"월별 판매 합계"_s)}),
              menu(u"mnuReportVisit"_s, u"방문 관련"_s,
                   {report(401, u"기간 방문 내역"_s), report(402, u"고객별  방문횟수"_s)}),
              menu(u"mnuReportLocker"_s, u"라카 관련"_s,
                   {report(501, u"개인 라카 사용 현황"_s), report(502, u"클럽 라카 사용 현황"_s),
                    report(503, u"락카 판매 현황"_s)}),
              report(601, u"일별 매출 합계"_s)},
             true),
        menu(u"mnuData"_s, u"자료관리"_s,
             {command(u"Backup"_s, u"자료 저장"_s), command(u"DataRebuild"_s, u"자료 정리"_s),
              command(u"Restore"_s, u"자료 복구"_s), command(u"ImportOld"_s, u"이전 자료 가져오기"_s),
              command(u"BirthDayCalcu"_s, u"금년생일 정리"_s), separator(),
              command(u"VisitDelete"_s, u"방문자료 삭제"_s), command(u"RegistryDelete"_s, u"등록자료 삭제"_s),
              command(u"TicketDelete"_s, u"일일입장 삭제"_s), command(u"SaleDelete"_s, u"판매자료 삭제"_s),
              command(u"CustomerSaleDelete"_s, u"고객매출자료 삭제"_s), separator(),
              report(701, u"감사 기록"_s), command(u"AuditPurge"_s, u"감사 기록 정리"_s)}),
        menu(u"mnuHelp"_s, u"도움말"_s,
             {command(u"About"_s, u"About"_s), command(u"Help"_s, u"도움말"_s),
              command(u"Update"_s, u"프로그램 업데이트"_s), command(u"Download"_s, u"유틸리티 다운로드"_s),
              command(u"ZipcodeDownload"_s, u"우편번호 다운로드"_s),
              command(u"SoundDownload"_s, u"음성파일 다운로드"_s)}),
    };
}

} // namespace

const QList<MenuItem>& MainMenu::menus()
{
    // Built on first call; the same list serves the rest of the process.
    static const QList<MenuItem> all = build();
    return all;
}

bool MainMenu::allows(const QString& operatorLevel, bool restricted)
{
    // Only an exact match with the restricted level closes an entry. For example, restricted true
    // with level 기능제한 gives false, while any other text gives true.
    return !restricted || operatorLevel != Operators::Restricted;
}

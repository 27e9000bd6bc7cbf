/*
 * Interprets the service's result codes: which ones mean success, which ones concern a single
 * number, the operator's text for each, and how many messages a balance pays for.
 */
#include "SuremResult.h"

#include "CodeTexts.h"

bool SuremResult::succeeded(int code)
{
    return code == 1 || code == 79;
}

bool SuremResult::isNumberProblem(int code)
{
    return code == 0 || code == 11 || code == 78 || code == 80;
}

QString SuremResult::text(int code)
{
    static constexpr CodeText Texts[] = {
        {0, u"전화번호 중복"},
        {11, u"전화번호 이상"},
        {21, u"서버 접속 실패"},
        {22, u"서버 전송 실패"},
        {23, u"결과 수신 실패"},
        {41, u"타 회사 가입고객 또는 미 가입고객"},
        {67, u"잔액부족"},
        {68, u"고객사 코드 이상"},
        {73, u"미등록 회원 또는 기본료미납"},
        {77, u"호출할 메시지의 내용이 없음."},
        {78, u"국번 또는 전화번호 뒤 4자리 이상"},
        {80, u"이동통사 번호 이상"},
        {82, u"\"700\",\"800\" 금지업체"},
        {84, u"예약일자 이상"},
        {85, u"호출 URL이 없음"},
        {88, u"데이터 포맷 오류, 비밀번호 맞지 않음 ,기타 오류"},
        {-1, u"접속 실패"},
        {-2, u"잘못된 패킷 사이즈 전송"},
        {-3, u"잘못된 패킷 사이즈 수신"},
    };
    // Any code not in the table gets the generic text.
    return CodeTextOf(Texts, code, u"알수 없는 오류");
}

int SuremResult::messagesAllowed(int balance, int price)
{
    // Integer division rounds down, so 1000 at 30 each allows 33; a zero or negative price gives 0
    // instead of a division by zero.
    return price <= 0 ? 0 : balance / price;
}

#include "SuremResult.h"

using namespace Qt::StringLiterals;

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
    switch (code) {
    case 0:
        return u"전화번호 중복"_s;
    case 11:
        return u"전화번호 이상"_s;
    case 21:
        return u"서버 접속 실패"_s;
    case 22:
        return u"서버 전송 실패"_s;
    case 23:
        return u"결과 수신 실패"_s;
    case 41:
        return u"타 회사 가입고객 또는 미 가입고객"_s;
    case 67:
        return u"잔액부족"_s;
    case 68:
        return u"고객사 코드 이상"_s;
    case 73:
        return u"미등록 회원 또는 기본료미납"_s;
    case 77:
        return u"호출할 메시지의 내용이 없음."_s;
    case 78:
        return u"국번 또는 전화번호 뒤 4자리 이상"_s;
    case 80:
        return u"이동통사 번호 이상"_s;
    case 82:
        return u"\"700\",\"800\" 금지업체"_s;
    case 84:
        return u"예약일자 이상"_s;
    case 85:
        return u"호출 URL이 없음"_s;
    case 88:
        return u"데이터 포맷 오류, 비밀번호 맞지 않음 ,기타 오류"_s;
    case -1:
        return u"접속 실패"_s;
    case -2:
        return u"잘못된 패킷 사이즈 전송"_s;
    case -3:
        return u"잘못된 패킷 사이즈 수신"_s;
    default:
        return u"알수 없는 오류"_s;
    }
}

int SuremResult::messagesAllowed(int balance, int price)
{
    return price <= 0 ? 0 : balance / price;
}

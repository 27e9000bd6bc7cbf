#include "XroshotResult.h"

using namespace Qt::StringLiterals;

QString XroshotResult::libraryText(int code)
{
    switch (code) {
    case 1:
        return u"성공(F)"_s;
    case 2:
        return u"크로샷에 인증 실패(F)"_s;
    case 3:
        return u"크로샷 데이타 전송 에러(F)"_s;
    case 4:
        return u"아직 지원되지 않는 함수(F)"_s;
    case 5:
        return u"크로샷에 접속 에러(F)"_s;
    case 6:
        return u"크로샷 응답 없음(F)"_s;
    case 7:
        return u"FTP/HTTP 전송 에러(F)"_s;
    case 8:
        return u"착신자수 초과(F)"_s;
    case 9:
        return u"첨부파일 갯수 초과(F)"_s;
    case 16:
        return u"첨부파일 없음(F)"_s;
    case 153:
        return u"기타 에러(F)"_s;
    default:
        return u"알수 없는 에러(F)"_s;
    }
}

QString XroshotResult::serviceText(int code)
{
    switch (code) {
    case 0:
        return u"(XR)성공"_s;
    case 1:
        return u"(XR)잘못된 메시지 종류"_s;
    case 2:
        return u"(XR)크로샷 미가입자"_s;
    case 3:
        return u"(XR)데이타 길이 오류"_s;
    case 4:
        return u"(XR)첨부파일 없음, FTP 실패"_s;
    case 5:
        return u"(XR)메시지 큐 FULL"_s;
    case 6:
        return u"(XR)데이타 오류 혹은 일반적인 실패"_s;
    case 7:
        return u"(XR)크로샷 머니 부족"_s;
    case 8:
        return u"(XR)크로샷 프로 가입자가 아님"_s;
    case 16:
        return u"(XR)등록안된 ID(BIND)"_s;
    case 17:
        return u"(XR)잘못된 비밀번호(BIND)"_s;
    case 18:
        return u"(XR)TTS 변환 실패"_s;
    case 19:
        return u"(XR)TTF 변환 실패"_s;
    case 20:
        return u"(XR)이미 등록되어 있는 가입자"_s;
    default:
        return u"(XR)알수 없는 에러"_s;
    }
}

/*
 * Maps the service's numeric codes to operator texts by lookup in fixed tables, with a fallback
 * text for any code not listed.
 */
#include "XroshotResult.h"

#include "CodeTexts.h"

// These are the codes the library's functions return, with 1 meaning done. The wrappers also
// answer 5 themselves when the library is missing.
QString XroshotResult::libraryText(int code)
{
    static constexpr CodeText Texts[] = {
        {1, u"성공(F)"},
        {2, u"크로샷에 인증 실패(F)"},
        {3, u"크로샷 데이타 전송 에러(F)"},
        {4, u"아직 지원되지 않는 함수(F)"},
        {5, u"크로샷에 접속 에러(F)"},
        {6, u"크로샷 응답 없음(F)"},
        {7, u"FTP/HTTP 전송 에러(F)"},
        {8, u"착신자수 초과(F)"},
        {9, u"첨부파일 갯수 초과(F)"},
        {16, u"첨부파일 없음(F)"},
        {153, u"기타 에러(F)"},
    };
    return CodeTextOf(Texts, code, u"알수 없는 에러(F)");
}

// Service codes start at 0 for success; they come back from a login or in a batch's report.
QString XroshotResult::serviceText(int code)
{
    static constexpr CodeText Texts[] = {
        {0, u"(XR)성공"},
        {1, u"(XR)잘못된 메시지 종류"},
        {2, u"(XR)크로샷 미가입자"},
        {3, u"(XR)데이타 길이 오류"},
        {4, u"(XR)첨부파일 없음, FTP 실패"},
        {5, u"(XR)메시지 큐 FULL"},
        {6, u"(XR)데이타 오류 혹은 일반적인 실패"},
        {7, u"(XR)크로샷 머니 부족"},
        {8, u"(XR)크로샷 프로 가입자가 아님"},
        {16, u"(XR)등록안된 ID(BIND)"},
        {17, u"(XR)잘못된 비밀번호(BIND)"},
        {18, u"(XR)TTS 변환 실패"},
        {19, u"(XR)TTF 변환 실패"},
        {20, u"(XR)이미 등록되어 있는 가입자"},
    };
    return CodeTextOf(Texts, code, u"(XR)알수 없는 에러");
}

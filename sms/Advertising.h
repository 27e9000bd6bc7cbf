#pragma once

#include "SendList.h"

#include <QDateTime>
#include <QString>

// The law's rules for advertising text messages: an advertisement starts with "(광고)" and the sender's
// name, ends with a free way to refuse further ones, never reaches a member who refused them and does not go
// out at night.
namespace Advertising {

inline const QString Mark = QStringLiteral("(광고)");
inline const QString OptOutWord = QStringLiteral("무료수신거부");
inline const QString CheckBoxText = QStringLiteral("광고");
// GoMast.Dmyn of a member who takes no advertisements.
inline const QString Refused = QStringLiteral("발송안함");

// Whether a message is an advertisement: marked so on the screen, taken from the theme "안내&홍보", or
// starting with the mark.
bool isAdvertisement(bool marked, int theme, const QString& message);

// The texts added around the message: "(광고)" + name + " " before it (unless it starts with the mark
// already) and a line "무료수신거부 " + number after it (unless it carries one already).
SendList::Frame frameFor(const QString& message, const QString& businessName, const QString& optOutNumber);

// Why an advertisement may not be sent as it stands, or empty: no opt-out number, no business name.
QString refusal(const QString& businessName, const QString& optOutNumber);

// Night hours, 21:00 to 08:00, when no advertisement goes out.
bool atNight(const QDateTime& moment);
// 08:00 of the morning after a moment at night (the same morning before 08:00).
QDateTime nextMorning(const QDateTime& moment);

inline const QString NoOptOutText =
    QStringLiteral("광고 문자에는 무료수신거부 번호가 있어야 합니다.\r수신거부 번호를 입력하세요");
inline const QString NoNameText = QStringLiteral("광고 문자에는 상호가 있어야 합니다.\r상호를 입력하세요");
inline const QString NightText = QStringLiteral(
    "광고 문자는 오후 9시부터 다음날 오전 8시까지 보낼 수 없습니다.\r\r다음날 오전 8시로 예약할까요?");
inline const QString NightRefusedText =
    QStringLiteral("광고 문자는 오후 9시부터 다음날 오전 8시까지 보낼 수 없습니다.");
inline const QString MemberRefusedText = QStringLiteral("광고 문자 수신을 거부한 회원입니다.");

} // namespace Advertising

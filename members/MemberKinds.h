#pragma once

#include <QString>

// The values of GoMast.Gubun and GoMast.Status as they are stored.
namespace MemberKinds {

inline const QString General = QStringLiteral("일반회원");
inline const QString Period = QStringLiteral("기간회원");
inline const QString Coupon = QStringLiteral("쿠폰회원");

inline const QString StatusAny = QStringLiteral("Anyall");
inline const QString StatusTrue = QStringLiteral("True");
inline const QString StatusFalse = QStringLiteral("False");

} // namespace MemberKinds

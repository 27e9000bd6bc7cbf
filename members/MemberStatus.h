#pragma once

#include "Clock.h"
#include "MemberKinds.h"

#include <QDate>
#include <QString>

// The stored validity summary `Status` that the member input, the desk's registration deletion and the
// registration screens recompute, for the member kinds of MemberKinds.
namespace MemberStatus {

bool isKind(const QString& gubun);

// "Anyall" for a general member; "True" or "False" for a coupon member by its remaining uses and for a
// period member by its period holding today (blank or broken dates: "False"). Empty for any other kind,
// which callers leave as it is.
QString of(const QString& gubun, double jancount, const QString& startDate, const QString& endDate,
           const QDate& today = Clock::today());

} // namespace MemberStatus

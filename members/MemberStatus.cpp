/*
 * Computes the stored Status text of a member from its kind, remaining uses and period dates;
 * isKind tells whether a kind is one of the three that `of` handles.
 */
#include "MemberStatus.h"

#include "Helpers.h"

using namespace Qt::StringLiterals;

bool MemberStatus::isKind(const QString& gubun)
{
    return gubun == MemberKinds::General || gubun == MemberKinds::Period || gubun == MemberKinds::Coupon;
}

QString MemberStatus::of(const QString& gubun, double jancount, const QString& startDate,
                         const QString& endDate, const QDate& today)
{
    if (gubun == MemberKinds::General)
        return MemberKinds::StatusAny;
    if (gubun == MemberKinds::Coupon)
        return jancount > 0 ? MemberKinds::StatusTrue : MemberKinds::StatusFalse;
    if (gubun == MemberKinds::Period) {
        const QDate start = DateFromText(startDate);
        const QDate end = DateFromText(endDate);
        // Both ends of the period count as inside it, so a period ending today still gives True; a
        // period starting tomorrow gives False.
        const bool running = start.isValid() && end.isValid() && start <= today && today <= end;
        return running ? MemberKinds::StatusTrue : MemberKinds::StatusFalse;
    }
    return {};
}

#include "MemberStatus.h"

#include "Helpers.h"

using namespace Qt::StringLiterals;

bool MemberStatus::isKind(const QString& gubun)
{
    return gubun == General || gubun == Period || gubun == Coupon;
}

QString MemberStatus::of(const QString& gubun, double jancount, const QString& startDate,
                         const QString& endDate, const QDate& today)
{
    if (gubun == General)
        return u"Anyall"_s;
    if (gubun == Coupon)
        return jancount > 0 ? u"True"_s : u"False"_s;
    if (gubun == Period) {
        const QDate start = DateFromText(startDate);
        const QDate end = DateFromText(endDate);
        const bool running = start.isValid() && end.isValid() && start <= today && today <= end;
        return running ? u"True"_s : u"False"_s;
    }
    return {};
}

/*
 * Only the exact level text "기능제한" restricts; any other level, the empty one included, leaves
 * every action allowed.
 */
#include "OperatorLimits.h"

#include "AppState.h"

using namespace Qt::StringLiterals;

OperatorLimits OperatorLimits::forLevel(const QString& operatorLevel)
{
    return OperatorLimits{operatorLevel == u"기능제한"_s};
}

OperatorLimits OperatorLimits::current()
{
    return forLevel(OperatorLevel);
}

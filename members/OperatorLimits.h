#pragma once

#include <QString>

// What a restricted operator ("기능제한") may not do on the member desk: delete anything, switch the
// counts, edit a registration, or change a member's period and remaining uses.
struct OperatorLimits
{
    bool restricted = false;

    bool canDelete() const { return !restricted; }
    bool canSwitchCounts() const { return !restricted; }
    bool canEditRegistration() const { return !restricted; }
    bool periodFieldsReadOnly() const { return restricted; }

    static OperatorLimits forLevel(const QString& operatorLevel);
    // Of the logged-in operator.
    static OperatorLimits current();
};

#pragma once

#include <QString>

// Process-wide values shared by every screen: set at start-up, by the data module and by the login.
extern QString DataPath;      // the data folder, from the alias's PATH
extern QString ImagePath;     // the member photo folder, with a trailing separator
extern bool LoggedIn;         // an operator logged in; the closing steps run only then
extern QString OperatorName;  // the logged-in operator
extern QString OperatorLevel; // "제한없음" or "기능제한"

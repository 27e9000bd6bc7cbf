#pragma once

#include <functional>

class QWidget;

// The steps of the shell that screens of other folders supply. Each is one assignment in ShellHooks.cpp,
// so the main window and the start-up never include those screens themselves.

// The login: shows the login window modally over parent and answers whether an operator logged in
// (a successful login sets LoggedIn, OperatorName and OperatorLevel).
extern std::function<bool(QWidget* parent)> LoginStep;

// The automatic backup offered at exit when the backup period has passed.
extern std::function<void(QWidget* parent)> AutoBackupStep;

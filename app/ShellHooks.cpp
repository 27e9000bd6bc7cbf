#include "ShellHooks.h"

#include "AppState.h"

// Until the login window exists nobody can log in, so the program ends at the main window's first
// activation as it does after a cancelled login.
std::function<bool(QWidget*)> LoginStep = [](QWidget*) {
    LoggedIn = false;
    return false;
};

// Without the automatic backup screen the closing steps still move the backup date.
std::function<void(QWidget*)> AutoBackupStep;

/*
 * Supplies the default login and automatic-backup steps as lambdas, each opening its screen
 * modally.
 */
#include "ShellHooks.h"

#include "TFrmAutoBackup.h"
#include "TFrmLogIn.h"

std::function<bool(QWidget*)> LoginStep = [](QWidget* parent) { return TFrmLogIn::execute(parent); };

std::function<void(QWidget*)> AutoBackupStep = [](QWidget* parent) {
    TFrmAutoBackup frm(parent);
    frm.exec();
};

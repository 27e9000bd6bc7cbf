#include "MainCommands.h"

#include "TFrmBackup.h"
#include "TFrmBirthDayCalcu.h"
#include "TFrmMain.h"
#include "TFrmRestore.h"
#include "TFrmSetup.h"
#include "TFrmUser.h"
#include "TFrmUserList.h"
#include "TFrmZipcode.h"

using namespace Qt::StringLiterals;

namespace {
// A command that shows screen T modally over the main window and answers its result.
template <typename T> TFrmMain::Command screen()
{
    return [](QWidget* parent) {
        T frm(parent);
        return frm.exec();
    };
}
} // namespace

// Reports all go through main.setReportRunner. Entries without a command stay disabled.
void installMainCommands(TFrmMain& main)
{
    main.setCommand(u"UserList"_s, screen<TFrmUserList>());
    main.setCommand(u"Setup"_s, screen<TFrmSetup>());
    main.setCommand(u"User"_s, screen<TFrmUser>());
    main.setCommand(u"Backup"_s, screen<TFrmBackup>());
    main.setCommand(u"Restore"_s, screen<TFrmRestore>());
    main.setCommand(u"BirthDayCalcu"_s, screen<TFrmBirthDayCalcu>());
    main.setCommand(u"Zipcode"_s, screen<TFrmZipcode>());
}

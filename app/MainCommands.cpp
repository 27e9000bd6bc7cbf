#include "MainCommands.h"

#include "TFrmMain.h"

// Each command creates its screen over the main window, shows it modally and answers its result, e.g.
//   main.setCommand(u"Customer"_s, [](QWidget* p) { TFrmCustomer frm(p); return frm.exec(); });
// Reports all go through main.setReportRunner. Entries without a command stay disabled.
void installMainCommands(TFrmMain& main)
{
    Q_UNUSED(main);
}

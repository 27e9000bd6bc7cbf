#include "MainCommands.h"

#include "Dialogs.h"
#include "Dm.h"
#include "MemberPhoto.h"
#include "TFrmCapture.h"
#include "TFrmCustomer.h"
#include "TFrmGoFind.h"
#include "TFrmGoInput.h"

#include "TFrmAccount.h"
#include "TFrmBackup.h"
#include "TFrmBirthDayCalcu.h"
#include "TFrmMain.h"
#include "TFrmRestore.h"
#include "TFrmSetup.h"
#include "TFrmUser.h"
#include "TFrmUserList.h"
#include "TFrmZipcode.h"

#include "PeriodCleanup.h"
#include "TFrmAnalyze.h"
#include "TFrmSelecetVisitDelete.h"

#include <QApplication>
#include <QFileDialog>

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

// The member desk reaches the member screens through these; each opens over the desk.
CustomerHooks MemberDeskHooks()
{
    CustomerHooks h;
    h.newMember = [](const QString& name) { TFrmGoInput::OpenNewMember(name, QApplication::activeWindow()); };
    h.editMember = [](bool periodReadOnly) {
        TFrmGoInput frm(QApplication::activeWindow());
        frm.setPeriodReadOnly(periodReadOnly);
        frm.exec();
    };
    h.findMember = [] {
        TFrmGoFind frm(QApplication::activeWindow());
        frm.exec();
    };
    h.photoPath = [](const QString& gono) { return MemberPhoto::pathOf(MemberPhoto::fileNameFor(gono)); };
    h.photoFromFile = [] {
        const QString file =
            QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                         u"그림 파일 (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG)"_s);
        if (file.isEmpty())
            return;
        const MemberPhoto::Outcome out = MemberPhoto::storeFromFile(*Dm, file);
        if (!out.message.isEmpty())
            Dialogs::message(out.message);
    };
    h.photoFromCamera = [] {
        TFrmCapture frm(QApplication::activeWindow());
        frm.exec();
    };
    h.deletePhoto = [] { MemberPhoto::removeAsked(*Dm); };
    return h;
}

// A clean-up of "자료관리": its period (when it has one), the question, the statement.
TFrmMain::Command cleanup(PeriodCleanup::Command command)
{
    return [command](QWidget* parent) {
        QString start;
        QString end;
        if (PeriodCleanup::hasPeriod(command)) {
            TFrmSelecetVisitDelete dlg(parent);
            if (dlg.exec() != QDialog::Accepted)
                return int(QDialog::Rejected);
            start = dlg.startText();
            end = dlg.endText();
        }
        return int(PeriodCleanup::confirmAndRun(*Dm, command, start, end) ? QDialog::Accepted : QDialog::Rejected);
    };
}

} // namespace

// Reports all go through main.setReportRunner. Entries without a command stay disabled.
void installMainCommands(TFrmMain& main)
{
    main.setCommand(u"Customer"_s, [](QWidget* parent) {
        TFrmCustomer frm(MemberDeskHooks(), parent);
        return frm.exec();
    });
    main.setCommand(u"UserList"_s, screen<TFrmUserList>());
    main.setCommand(u"Setup"_s, screen<TFrmSetup>());
    main.setCommand(u"User"_s, screen<TFrmUser>());
    main.setCommand(u"Backup"_s, screen<TFrmBackup>());
    main.setCommand(u"Restore"_s, screen<TFrmRestore>());
    main.setCommand(u"BirthDayCalcu"_s, screen<TFrmBirthDayCalcu>());
    main.setCommand(u"Zipcode"_s, screen<TFrmZipcode>());

    TFrmAnalyze::Hooks reportHooks;
    reportHooks.editMember = [](QWidget* parent) {
        TFrmGoInput frm(parent);
        frm.exec();
    };
    TFrmAnalyze::setHooks(reportHooks);
    main.setReportRunner([](int report, QWidget* parent) { TFrmAnalyze::RunReport(report, parent); });
    main.setCommand(u"VisitDelete"_s, cleanup(PeriodCleanup::Command::Visit));
    main.setCommand(u"RegistryDelete"_s, cleanup(PeriodCleanup::Command::Registry));
    main.setCommand(u"TicketDelete"_s, cleanup(PeriodCleanup::Command::Ticket));
    main.setCommand(u"SaleDelete"_s, cleanup(PeriodCleanup::Command::Sale));
    main.setCommand(u"CustomerSaleDelete"_s, cleanup(PeriodCleanup::Command::CustomerSale));
    main.setCommand(u"Account"_s, screen<TFrmAccount>());
}

/*
 * Fills the main window's command table. Each menu name gets a callable that opens its screen
 * modally over the given parent and returns the dialog's result. Reports all go through one
 * runner, which checks the audit report's permission first. The member desk receives a set of
 * hooks that open member, sale, locker, photo, message and card-reader screens for it. Most hooks
 * use QApplication::activeWindow() as the parent, and those that touch data use the global Dm.
 */
#include "MainCommands.h"

#include "AuditCommands.h"

#include "CardReader.h"
#include "Dialogs.h"
#include "Dm.h"
#include "MemberPhoto.h"
#include "TFrmCapture.h"
#include "TFrmCustomer.h"
#include "TFrmForgottenCard.h"
#include "TFrmGoFind.h"
#include "TFrmGoInput.h"

#include "CouponSale.h"
#include "ProgramRegistration.h"
#include "TFrmAccount.h"
#include "TFrmDamdang.h"
#include "TFrmProRegistry.h"
#include "TFrmProgram.h"
#include "TFrmProgramInit.h"
#include "TFrmRegistry2.h"

#include "AppState.h"
#include "TFrmDownload.h"

#include "TFrmBackup.h"
#include "TFrmBirthDayCalcu.h"
#include "TFrmImportOld.h"
#include "TFrmMain.h"
#include "TFrmRestore.h"
#include "TFrmSetup.h"
#include "TFrmUser.h"
#include "TFrmUserList.h"
#include "TFrmVisit.h"
#include "TFrmZipcode.h"

#include "LockerBank.h"
#include "PeriodCleanup.h"
#include "TFrmAnalyze.h"
#include "TFrmDansunPay.h"
#include "TFrmDayIn.h"
#include "TFrmEmail.h"
#include "TFrmInpay.h"
#include "TFrmManRaca.h"
#include "TFrmSangPum.h"
#include "TFrmSelecetVisitDelete.h"
#include "TFrmTicket.h"

#include "TFrmSurem.h"
#include "TFrmSuremOnece.h"
#include "TFrmXroshot.h"

#include <QApplication>
#include <QFileDialog>
#include <QProgressDialog>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {
// A command that shows screen T modally over the main window and answers its result.
template <typename T> TFrmMain::Command screen()
{
    // Each call builds a fresh T, so no screen state carries over between menu clicks.
    return [](QWidget* parent) {
        T frm(parent);
        return frm.exec();
    };
}

// The member desk reaches the member screens through these; each opens over the desk.
CustomerHooks MemberDeskHooks()
{
    // A new set is built each time the member desk opens, so each desk gets its own card reader
    // below.
    CustomerHooks h;
    h.newMember = [](const QString& name) { TFrmGoInput::OpenNewMember(name, QApplication::activeWindow()); };
    // periodReadOnly is applied before exec, so the member screen opens with its period fields
    // already locked or open.
    h.editMember = [](bool periodReadOnly) {
        TFrmGoInput frm(QApplication::activeWindow());
        frm.setPeriodReadOnly(periodReadOnly);
        frm.exec();
    };
    h.findMember = [] {
        TFrmGoFind frm(QApplication::activeWindow());
        frm.exec();
    };
    // Only computes a path from the member number; nothing is loaded here.
    h.photoPath = [](const QString& gono) { return MemberPhoto::pathOf(MemberPhoto::fileNameFor(gono)); };
    h.photoFromFile = [] {
        const QString file =
            QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                         u"그림 파일 (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG)"_s);
        // An empty name means the file dialog was cancelled, and nothing is stored.
        if (file.isEmpty())
            return;
        const MemberPhoto::Outcome out = MemberPhoto::storeFromFile(*Dm, file);
        // The operator sees the outcome only when it carries a message.
        if (!out.message.isEmpty())
            Dialogs::message(out.message);
    };
    h.photoFromCamera = [] {
        TFrmCapture frm(QApplication::activeWindow());
        frm.exec();
    };
    h.deletePhoto = [] { MemberPhoto::removeAsked(*Dm); };
    h.registerProgram = [] {
        // A new registration row is appended before the screen opens. editRegistration opens the
        // same screen on the current row under another title.
        ProgramRegistration::appendNew(*Dm);
        TFrmProRegistry frm(QApplication::activeWindow());
        frm.exec();
    };
    h.editRegistration = [] {
        TFrmProRegistry frm(QApplication::activeWindow());
        frm.setWindowTitle(u"등록 내용 수정"_s);
        frm.exec();
    };
    h.sellCoupon = [] {
        // Same order as registration: the coupon sale row is appended before TFrmRegistry2 shows
        // it.
        CouponSale::appendNew(*Dm);
        TFrmRegistry2 frm(QApplication::activeWindow());
        frm.exec();
    };

    h.sellTickets = [] {
        TFrmDayIn frm(QApplication::activeWindow());
        frm.exec();
    };
    h.sellGoods = [] { TFrmDansunPay::sell(QApplication::activeWindow()); };
    h.takePayment = [] { TFrmInpay::take(QApplication::activeWindow()); };
    // Bank numbers from the desk go through LockerBank::bankOf before create or reset.
    h.createLockers = [](int bank) { LockerBank::create(*Dm, LockerBank::bankOf(bank)); };
    h.resetLockers = [](int bank) { LockerBank::reset(*Dm, LockerBank::bankOf(bank)); };
    h.openLocker = [](int bank, int number) {
        TFrmManRaca::openLocker(bank, number, QApplication::activeWindow());
    };

    // The card reader lives as long as the desk's hooks: the desk opens its port and closes it.
    auto reader = std::make_shared<CardReader>(*Dm);
    // Every reader hook captures the same shared_ptr, so the reader lives as long as any copy of
    // these hooks. Activation passes the desk's callbacks through and adds one that opens a new
    // member form with the number the reader read.
    h.readerActivated = [reader](const CustomerHooks::ReaderDesk& desk) {
        reader->activate({desk.bringToFront, desk.checkIn,
                          [](const QString& number) {
                              TFrmGoInput::OpenNewMemberWithNumber(number, QApplication::activeWindow());
                          },
                          desk.covered});
    };
    h.readerClosed = [reader] { reader->close(); };
    // The desk gets back whatever gridKey answers for the key and text.
    h.readerKey = [reader](int key, const QString& text) { return reader->gridKey(key, text); };
    h.findByPhone = [] { return TFrmForgottenCard::Run(QApplication::activeWindow()); };
    h.sendMessage = [] { TFrmSuremOnece::OpenForMember(*Dm, QApplication::activeWindow()); };
    // Set after every other hook: a general member's check-in goes to the goods sale hook.
    h.checkIn = [sellGoods = h.sellGoods] { TFrmVisit::RunCheckIn(QApplication::activeWindow(), sellGoods); };
    // Returned by value; the copied lambdas keep the captured reader and sellGoods alive.
    return h;
}

// A clean-up of "자료관리": its period (when it has one), the question, the statement.
TFrmMain::Command cleanup(PeriodCleanup::Command command)
{
    // The command is captured by value, so each menu entry keeps its own clean-up kind.
    return [command](QWidget* parent) {
        QString start;
        QString end;
        // Commands without a period run with start and end left empty.
        if (PeriodCleanup::hasPeriod(command)) {
            TFrmSelecetVisitDelete dlg(parent);
            // Cancelling the period dialog answers Rejected before any question or statement runs.
            if (dlg.exec() != QDialog::Accepted)
                return int(QDialog::Rejected);
            start = dlg.startText();
            end = dlg.endText();
        }
        // One statement does the work: the box says that it runs, as a bar could not say how far it is.
        const auto busy = [parent](const std::function<void()>& job) {
            QProgressDialog box(u"자료를 정리하고 있습니다. 잠시만 기다려 주세요..."_s, QString(), 0, 0,
                                parent);
            // The box is modal over the main window, which keeps the menu out of reach while the
            // statement runs.
            box.setWindowModality(Qt::WindowModal);
            box.setMinimumDuration(0);
            box.show();
            // Lets the box paint before the blocking job starts. User input stays excluded, so no
            // click is handled mid-run.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The guard restores the cursor even when job throws.
            const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            job();
        };
        // confirmAndRun decides whether busy is ever called. Its answer becomes Accepted or
        // Rejected for the main window.
        return int(PeriodCleanup::confirmAndRun(*Dm, command, start, end, busy) ? QDialog::Accepted
                                                                                : QDialog::Rejected);
    };
}

} // namespace

// Reports all go through main.setReportRunner. Entries without a command stay disabled.
void installMainCommands(TFrmMain& main)
{
    main.setCommand(u"Customer"_s, [](QWidget* parent) {
        // The desk receives a hook set built anew at each opening.
        TFrmCustomer frm(MemberDeskHooks(), parent);
        return frm.exec();
    });
    main.setCommand(u"UserList"_s, screen<TFrmUserList>());
    main.setCommand(u"Setup"_s, screen<TFrmSetup>());
    main.setCommand(u"User"_s, screen<TFrmUser>());
    main.setCommand(u"Backup"_s, screen<TFrmBackup>());
    main.setCommand(u"Restore"_s, screen<TFrmRestore>());
    main.setCommand(u"ImportOld"_s, screen<TFrmImportOld>());
    main.setCommand(u"BirthDayCalcu"_s, screen<TFrmBirthDayCalcu>());
    main.setCommand(u"Zipcode"_s, screen<TFrmZipcode>());
    main.setCommand(u"Ticket"_s, screen<TFrmTicket>());
    main.setCommand(u"SangPum"_s, screen<TFrmSangPum>());

    // The analysis screens reach member editing, mail and messaging through these hooks. They are
    // installed once, before the report runner is set.
    TFrmAnalyze::Hooks reportHooks;
    reportHooks.editMember = [](QWidget* parent) {
        TFrmGoInput frm(parent);
        frm.exec();
    };
    reportHooks.sendMail = [](QWidget* parent) {
        TFrmEmail frm(parent);
        frm.exec();
    };
    reportHooks.bulkMessage = [](QWidget* parent, QProgressBar* progress) {
        TFrmSurem frm(parent);
        // Recipients are loaded from the data module's shared query into the report's progress bar
        // before the message screen shows.
        frm.LoadRecipients(*Dm->DmQuery, progress);
        frm.exec();
    };
    reportHooks.xroshotMessage = [](QWidget* parent) {
        TFrmXroshot frm(parent);
        frm.exec();
    };
    TFrmAnalyze::setHooks(reportHooks);
    main.setReportRunner([](int report, QWidget* parent) {
        // Only the audit report is checked here. Every other report number runs for anyone the
        // menu lets through.
        if (report == AuditCommands::AuditReport && !AuditCommands::masterOnly())
            return;
        TFrmAnalyze::RunReport(report, parent);
    });
    main.setCommand(u"AuditPurge"_s, [](QWidget*) {
        // Without a data module, this answers Rejected and never calls purge.
        return int(Dm && AuditCommands::purge(*Dm) ? QDialog::Accepted : QDialog::Rejected);
    });
    main.setCommand(u"VisitDelete"_s, cleanup(PeriodCleanup::Command::Visit));
    main.setCommand(u"RegistryDelete"_s, cleanup(PeriodCleanup::Command::Registry));
    main.setCommand(u"TicketDelete"_s, cleanup(PeriodCleanup::Command::Ticket));
    main.setCommand(u"SaleDelete"_s, cleanup(PeriodCleanup::Command::Sale));
    main.setCommand(u"CustomerSaleDelete"_s, cleanup(PeriodCleanup::Command::CustomerSale));
    main.setCommand(u"Account"_s, screen<TFrmAccount>());
    main.setCommand(u"ProgramInit"_s, screen<TFrmProgramInit>());
    main.setCommand(u"Program"_s, screen<TFrmProgram>());
    main.setCommand(u"Damdang"_s, screen<TFrmDamdang>());

    // Makes one command per download kind, each capturing its own kind.
    const auto download = [](DownloadKind kind) {
        return [kind](QWidget* parent) {
            TFrmDownload frm(kind, parent);
            return frm.exec();
        };
    };
    main.setCommand(u"Download"_s, download(DownloadKind::Utility));
    main.setCommand(u"HelpDown"_s, download(DownloadKind::Help));
    main.setCommand(u"SoundDownload"_s, download(DownloadKind::Sound));
    // A new postal code table ends the program: the download clears the logged-in state.
    main.setCommand(u"ZipcodeDownload"_s, [&main](QWidget* parent) {
        TFrmDownload frm(DownloadKind::Zipcode, parent);
        const int result = frm.exec();
        // LoggedIn is read only after the screen closes. The screen's result is returned even
        // while the window closes.
        if (!LoggedIn)
            main.close();
        return result;
    });
}

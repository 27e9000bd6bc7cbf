#include "ProgramMain.h"

#include "AppState.h"
#include "DamagedStart.h"
#include "Dialogs.h"
#include "DialogsPresenter.h"
#include "Dm.h"
#include "EngineError.h"
#include "FocusStyle.h"
#include "InstallSettings.h"
#include "KeyNavigator.h"
#include "MainCommands.h"
#include "QtKorean.h"
#include "ResidentSeal.h"
#include "SettingsCheck.h"
#include "ShellHooks.h"
#include "SingleInstance.h"
#include "Startup.h"
#include "TFrmMain.h"
#include "TFrmSplash.h"
#include "UpdateCheck.h"

#include <QApplication>
#include <QLocale>

#include <memory>

int ProgramMain(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installQtKorean();
    FocusStyle::install();
    KeyNavigator::installButtonKeys();
    installDialogsPresenter();

    auto splash = std::make_unique<TFrmSplash>();
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    // Dates are written "YYYY-MM-DD" everywhere: the program formats them explicitly, and the locale of
    // the desk's machine is Korean.
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));

    // The start's own messages carry the program's name too.
    QGuiApplication::setApplicationDisplayName(Startup::ApplicationTitle);

    // Before anything reads them: a damaged settings file gives its defaults, once said.
    if (const QString damaged = SettingsCheck::setAsideDamaged(); !damaged.isEmpty()) {
        splash->hide();
        Dialogs::message(damaged);
        splash->show();
    }
    ResidentSeal::setKeyFile(InstallSettings::residentKeyFile());
    Startup::Result prepared = Startup::prepareDataFolder();
    // A damaged file goes aside; the newest backup, or an empty data file, takes its place.
    if (prepared.damaged) {
        splash->hide();
        if (!DamagedStart::recover(DataPath))
            return 1;
        prepared = Startup::prepareDataFolder();
        splash->show();
    }
    if (!prepared.ok) {
        splash.reset();
        if (!prepared.message.isEmpty())
            Dialogs::message(prepared.message);
        return 1;
    }

    std::unique_ptr<TDm> dm;
    try {
        dm = std::make_unique<TDm>();
    } catch (const EngineError& e) {
        splash.reset();
        Dialogs::message(e.message());
        return 1;
    }

    // A second copy ends here, silently and before any login; the lock is held while the window lives.
    SingleInstance instance;
    if (!instance.acquire(250))
        return 0;
    TFrmMain main;
    installMainCommands(main);
    UpdateCheck::start();

    splash.reset();

    // The desk works on without the key; the operator learns once why the numbers cannot be read.
    if (const QString why = ResidentSeal::unavailableMessage(); !why.isEmpty())
        Dialogs::message(why);

    if (LoginStep)
        LoginStep(nullptr);

    // A cancelled login closes the window at its first activation, which ends the loop.
    main.showMaximized();
    return app.exec();
}

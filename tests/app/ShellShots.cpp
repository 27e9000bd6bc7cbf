// Screenshots of the shell's screens for looking them over: runs the real start-up with a stand-in login
// (the login screen lives elsewhere), then opens each menu and screen in turn and saves the X screen.
// Not a test and not shipped. SHOTS_FOLDER is the program folder, SHOTS_OUT where the pictures go,
// SHOTS_LEVEL the operator's level.
#include "AppState.h"
#include "ProgramFolder.h"
#include "ProgramMain.h"
#include "ShellHooks.h"
#include "TFrmMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <deque>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The folder the pictures are saved in, taken from SHOTS_OUT in main(), or the current folder when
// that is unset.
QString outDir;
// The queue of screen actions that plan() fills once; nextStep() runs them one per timer tick,
// front first.
std::deque<std::function<void()>> steps;

void shoot(const QString& name)
{
    // Pending events are handled first so that a menu popup or dialog opened by the previous step
    // is painted before the grab; grabWindow(0) takes the whole screen, not one window.
    QApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(outDir).filePath(name + u".png"_s));
}

void nextStep()
{
    // An empty queue ends the chain; no further timer is armed.
    if (steps.empty())
        return;
    auto step = std::move(steps.front());
    steps.pop_front();
    // The timer for the following step is armed before this step runs, so a dialog this step opens
    // cannot stall the chain: its own event loop still fires the timer 600 ms later.
    QTimer::singleShot(600, [] { nextStep(); });
    step();
}

TFrmMain* mainWindow()
{
    // Returns the first top-level widget that is a TFrmMain, or nullptr when there is none.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<TFrmMain*>(w))
            return m;
    }
    return nullptr;
}

void closeModal()
{
    // Closes whichever dialog is modal at the moment; does nothing when none is.
    if (QWidget* w = QApplication::activeModalWidget())
        w->close();
}

void plan()
{
    TFrmMain* main = mainWindow();
    steps.push_back([] { shoot(u"01_main"_s); });
    // Numbering starts at 2 because 01 is the main screen; the six menus take 02 to 07, so the
    // report submenu that follows is 08.
    int n = 2;
    for (const QString& menu :
         {u"mnuManage"_s, u"mnuProgram"_s, u"mnuBasic"_s, u"mnuReport"_s, u"mnuData"_s, u"mnuHelp"_s}) {
        // For example n = 2 and "mnuManage" give "02_mnuManage", padded to two digits with zeros.
        const QString shot = u"%1_%2"_s.arg(n++, 2, 10, QChar(u'0')).arg(menu);
        // Each menu takes two steps: this one opens it, and the next one shoots it 600 ms later,
        // after the popup has appeared.
        steps.push_back([main, menu] { main->menuBar()->setActiveAction(main->action(menu)); });
        steps.push_back([main, shot] {
            shoot(shot);
            // The menu bar is cleared and the popup closed so the next menu opens from a plain
            // bar.
            main->menuBar()->setActiveAction(nullptr);
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
    }
    steps.push_back([main] {
        QMenu* report = main->action(u"mnuReport"_s)->menu();
        main->menuBar()->setActiveAction(main->action(u"mnuReport"_s));
        // The submenu is opened in stages: the report menu at once, its item highlighted at 200 ms
        // and the submenu popped at 400 ms, all within the 600 ms before the 08 shot.
        QTimer::singleShot(200,
                           [report, main] { report->setActiveAction(main->action(u"mnuReportProgram"_s)); });
        QTimer::singleShot(400,
                           [main] { main->action(u"mnuReportProgram"_s)->menu()->popup(QCursor::pos()); });
    });
    steps.push_back([] {
        shoot(u"08_report_sub"_s);
        // Closes popups one at a time until none is left, because the submenu and its parent menu
        // are both open.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    // Modal screens: each is opened from its step and looked at and closed by the next ones.
    steps.push_back([main] { QTimer::singleShot(0, main, [main] { main->action(u"About"_s)->trigger(); }); });
    steps.push_back([] {
        shoot(u"09_about"_s);
        closeModal();
    });
    // The action is triggered through a zero timer so that this step returns before the dialog
    // starts its own event loop.
    steps.push_back(
        [main] { QTimer::singleShot(0, main, [main] { main->action(u"DataRebuild"_s)->trigger(); }); });
    steps.push_back([] { shoot(u"10_rebuild"_s); });
    steps.push_back([] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // The click is also queued, so the run takes place inside the dialog's loop; the next
            // step shoots its result.
            auto* run = w->findChild<QPushButton*>(u"btnRun"_s);
            QTimer::singleShot(0, run, [run] { run->click(); });
        }
    });
    steps.push_back([] { shoot(u"11_rebuild_done"_s); });
    // Closes the topmost modal window; the following step shoots what is left open and closes that
    // as well.
    steps.push_back([] { closeModal(); });
    steps.push_back([] {
        shoot(u"12_rebuild_after"_s);
        closeModal();
    });
    steps.push_back([main] { QTimer::singleShot(0, main, [main] { main->action(u"Help"_s)->trigger(); }); });
    steps.push_back([] {
        shoot(u"13_help_question"_s);
        closeModal();
    });
    steps.push_back(
        [main] { QTimer::singleShot(0, main, [main] { main->action(u"Update"_s)->trigger(); }); });
    steps.push_back([] {
        shoot(u"14_update_question"_s);
        closeModal();
    });
    // Closing the main window ends the shell; the queue is empty by then.
    steps.push_back([main] { main->close(); });
}

} // namespace

int main(int argc, char* argv[])
{
    ProgramFolder::setPath(qEnvironmentVariable("SHOTS_FOLDER"));
    outDir = qEnvironmentVariable("SHOTS_OUT", u"."_s);
    // The operator's level defaults to a fixed level string when SHOTS_LEVEL is unset.
    const QString level = qEnvironmentVariable("SHOTS_LEVEL", u"제한없음"_s);
    // Replaces the login step: it sets the operator's name, level and logged-in flag, and returns
    // true.
    LoginStep = [level](QWidget*) {
        OperatorName = u"관리자"_s;
        OperatorLevel = level;
        LoggedIn = true;
        // Planning waits 1500 ms so that start-up has time to show the main window that plan()
        // looks up.
        QTimer::singleShot(1500, [] {
            plan();
            nextStep();
        });
        return true;
    };
    return ProgramMain(argc, argv);
}

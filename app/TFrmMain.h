#pragma once

#include "MainMenu.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>

#include <functional>

class QAction;
class QLabel;
class QMenu;

// The program's one modeless window: a picture filling it, the status bar with the operator, the seller,
// the version and the data folder, and the command menu from which every screen opens modally.
//
// Each menu entry is an action named after its command (MainMenu.h). A command is a function that opens
// its screen over the main window and answers the screen's result; an entry whose command is not set
// stays disabled. Report entries all go to one report runner.
class TFrmMain : public QMainWindow
{
    Q_OBJECT
public:
    using Command = std::function<int(QWidget* parent)>;
    using ReportRunner = std::function<void(int report, QWidget* parent)>;

    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    void setCommand(const QString& name, Command command);
    void setReportRunner(ReportRunner runner);

    QAction* action(const QString& name) const { return m_actions.value(name); }
    QLabel* panel(int index) const { return m_panels.value(index); }
    const QPixmap& picture() const { return m_picture; }
    bool activated() const { return m_activated; }

    // Shows the operator and opens or closes the commands of the operator's level.
    void operatorRefresh();

    // Asked when the login after a log-off is cancelled.
    static QString endQuestionText();

public Q_SLOTS:
    void runCommand(const QString& name);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormActivate();
    int LogOffClick();
    int ExitClick();
    int AboutClick();
    int HelpClick();
    int UpdateClick();
    int DataRebuildClick();

    void buildMenu(QMenu* menu, const QList<MenuItem>& items);
    void addMenuItem(QMenu* menu, const MenuItem& item);
    void buildStatusBar();
    void updateActions();
    void loadPicture();
    void runClosingSteps();
    static QPixmap builtInPicture();

    QHash<QString, Command> m_commands;
    ReportRunner m_reportRunner;
    QHash<QString, QAction*> m_actions;
    QHash<QAction*, bool> m_restricted;
    QList<QAction*> m_reportActions;
    QList<QLabel*> m_panels;
    QLabel* m_image = nullptr;
    QPixmap m_picture;
    bool m_activated = false;
    bool m_closingDone = false;
    bool m_loggedOff = false;      // between a log-off and the next login: every command closed
    bool m_endAfterLogOff = false; // ended from the login of a log-off: an ordinary exit
};

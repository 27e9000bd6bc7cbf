/*
 * The program's main window: its menu comes from MainMenu::menus(), and each entry is recorded by
 * name in m_actions and, for plain entries and top-level menus, with its restriction in
 * m_restricted. A report entry calls the report runner; any other entry calls runCommand, which
 * finds the command given to setCommand under that name at click time. updateActions works out
 * which entries are enabled again whenever a command, the runner or the operator changes, so
 * commands may be set before or after the window is built. Start-up finishes in FormActivate on
 * the first activation or show, and closing runs the closing steps at most once.
 */
#include "TFrmMain.h"

#include "AppState.h"
#include "AuditTrail.h"
#include "Clock.h"
#include "ClosingSteps.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"
#include "ProgramFolder.h"
#include "SaleInfo.h"
#include "ServerConnection.h"
#include "ShellHooks.h"
#include "SignedFile.h"
#include "Startup.h"
#include "TFrmAbout.h"
#include "TFrmDataRebuild.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Status bar panels: width in pixels and alignment, in order. The last one takes what is left, so a long
// data folder is not cut at its first characters.
struct PanelDef
{
    // For every panel except the last this is its fixed width; for the last it is only the
    // minimum, and the panel stretches over the rest of the bar.
    int width;
    Qt::Alignment align;
};
// Other code uses these indexes directly: 0, 2 and 4 get fixed captions in buildStatusBar, 1 and 3
// are filled by operatorRefresh, and 5, 6 and 7 by FormActivate. Reordering this table means
// changing those indexes as well.
constexpr PanelDef PanelDefs[] = {
    {50, Qt::AlignCenter},                   // "관리자"
    {100, Qt::AlignCenter},                  // operator
    {50, Qt::AlignLeft | Qt::AlignVCenter},  // "권한"
    {80, Qt::AlignLeft | Qt::AlignVCenter},  // level
    {50, Qt::AlignCenter},                   // "판매자"
    {200, Qt::AlignLeft | Qt::AlignVCenter}, // seller and telephone
    {150, Qt::AlignLeft | Qt::AlignVCenter}, // version
    {100, Qt::AlignLeft | Qt::AlignVCenter}, // data folder
};

} // namespace

// m_picture starts as the drawn picture, so the window has a background before FormActivate tries
// pic/main.jpg.
TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent), m_picture(builtInPicture())
{
    setObjectName(u"FrmMain"_s);
    resize(1024, 720);

    m_image = new QLabel(this);
    m_image->setObjectName(u"Image1"_s);
    m_image->setScaledContents(true);
    m_image->setAlignment(Qt::AlignCenter);
    // Scaled contents stretch the picture over the label. The 1x1 minimum lets the window shrink
    // below the picture's own size instead of being held at it.
    m_image->setMinimumSize(1, 1);
    m_image->setPixmap(m_picture);
    setCentralWidget(m_image);

    // Each top-level menu is registered under its name with its restriction, so updateActions can
    // close a whole menu to a lower level.
    for (const MenuItem& item : MainMenu::menus()) {
        QMenu* menu = menuBar()->addMenu(item.caption);
        menu->setObjectName(item.name);
        menu->menuAction()->setObjectName(item.name);
        m_actions.insert(item.name, menu->menuAction());
        m_restricted.insert(menu->menuAction(), item.restricted);
        buildMenu(menu, item.items);
    }
    buildStatusBar();

    // The window handles these commands itself; every other named command comes from outside
    // through setCommand. Each call reruns updateActions, so an entry becomes enabled once its
    // command is registered, as far as the level and log-off allow.
    setCommand(u"LogOff"_s, [this](QWidget*) { return LogOffClick(); });
    setCommand(u"Exit"_s, [this](QWidget*) { return ExitClick(); });
    setCommand(u"About"_s, [this](QWidget*) { return AboutClick(); });
    setCommand(u"Help"_s, [this](QWidget*) { return HelpClick(); });
    setCommand(u"Update"_s, [this](QWidget*) { return UpdateClick(); });
    setCommand(u"DataRebuild"_s, [this](QWidget*) { return DataRebuildClick(); });
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::buildMenu(QMenu* menu, const QList<MenuItem>& items)
{
    for (const MenuItem& item : items)
        addMenuItem(menu, item);
}

void TFrmMain::addMenuItem(QMenu* menu, const MenuItem& item)
{
    if (item.isSeparator()) {
        menu->addSeparator();
        return;
    }
    if (item.isMenu()) {
        QMenu* sub = menu->addMenu(item.caption);
        sub->setObjectName(item.name);
        sub->menuAction()->setObjectName(item.name);
        m_actions.insert(item.name, sub->menuAction());
        buildMenu(sub, item.items);
        return;
    }
    QAction* action = menu->addAction(item.caption);
    action->setObjectName(item.name);
    m_actions.insert(item.name, action);
    m_restricted.insert(action, item.restricted);
    if (item.report) {
        m_reportActions.append(action);
        const int report = item.report;
        // The report number is captured by value and the runner is looked up at trigger time, so a
        // runner set after the menu is built is still used. With no runner the click does nothing,
        // and an EngineError is shown instead of leaving the slot.
        connect(action, &QAction::triggered, this, [this, report] {
            if (!m_reportRunner)
                return;
            try {
                m_reportRunner(report, this);
            } catch (const EngineError& e) {
                Dialogs::message(e.message());
            }
        });
    } else {
        // The name is copied into the slot, and runCommand looks the command up when the entry is
        // clicked.
        const QString name = item.name;
        connect(action, &QAction::triggered, this, [this, name] { runCommand(name); });
    }
}

void TFrmMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(u"StatusBar1"_s);
    // Example: the seven fixed panels take 50+100+50+80+50+200+150 = 680 pixels, and the data
    // folder panel, with stretch factor 1, gets whatever width is left, but at least 100.
    const int count = int(std::size(PanelDefs));
    for (int i = 0; i < count; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(u"Panel"_s + QString::number(i));
        label->setAlignment(PanelDefs[i].align);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMargin(1);
        if (i + 1 < count)
            label->setFixedWidth(PanelDefs[i].width);
        else
            label->setMinimumWidth(PanelDefs[i].width);
        bar->addWidget(label, i + 1 < count ? 0 : 1);
        m_panels.append(label);
    }
    m_panels[0]->setText(u"관리자"_s);
    m_panels[2]->setText(u"권한"_s);
    m_panels[4]->setText(u"판매자"_s);
}

// Passing an empty function removes the command, so its entry becomes disabled.
void TFrmMain::setCommand(const QString& name, Command command)
{
    if (command)
        m_commands.insert(name, std::move(command));
    else
        m_commands.remove(name);
    updateActions();
}

void TFrmMain::setReportRunner(ReportRunner runner)
{
    m_reportRunner = std::move(runner);
    updateActions();
}

void TFrmMain::updateActions()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        QAction* action = it.value();
        // An entry is allowed only between logins and when MainMenu::allows accepts the operator's
        // level for its restriction. A menu needs nothing more. A report entry also needs a
        // runner, and a plain entry needs a registered command. After a log-off m_loggedOff is
        // true, so every entry, menus included, is disabled.
        const bool allowed = !m_loggedOff && MainMenu::allows(OperatorLevel, m_restricted.value(action));
        if (action->menu())
            action->setEnabled(allowed);
        else if (m_reportActions.contains(action))
            action->setEnabled(allowed && bool(m_reportRunner));
        else
            action->setEnabled(allowed && m_commands.contains(it.key()));
    }
}

void TFrmMain::operatorRefresh()
{
    m_panels[1]->setText(OperatorName);
    m_panels[3]->setText(OperatorLevel);
    updateActions();
}

void TFrmMain::runCommand(const QString& name)
{
    // An unknown name, or a name with no command, does nothing.
    const Command command = m_commands.value(name);
    if (!command)
        return;
    // Every change made under the command is traced in its name, as the menu shows it.
    const QAction* action = m_actions.value(name);
    // The audit scope is named after the menu caption with its ampersand mnemonics removed, so
    // "&Exit" is traced as "Exit". A name with no action is used as it is.
    const AuditTrail::Scope scope(action ? action->text().remove(u'&') : name);
    try {
        const int result = command(this);
        if (name == u"Setup"_s && Dm) {
            // The settings screen edits the Setup row; the menu command decides whether it is kept.
            TTable& setup = *Dm->DbSetUp;
            // The Setup row is touched only if the screen left it being edited or inserted: an
            // Accepted result posts it, and any other result cancels it.
            if (setup.state() == TDataSet::State::Edit || setup.state() == TDataSet::State::Insert) {
                if (result == QDialog::Accepted)
                    setup.post();
                else
                    setup.cancel();
            }
        } else if (!LoggedIn) {
            // A command that ends the program (a replaced postal code table, a failed restore) has cleared
            // the login, so the window closes without the closing steps.
            close();
        }
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
    }
}

bool TFrmMain::event(QEvent* event)
{
    // m_activated makes sure FormActivate runs only once, on the first activation.
    if (event->type() == QEvent::WindowActivate && !m_activated)
        FormActivate();
    return QMainWindow::event(event);
}

void TFrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window that is shown but never given the focus (no window manager) still finishes the start-up.
    if (!m_activated)
        QTimer::singleShot(0, this, [this] {
            if (!m_activated && isVisible())
                FormActivate();
        });
}

void TFrmMain::FormActivate()
{
    // The flag is set first so that the close below, or a later activation, cannot start
    // FormActivate again. When no one is logged in the window just closes, and closeEvent skips
    // the closing steps because LoggedIn and m_endAfterLogOff are both false.
    m_activated = true;
    if (!LoggedIn) {
        close();
        return;
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    loadPicture();

    const SaleInfo seller = SaleInfo::read();
    QString sangho;
    // The title is the Sangho field of DbUser's first row, and this moves that table's current row
    // to the first one. With no data module, a closed table or no rows, the title is empty.
    if (Dm && Dm->DbUser->active() && !Dm->DbUser->isEmpty()) {
        Dm->DbUser->first();
        sangho = Dm->DbUser->field(u"Sangho"_s).asString();
    }
    setWindowTitle(sangho);
    m_panels[5]->setText(seller.name + u"  Tel:"_s + seller.tel);
    m_panels[6]->setText(u"버전 : "_s + ProgramVersionText());
    // A server desk keeps only its settings and photos in the data folder: the panel names the server.
    const QString where = ServerConnection::configured()
                              ? ServerConnection::locationText(ServerConnection::settings())
                              : QDir::toNativeSeparators(DataPath);
    m_panels[7]->setText(u" 데이터경로 : "_s + where);
    m_panels[7]->setToolTip(where);
    operatorRefresh();
}

void TFrmMain::loadPicture()
{
    // A missing or unreadable file leaves the current picture in place.
    const QString file = ProgramFolder::file(u"pic/main.jpg"_s);
    if (!QFile::exists(file))
        return;
    QPixmap pm(file);
    if (pm.isNull())
        return;
    m_picture = pm;
    m_image->setPixmap(m_picture);
}

QPixmap TFrmMain::builtInPicture()
{
    // The fallback background: a 1280x800 vertical green gradient, a distant green with a flag,
    // the application title in 96-pixel bold text and a 32-pixel subtitle under it. The label
    // scales it to the window.
    QPixmap pm(1280, 800);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(0x2e, 0x7d, 0x4a));
    g.setColorAt(0.65, QColor(0x1f, 0x6b, 0x3a));
    g.setColorAt(1, QColor(0x0d, 0x3b, 0x1e));
    p.fillRect(pm.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    // A green with its flag, far off.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4c, 0x9a, 0x5c));
    p.drawEllipse(QRectF(760, 560, 360, 90));
    p.setPen(QPen(Qt::white, 4));
    p.drawLine(QPointF(940, 600), QPointF(940, 470));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd9, 0x3a, 0x2b));
    p.drawPolygon(QPolygonF({QPointF(940, 470), QPointF(1010, 490), QPointF(940, 510)}));
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPixelSize(96);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 180, pm.width(), 140), Qt::AlignCenter, Startup::ApplicationTitle);
    QFont small = p.font();
    small.setPixelSize(32);
    small.setBold(false);
    p.setFont(small);
    p.drawText(QRect(0, 320, pm.width(), 60), Qt::AlignCenter, u"골프연습장 관리 프로그램"_s);
    return pm;
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    // m_closingDone makes the closing steps run at most once, even when close is called again.
    // This happens when LogOffClick closes the window and runCommand then sees no login and closes
    // it a second time. The event is always accepted, so closing cannot be refused.
    if (!m_closingDone) {
        m_closingDone = true;
        if (LoggedIn || m_endAfterLogOff)
            runClosingSteps();
    }
    event->accept();
}

void TFrmMain::runClosingSteps()
{
    const QDate today = Clock::today();
    // The year mark is written even when there is no data module; the backup turn needs one.
    ClosingSteps::writeYearMark(ProgramFolder::drivanaIni(), today);
    if (!Dm)
        return;
    bool due = false;
    // If taking the turn throws, the error is shown and due stays false, so no backup runs.
    // AutoBackupStep runs only when it is set.
    try {
        due = ClosingSteps::takeAutoBackupTurn(*Dm, today);
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
    }
    if (due && AutoBackupStep)
        AutoBackupStep(this);
}

QString TFrmMain::endQuestionText()
{
    return u"로그인하지 않으면 프로그램을 사용할 수 없습니다.\r\r프로그램을 종료하시겠습니까?"_s;
}

int TFrmMain::LogOffClick()
{
    // A desk shared by several operators: once logged off, nothing stays open to the one who left. The
    // login is asked until someone logs in or the program is ended as by "종  료", closing steps and all.
    m_loggedOff = true;
    OperatorName.clear();
    OperatorLevel.clear();
    operatorRefresh();
    for (;;) {
        if (LoginStep && LoginStep(this)) {
            m_loggedOff = false;
            operatorRefresh();
            return QDialog::Accepted;
        }
        if (Dialogs::confirm({Dialogs::Kind::Question, {}, endQuestionText(), true})) {
            m_endAfterLogOff = true;
            close();
            return QDialog::Rejected;
        }
        if (!LoginStep)
            return QDialog::Rejected;
    }
}

int TFrmMain::ExitClick()
{
    // Closing runs the closing steps through closeEvent while the operator is logged in.
    close();
    return QDialog::Accepted;
}

int TFrmMain::AboutClick()
{
    TFrmAbout frm(this);
    return frm.exec();
}

int TFrmMain::HelpClick()
{
    const QString file = ProgramFolder::file(u"Fitvana.chm"_s);
    if (QFile::exists(file)) {
        // The program folder becomes the current directory before the help file is opened. If the
        // file is missing, the download offer goes through the "HelpDown" command, which does
        // nothing when that command is not set.
        QDir::setCurrent(ProgramFolder::path());
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
        return QDialog::Accepted;
    }
    if (Dialogs::confirm(Dialogs::Kind::Question, u"도움말 파일이 없습니다. \r다운로드 할까요?"_s))
        runCommand(u"HelpDown"_s);
    return QDialog::Rejected;
}

int TFrmMain::UpdateClick()
{
    const QString file = ProgramFolder::file(u"Vanafix.exe"_s);
    if (QFile::exists(file)) {
        // Only the maker's utility runs: a file put there by anyone else is refused.
        if (const QString refused = SignedFile::check(file); !refused.isEmpty()) {
            Dialogs::message(u"업데이트 유틸리티의 서명을 확인할 수 없어 실행하지 않습니다.\r"_s + refused);
            return QDialog::Rejected;
        }
        // The utility is started detached, in the program folder, so it outlives this process.
        if (!QProcess::startDetached(file, {}, ProgramFolder::path())) {
            Dialogs::message(u"업데이트 유틸리티를 실행할 수 없습니다."_s);
            return QDialog::Rejected;
        }
        // The utility replaces this program: it ends without the closing steps.
        LoggedIn = false;
        close();
        return QDialog::Accepted;
    }
    // If the utility is missing, the download offer runs the "Download" command, which does
    // nothing when that command is not set.
    if (Dialogs::confirm(Dialogs::Kind::Information,
                         u"업데이트 유틸리티가 없습니다.\r\r유틸리티를 다운로드 할까요?"_s))
        runCommand(u"Download"_s);
    return QDialog::Rejected;
}

int TFrmMain::DataRebuildClick()
{
    TFrmDataRebuild frm(this);
    return frm.exec();
}

/*
 * Drives TFrmMain under a fixed clock with a fresh data module for each test. The global login and
 * automatic-backup steps are replaced with lambdas, so each test decides who logs in and counts
 * how often a backup is offered. start() runs the login, shows the window and waits for
 * activation. Tests then trigger menu actions by object name and read the status panels, Dialogs'
 * record, the setup row and the LastExec ini section. init saves both global steps and cleanup
 * restores them. An ordinary exit writes the year mark and may offer the backup; the other endings
 * tested here skip the backup.
 */
#include "AppState.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Dm.h"
#include "GuiTest.h"
#include "IniFile.h"
#include "InstallSettings.h"
#include "MinisignTool.h"
#include "ProgramFolder.h"
#include "ServerConnection.h"
#include "ShellHooks.h"
#include "Startup.h"
#include "SystemInfo.h"
#include "TFrmMain.h"
#include "TestDataModule.h"
#include "TestServer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// An operator the stand-in login lets in (or nobody, for a cancelled login).
std::function<bool(QWidget*)> loginAs(const QString& name, const QString& level)
{
    // LoggedIn is cleared before anything else, so a failed login never leaves it set. An empty
    // name returns false and keeps the previous OperatorName and OperatorLevel.
    return [name, level](QWidget*) {
        LoggedIn = false;
        if (name.isEmpty())
            return false;
        OperatorName = name;
        OperatorLevel = level;
        LoggedIn = true;
        return true;
    };
}

// Captions of a menu's entries in order, "-" for separators, sub-menus as "caption>".
QStringList captions(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? u"-"_s : a->text() + (a->menu() ? u">"_s : QString()));
    return out;
}

} // namespace

// The main window: its menu, the commands open to each operator level, start-up's last steps and closing.
class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDataModule> data;
    // Both pointers point into data and are cleared in cleanup before it is destroyed.
    TestFolder* folder = nullptr;
    TDm* dm = nullptr;
    // These hold the global steps as they were before the test; cleanup puts them back so later
    // tests see the originals.
    std::function<bool(QWidget*)> savedLogin;
    std::function<void(QWidget*)> savedBackup;
    // Counts calls of the backup step that init installs; tests expect 0 or 1.
    int backupShown = 0;

    // An absent key reads as "-", so a year mark that was never written compares as "-".
    QString iniValue(const QString& section, const QString& key)
    {
        TIniFile ini(folder->file(u"Drivana.ini"_s));
        return ini.readString(section, key, u"-"_s);
    }

    // Edits the first setup row in place. BackupDate is the last day a backup was offered, and
    // BackupChk is the period that closingSteps varies.
    void setSetup(const QString& backupDate, double backupChk)
    {
        dm->DbSetUp->first();
        dm->DbSetUp->edit();
        dm->DbSetUp->field(u"BackupDate"_s).setAsString(backupDate);
        dm->DbSetUp->field(u"BackupChk"_s).setAsFloat(backupChk);
        dm->DbSetUp->post();
    }

    // The refresh makes sure a change the window posted is read back.
    QString backupDate()
    {
        dm->DbSetUp->refresh();
        dm->DbSetUp->first();
        return dm->DbSetUp->field(u"BackupDate"_s).asString();
    }

    // Start-up's last steps: the login, then the window shown and activated.
    void start(TFrmMain& main, const QString& name, const QString& level)
    {
        // Set globally, so a later log-off in the same window reuses this operator unless the test
        // replaces the step. The login runs before the window is shown.
        LoginStep = loginAs(name, level);
        LoginStep(nullptr);
        main.show();
        // Polls the event loop until activation; the first-activation work runs there.
        QTRY_VERIFY(main.activated());
    }

private Q_SLOTS:
    void init()
    {
        data = std::make_unique<TestDataModule>();
        folder = &data->folder;
        dm = data->dm.get();
        // 2025-06-15 is the date the year mark and a moved backup date are compared against.
        Clock::setFixed(QDateTime(QDate(2025, 6, 15), QTime(18, 30)));
        LoggedIn = false;
        OperatorName.clear();
        OperatorLevel.clear();
        savedLogin = LoginStep;
        savedBackup = AutoBackupStep;
        backupShown = 0;
        // The step only counts, so no backup screen ever opens.
        AutoBackupStep = [this](QWidget*) { ++backupShown; };
        // The year mark is looked at by itself: start without one.
        TIniFile(folder->file(u"Drivana.ini"_s)).eraseSection(u"LastExec"_s);
        // On a server the automatic backup at exit is the named desk's; this desk is it.
        if (TestServer::active())
            TIniFile(folder->file(u"Install.ini"_s)).writeString(u"Database"_s, u"BackupAtExit"_s, u"1"_s);
    }
    void cleanup()
    {
        LoginStep = savedLogin;
        AutoBackupStep = savedBackup;
        LoggedIn = false;
        dm = nullptr;
        folder = nullptr;
        data.reset();
    }

    void menuInOrder()
    {
        TFrmMain main;
        QStringList top;
        for (const QAction* a : main.menuBar()->actions())
            top << a->text();
        QCOMPARE(top, (QStringList{u"관     리"_s, u"프로그램"_s, u"기초항목"_s, u"보고서"_s, u"자료관리"_s,
                                   u"도움말"_s}));
        QCOMPARE(captions(main.action(u"mnuManage"_s)->menu()),
                 (QStringList{u"회원 관리"_s, u"금전 출납"_s, u"로그 오프"_s, u"종  료"_s}));
        QCOMPARE(captions(main.action(u"mnuData"_s)->menu()),
                 (QStringList{u"자료 저장"_s, u"자료 정리"_s, u"자료 복구"_s, u"이전 자료 가져오기"_s,
                              u"금년생일 정리"_s, u"-"_s, u"방문자료 삭제"_s, u"등록자료 삭제"_s,
                              u"일일입장 삭제"_s, u"판매자료 삭제"_s, u"고객매출자료 삭제"_s, u"-"_s,
                              u"감사 기록"_s, u"감사 기록 정리"_s}));
        QCOMPARE(captions(main.action(u"mnuHelp"_s)->menu()),
                 (QStringList{u"About"_s, u"도움말"_s, u"프로그램 업데이트"_s, u"유틸리티 다운로드"_s,
                              u"우편번호 다운로드"_s, u"음성파일 다운로드"_s}));
        QCOMPARE(captions(main.action(u"mnuReport"_s)->menu()),
                 (QStringList{u"회원 관련>"_s, u"프로그램 관련>"_s, u"판매 관련>"_s, u"방문 관련>"_s,
                              u"라카 관련>"_s, u"일별 매출 합계"_s}));
        QCOMPARE(captions(main.action(u"mnuReportProgram"_s)->menu()),
                 (QStringList{u"프로그램 현황"_s, u"기간 프로그램 등록 현황"_s, u"기간 쿠폰  등록 현황"_s,
                              u"-"_s, u"프로그램별  등록회원 현황"_s, u"-"_s, u"일별 프로그램 등록 합계"_s,
                              u"월별 프로그램 등록 합계"_s, u"프로그램별 등록 합계"_s}));

        // Every report entry runs its catalogue number, in menu order.
        QList<int> run;
        // The runner records each catalogue number instead of printing a report.
        main.setReportRunner([&run](int report, QWidget*) { run << report; });
        // Each action named "Report" plus a number must pass that same number to the runner. This
        // list follows menu order, so 108 comes before 106 and 107.
        const QList<int> order{101, 102, 103, 104, 105, 108, 106, 107, 201, 202, 204, 205, 206,
                               207, 208, 301, 302, 303, 304, 305, 401, 402, 501, 502, 503, 601};
        for (int report : order)
            main.action(u"Report"_s + QString::number(report))->trigger();
        QCOMPARE(run, order);
        QCOMPARE(main.action(u"Report402"_s)->text(), u"고객별  방문횟수"_s);
    }

    void commandsByLevel_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("open");
        // Only the restricted level closes commands; an empty or unrecognised level leaves them
        // open.
        QTest::newRow("unrestricted") << u"제한없음"_s << true;
        QTest::newRow("restricted") << u"기능제한"_s << false;
        QTest::newRow("no level") << u""_s << true;
        QTest::newRow("unknown level") << u"기타"_s << true;
    }
    void commandsByLevel()
    {
        QFETCH(QString, level);
        QFETCH(bool, open);
        TFrmMain main;
        // A command opens only when a handler is set; Customer and Backup have none below, so they
        // stay disabled.
        for (const QString& name : {u"Account"_s, u"Program"_s, u"Setup"_s, u"ProgramInit"_s})
            main.setCommand(name, [](QWidget*) { return 1; });
        main.setReportRunner([](int, QWidget*) {});
        start(main, u"kim"_s, level);

        for (const QString& name : {u"Account"_s, u"Program"_s, u"Setup"_s, u"mnuReport"_s})
            QCOMPARE(main.action(name)->isEnabled(), open);
        // ProgramInit and the first report entry stay enabled at every level, even when the report
        // menu itself is disabled.
        QCOMPARE(main.action(u"ProgramInit"_s)->isEnabled(), true);
        QCOMPARE(main.action(u"Report101"_s)->isEnabled(), true);
        // No screen behind the command: closed to everyone, never a stand-in.
        QCOMPARE(main.action(u"Customer"_s)->isEnabled(), false);
        QCOMPARE(main.action(u"Backup"_s)->isEnabled(), false);
        for (const QString& name :
             {u"LogOff"_s, u"Exit"_s, u"About"_s, u"Help"_s, u"Update"_s, u"DataRebuild"_s})
            QVERIFY2(main.action(name)->isEnabled(), qPrintable(name));
        // Panel 1 shows the operator name and panel 3 the level.
        QCOMPARE(main.panel(1)->text(), u"kim"_s);
        QCOMPARE(main.panel(3)->text(), level);
    }

    void logOffChangesTheOperator()
    {
        TFrmMain main;
        main.setCommand(u"Account"_s, [](QWidget*) { return 1; });
        start(main, u"part-timer"_s, u"기능제한"_s);
        // The window starts with a restricted operator. After the log-off it re-evaluates its
        // commands for the unrestricted one.
        QVERIFY(!main.action(u"Account"_s)->isEnabled());

        LoginStep = loginAs(u"owner"_s, u"제한없음"_s);
        main.action(u"LogOff"_s)->trigger();
        QVERIFY(main.action(u"Account"_s)->isEnabled());
        QVERIFY(main.action(u"mnuReport"_s)->isEnabled());
        QCOMPARE(main.panel(1)->text(), u"owner"_s);

        // While logged off nothing is open and nobody is shown; a cancelled login asks whether to end the
        // program, and No asks for the login again.
        int logins = 0;
        bool openDuringLogin = true;
        // Counts calls and samples the window while the login runs. The first call fails; the
        // queued false answers No to ending the program; the second call logs in a restricted
        // operator.
        LoginStep = [&](QWidget*) {
            ++logins;
            openDuringLogin = main.action(u"Account"_s)->isEnabled() || main.action(u"Exit"_s)->isEnabled() ||
                              !main.panel(1)->text().isEmpty();
            return logins == 2 && loginAs(u"clerk"_s, u"기능제한"_s)(nullptr);
        };
        Dialogs::queueConfirm(false);
        main.action(u"LogOff"_s)->trigger();
        QCOMPARE(logins, 2);
        QVERIFY(!openDuringLogin);
        QVERIFY(main.isVisible());
        QCOMPARE(main.panel(1)->text(), u"clerk"_s);
        QVERIFY(!main.action(u"Account"_s)->isEnabled());
        QVERIFY(main.action(u"Exit"_s)->isEnabled());
        // Only one question, the end question, with No as its default. While the program keeps
        // running, neither the backup nor the year mark happens.
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown()[0].text, TFrmMain::endQuestionText());
        QVERIFY(Dialogs::shown()[0].defaultNo);
        QCOMPARE(backupShown, 0);
        QCOMPARE(iniValue(u"LastExec"_s, u"0"_s), u"-"_s);
    }

    // Ending the program from the login of a log-off is an ordinary exit: the year mark and the due
    // automatic backup.
    void endingAtTheLogOffLoginIsAnOrdinaryExit()
    {
        // The last offer is 14 days before the clock with a 7-day period, so the exit is due to
        // offer the backup.
        setSetup(u"2025-06-01"_s, 7);
        TFrmMain main;
        start(main, u"owner"_s, u"제한없음"_s);
        // An empty name makes the login after the log-off fail, and the queued true answers Yes to
        // ending.
        LoginStep = loginAs(QString(), QString());
        Dialogs::queueConfirm(true);
        main.action(u"LogOff"_s)->trigger();
        QVERIFY(!main.isVisible());
        QCOMPARE(iniValue(u"LastExec"_s, u"0"_s), u"2025-06-15"_s);
        QCOMPARE(backupShown, 1);
    }

    void cancelledLoginEndsAtFirstActivation()
    {
        // A period of 0 would offer a backup at any ordinary exit. So backupShown staying 0 shows
        // that a cancelled first login skips the closing steps, and BackupDate stays as it was
        // set.
        setSetup(u"2025-06-15"_s, 0);
        TFrmMain main;
        start(main, QString(), QString());
        // The window hides after it has been shown, so QTRY waits on the event loop.
        QTRY_VERIFY(!main.isVisible());
        QCOMPARE(iniValue(u"LastExec"_s, u"0"_s), u"-"_s);
        QCOMPARE(backupShown, 0);
        QCOMPARE(backupDate(), u"2025-06-15"_s);
    }

    void firstActivationShowsBusinessAndSeller()
    {
        dm->DbUser->first();
        dm->DbUser->edit();
        dm->DbUser->field(u"Sangho"_s).setAsString(u"푸른골프연습장"_s);
        dm->DbUser->post();
        {
            QFile f(folder->file(u"SaleInfo.ini"_s));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Only Name is written, so the Tel shown on panel 5 comes from the install default.
            f.write(u"[SalesInfo]\nName = 한빛시스템\n"_s.toUtf8());
        }
        // The picture goes to pic/main.jpg under the program folder; the window is expected to
        // load it at its 64 by 48 size.
        QVERIFY(QDir(folder->path()).mkdir(u"pic"_s));
        QImage pic(64, 48, QImage::Format_RGB32);
        pic.fill(Qt::blue);
        QVERIFY(pic.save(folder->file(u"pic/main.jpg"_s)));

        TFrmMain main;
        start(main, u"kim"_s, u"제한없음"_s);
        QCOMPARE(main.windowTitle(), u"푸른골프연습장"_s);
        QCOMPARE(main.panel(0)->text(), u"관리자"_s);
        QCOMPARE(main.panel(2)->text(), u"권한"_s);
        QCOMPARE(main.panel(4)->text(), u"판매자"_s);
        // Panel 5 joins the seller name, two spaces and "Tel:" with the default Tel value.
        QCOMPARE(main.panel(5)->text(), u"한빛시스템  Tel:"_s + InstallSettings::saleInfoDefault(u"Tel"_s));
        QVERIFY(main.panel(6)->text().startsWith(u"버전 : "_s));
        if (TestServer::active()) // the server, named by its database
            QCOMPARE(main.panel(7)->text(), u" 데이터경로 : 서버 %1 (%2:5432)"_s.arg(
                                                ServerConnection::settings().database, TestServer::folder()));
        else
            QCOMPARE(main.panel(7)->text(), u" 데이터경로 : "_s + QDir::toNativeSeparators(DataPath));
        QCOMPARE(main.picture().size(), QSize(64, 48));
        QVERIFY(main.windowState() & Qt::WindowMaximized);
    }

    void closingSteps_data()
    {
        QTest::addColumn<QString>("lastOffer");
        QTest::addColumn<double>("backupChk");
        QTest::addColumn<bool>("offered");
        // With the clock on 06-15: period 0 offers every time; an offer on 06-08 is 7 days old,
        // which meets a period of 7; 06-12 is only 3 days old, so there is no offer.
        QTest::newRow("period 0 offers at every exit") << u"2025-06-15"_s << 0.0 << true;
        QTest::newRow("seven days after the last offer") << u"2025-06-08"_s << 7.0 << true;
        QTest::newRow("three days after the last offer") << u"2025-06-12"_s << 7.0 << false;
    }
    void closingSteps()
    {
        QFETCH(QString, lastOffer);
        QFETCH(double, backupChk);
        QFETCH(bool, offered);
        setSetup(lastOffer, backupChk);
        TFrmMain main;
        start(main, u"kim"_s, u"제한없음"_s);
        QVERIFY(main.close());
        QCOMPARE(backupShown, offered ? 1 : 0);
        // Moved when offered, even though the backup screen did nothing.
        QCOMPARE(backupDate(), offered ? u"2025-06-15"_s : lastOffer);
        // An ordinary close writes the clock's date under key "0" and "False" under key "1".
        QCOMPARE(iniValue(u"LastExec"_s, u"0"_s), u"2025-06-15"_s);
        QCOMPARE(iniValue(u"LastExec"_s, u"1"_s), u"False"_s);
    }

    void updateUtilityEndsWithoutClosingSteps()
    {
        setSetup(u"2025-06-15"_s, 0);
        const QString utility = folder->file(u"Vanafix.exe"_s);
        {
            QFile f(utility);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A shell script that creates "started" in its working directory, so that file
            // appearing in the program folder shows both that the utility ran and where.
            f.write("#!/bin/sh\ntouch started\n");
        }
        QVERIFY(QFile::setPermissions(utility, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QTemporaryDir keys;
        // Two key pairs. Only maker's public key goes into Install.ini, so a signature by forger
        // must be refused just like an unsigned file.
        const MinisignTool maker(keys.path(), u"maker"_s);
        const MinisignTool forger(keys.path(), u"forger"_s);
        {
            QFile ini(folder->file(u"Install.ini"_s));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[Download]\nPublicKey=" + maker.publicKeyLine().toUtf8() + "\n");
        }
        TFrmMain main;
        start(main, u"kim"_s, u"제한없음"_s);

        // Not signed, or not by the maker: refused, and the program goes on.
        main.action(u"Update"_s)->trigger();
        QVERIFY(forger.sign(utility));
        main.action(u"Update"_s)->trigger();
        QVERIFY(main.isVisible());
        QVERIFY(LoggedIn);
        // The two refusals are the unsigned case and the forged case; the first is the signature
        // message checked next.
        QCOMPARE(Dialogs::shown().size(), 2);
        QVERIFY(Dialogs::shown()[0].text.startsWith(
            u"업데이트 유틸리티의 서명을 확인할 수 없어 실행하지 않습니다."_s));
        QVERIFY(!QFile::exists(folder->file(u"started"_s)));

        QVERIFY(maker.sign(utility));
        main.action(u"Update"_s)->trigger();
        // With maker's signature the utility starts. The window closes and logs out, with no
        // backup and no year mark.
        QVERIFY(!main.isVisible());
        QVERIFY(!LoggedIn);
        QCOMPARE(backupShown, 0);
        QCOMPARE(iniValue(u"LastExec"_s, u"0"_s), u"-"_s);
        // Started in the program folder.
        QTRY_VERIFY(QFile::exists(folder->file(u"started"_s)));
    }

    void missingHelpAndUtilityOfferTheDownload()
    {
        TFrmMain main;
        int helpDown = 0;
        int download = 0;
        main.setCommand(u"HelpDown"_s, [&helpDown](QWidget*) { return ++helpDown; });
        main.setCommand(u"Download"_s, [&download](QWidget*) { return ++download; });
        start(main, u"kim"_s, u"제한없음"_s);

        // No and then Yes, so only the second answer calls the download command, and each counter
        // ends at 1.
        Dialogs::queueConfirm(false);
        main.action(u"Help"_s)->trigger();
        Dialogs::queueConfirm(true);
        main.action(u"Help"_s)->trigger();
        QCOMPARE(helpDown, 1);

        Dialogs::queueConfirm(false);
        main.action(u"Update"_s)->trigger();
        Dialogs::queueConfirm(true);
        main.action(u"Update"_s)->trigger();
        QCOMPARE(download, 1);
        QVERIFY(main.isVisible());

        const QList<Dialogs::Shown>& shown = Dialogs::shown();
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown[0].kind, Dialogs::Kind::Question);
        QCOMPARE(shown[0].text, u"도움말 파일이 없습니다. \r다운로드 할까요?"_s);
        // The utility prompt is recorded as an Information dialog and the help prompt as a
        // Question; each holds its own \r line breaks.
        QCOMPARE(shown[2].kind, Dialogs::Kind::Information);
        QCOMPARE(shown[2].text, u"업데이트 유틸리티가 없습니다.\r\r유틸리티를 다운로드 할까요?"_s);
    }

    void settingsCommandKeepsOrDropsTheRow()
    {
        TFrmMain main;
        int answer = 0;
        // Leaves DbSetUp in edit state with BirthChk 5 when the answer is 1 and 9 when it is 0.
        // The window must then post the row for 1 and cancel it for 0.
        main.setCommand(u"Setup"_s, [this, &answer](QWidget*) {
            dm->DbSetUp->first();
            dm->DbSetUp->edit();
            dm->DbSetUp->field(u"BirthChk"_s).setAsFloat(answer == 1 ? 5 : 9);
            return answer;
        });
        start(main, u"kim"_s, u"제한없음"_s);
        answer = 1;
        main.action(u"Setup"_s)->trigger();
        answer = 0;
        main.action(u"Setup"_s)->trigger();
        // The row is back in browse state, and after a refresh it still holds 5, so the second
        // edit was dropped.
        QCOMPARE(dm->DbSetUp->state(), TDataSet::State::Browse);
        dm->DbSetUp->refresh();
        QCOMPARE(dm->DbSetUp->field(u"BirthChk"_s).asFloat(), 5.0);
    }

    void zipcodeDownloadThatLogsOutEndsTheProgram()
    {
        TFrmMain main;
        bool replace = false;
        // Clearing LoggedIn inside the command is what makes the window end; the first call stays
        // logged in and the window stays open.
        main.setCommand(u"ZipcodeDownload"_s, [&replace](QWidget*) {
            if (replace)
                LoggedIn = false;
            return 1;
        });
        start(main, u"kim"_s, u"제한없음"_s);
        main.action(u"ZipcodeDownload"_s)->trigger();
        QVERIFY(main.isVisible());
        replace = true;
        main.action(u"ZipcodeDownload"_s)->trigger();
        QVERIFY(!main.isVisible());
        QCOMPARE(backupShown, 0);
    }

    void platformText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("text");
        // "6.1.0-18-amd64" gives major.minor 6.1, with the rest shown as "0.18-amd64" in brackets.
        // "5.15" has nothing after the minor, giving "(0.)". Text with no version shape passes
        // through unchanged.
        QTest::newRow("kernel with build and flavour") << u"6.1.0-18-amd64"_s << u"Linux 6.1 (0.18-amd64)"_s;
        QTest::newRow("major and minor only") << u"5.15"_s << u"Linux 5.15 (0.)"_s;
        QTest::newRow("not a version") << u"unknown"_s << u"Linux unknown"_s;
    }
    void platformText()
    {
        QFETCH(QString, version);
        QFETCH(QString, text);
        QCOMPARE(SystemInfo::platformText(u"Linux"_s, version), text);
        // 16 GiB plus 5 bytes divided by 1024 twice gives 16,384 with the remainder dropped,
        // printed with a thousands separator.
        QCOMPARE(SystemInfo::memoryText(qint64(16) * 1024 * 1024 * 1024 + 5), u"16,384 MB"_s);
    }

    void aboutShowsSellerAndSystem()
    {
        {
            QFile f(folder->file(u"SaleInfo.ini"_s));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The About box should turn Home and Email into links, with a "Mailto:" prefix on the
            // address.
            f.write(
                u"[SalesInfo]\nHome = http://127.0.0.1/range\nEmail = desk@example.kr\nName = 한빛시스템\n"
                u"Tel = 02-123-4567\n"_s.toUtf8());
        }
        TFrmMain main;
        start(main, u"kim"_s, u"제한없음"_s);
        QStringList seen;
        bool closedByPicture = false;
        // Runs while the modal About box is open: it reads six labels, then clicks the picture,
        // which must close the box before the trigger returns.
        const auto watch = whenModalShown([&](QWidget* w) {
            for (const char* name : {"lblHome", "lblEmail", "lblSeller", "lblTel", "lblMemory", "lblHeading"})
                seen << w->findChild<QLabel*>(QString::fromLatin1(name))->text();
            QCOMPARE(w->windowTitle(), u"프로그램 정보"_s);
            QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
            QTest::mouseClick(w->findChild<QLabel*>(u"Image1"_s), Qt::LeftButton);
            closedByPicture = !w->isVisible();
        });
        main.action(u"About"_s)->trigger();
        QVERIFY(closedByPicture);
        QCOMPARE(seen.size(), 6);
        QVERIFY(seen[0].contains(u"href=\"http://127.0.0.1/range\""_s));
        QVERIFY(seen[1].contains(u"href=\"Mailto:desk@example.kr\""_s));
        QCOMPARE(seen[2], u"한빛시스템"_s);
        QCOMPARE(seen[3], u"02-123-4567"_s);
        // Only the unit is checked, since the memory figure depends on the machine.
        QVERIFY(seen[4].endsWith(u" MB"_s));
        QCOMPARE(seen[5], u"이 프로그램은 다음 사용자가 사용중입니다."_s);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

#include "AppState.h"
#include "BackupJob.h"
#include "Clock.h"
#include "DataSafetyHooks.h"
#include "Dialogs.h"
#include "Dm.h"
#include "KeyCopyReminder.h"
#include "RestoreJob.h"
#include "SafetyFixture.h"
#include "TFrmAutoBackup.h"
#include "TFrmBackup.h"
#include "TFrmRestore.h"
#include "TestDataModule.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;
using namespace SafetyFixture;

namespace {

// A program folder with its data folder made by the start-up steps and the data module open on it.
struct Desk : TestDataModule
{
    Desk() : TestDataModule(QDateTime(QDate(2024, 5, 1), QTime(10, 30, 0))) { LoggedIn = true; }
    ~Desk()
    {
        dm.reset();
        LoggedIn = false;
    }

    QString dbFile() const { return QDir(DataPath).filePath(u"Drivana.db"_s); }

    void setBackupPath(const QString& path)
    {
        dm->DbSetUp->edit();
        dm->DbSetUp->field(u"BackupPath"_s).setAsString(path);
        dm->DbSetUp->post();
    }
    void addMembers(int first, int last)
    {
        for (int i = first; i <= last; ++i) {
            dm->DbGomast->append();
            dm->DbGomast->field(u"Gono"_s).setAsString(u"%1"_s.arg(i, 6, 10, QLatin1Char('0')));
            dm->DbGomast->field(u"Name"_s).setAsString(u"회원%1"_s.arg(i));
            dm->DbGomast->post();
        }
    }
    void removeMember(const QString& gono)
    {
        QVERIFY(dm->DbGomast->locate(u"Gono"_s, gono));
        dm->DbGomast->remove();
    }
    // The members as the data module shows them, "Gono:Name" in key order.
    QStringList members() const
    {
        QStringList rows;
        TTable* t = dm->DbGomast;
        if (!t->active())
            return {u"<closed>"_s};
        t->setIndexFieldNames(u"Gono"_s);
        for (t->first(); !t->eof(); t->next())
            rows << t->field(u"Gono"_s).asString() + u':' + t->field(u"Name"_s).asString();
        return rows;
    }
    QStringList safetyArchives() const
    {
        return QDir(folder.file(u"Backup"_s)).entryList({u"Auto_*.zip"_s}, QDir::Files);
    }
};

QStringList memberRows(int first, int last)
{
    QStringList rows;
    for (int i = first; i <= last; ++i)
        rows << u"%1:회원%2"_s.arg(i, 6, 10, QLatin1Char('0')).arg(i);
    return rows;
}

QStringList listed(const QWidget& screen)
{
    QStringList items;
    const auto* list = screen.findChild<QListWidget*>(u"lstFiles"_s);
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

QString statusOf(const QWidget& screen)
{
    return screen.findChild<QLabel*>(u"lblStatus"_s)->text();
}

QPushButton* button(const QWidget& screen, const QString& name)
{
    return screen.findChild<QPushButton*>(name);
}

// The restore screen with the operator's file choice answered by the test.
class RestoreScreen : public TFrmRestore
{
public:
    QString answer;
    int asked = 0;

protected:
    QString chooseArchive() override
    {
        ++asked;
        return answer;
    }
};

} // namespace

class TestSafetyScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // "저장" packs the data folder into the configured backup folder while the screen keeps painting with
    // its buttons disabled and refuses to close; the archive holds the members posted before it.
    void backupScreen_data()
    {
        QTest::addColumn<QString>("setting"); // relative to the program folder; empty: no setting
        QTest::addColumn<QString>("folder");
        QTest::newRow("setting empty") << QString() << u"Backup"_s;
        QTest::newRow("setting elsewhere") << u"Saved/Deep"_s << u"Saved/Deep"_s;
    }
    void backupScreen()
    {
        QFETCH(QString, setting);
        QFETCH(QString, folder);
        Desk desk;
        // A set folder that is not there yet is made once the operator says so.
        const QStringList asked = setting.isEmpty()
                                      ? QStringList()
                                      : QStringList{BackupJob::newFolderQuestion(desk.folder.file(setting))};
        if (!setting.isEmpty())
            Dialogs::queueConfirm(true);
        QVERIFY(desk.dm);
        desk.setBackupPath(setting.isEmpty() ? QString() : desk.folder.file(setting));
        desk.addMembers(1, 3);
        QVERIFY(writeFile(QDir(DataPath).filePath(u"Memo.txt"_s), "memo"));

        TFrmBackup screen;
        QCOMPARE(screen.windowTitle(), u"자료 백업"_s);
        QCOMPARE(screen.findChild<QLabel*>(u"lblNotice"_s)->text(),
                 u"주의) 회원의 사진 자료는 백업하지 않습니다."_s);
        QCOMPARE(button(screen, u"btnSave"_s)->text(), u"저장"_s);
        QCOMPARE(button(screen, u"btnCancel"_s)->text(), u"취소"_s);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));

        // Runs from inside the job at each repaint: what the operator sees meanwhile.
        QStringList statusesMeanwhile;
        bool saveEnabledMeanwhile = false;
        bool closedMeanwhile = false;
        QTimer probe;
        connect(&probe, &QTimer::timeout, &screen, [&] {
            const QString status = statusOf(screen);
            if (!status.isEmpty() && !statusesMeanwhile.contains(status))
                statusesMeanwhile << status;
            saveEnabledMeanwhile = saveEnabledMeanwhile || button(screen, u"btnSave"_s)->isEnabled();
            screen.reject();
            closedMeanwhile = closedMeanwhile || !screen.isVisible();
        });
        probe.start(0);
        QTest::mouseClick(button(screen, u"btnSave"_s), Qt::LeftButton);
        probe.stop();

        const QString archive = desk.folder.file(folder + u"/240501_103000.zip"_s);
        QVERIFY(QFile::exists(archive));
        QCOMPARE(statusesMeanwhile,
                 (QStringList{BackupJob::compressingText(u"Drivana.db"_s),
                              BackupJob::compressingText(u"Memo.txt"_s), BackupJob::savingText()}));
        QVERIFY(!saveEnabledMeanwhile);
        QVERIFY(!closedMeanwhile);

        const QJsonObject inspected = pythonInspect(archive, u"Drivana.db"_s, desk.folder.file(u"copy.db"_s));
        QCOMPARE(inspected.value(u"bad"_s), QJsonValue(QJsonValue::Null));
        QCOMPARE(entryNames(inspected), (QStringList{u"Drivana.db"_s, u"Memo.txt"_s}));
        QCOMPARE(rowsOf(desk.folder.file(u"copy.db"_s)), memberRows(1, 3));

        // The key is not in the archive: until a copy is confirmed, each backup says so.
        QCOMPARE(Dialogs::shownTexts(),
                 (asked + QStringList{u"2 개의 파일을 압축하였습니다."_s, KeyCopyReminder::question()}));
        QVERIFY(KeyCopyReminder::due());
        QCOMPARE(screen.findChild<QLineEdit*>(u"edPath"_s)->text(), QDir::toNativeSeparators(archive));
        QCOMPARE(screen.findChild<QLabel*>(u"lblImagePath"_s)->text(),
                 u"사진저장 폴더 : "_s + QDir::toNativeSeparators(ImagePath));
        QCOMPARE(listed(screen), (QStringList{u"Drivana.db"_s, u"Memo.txt"_s}));
        QCOMPARE(screen.findChild<QProgressBar*>(u"pbTotal"_s)->value(), 100);
        QCOMPARE(statusOf(screen), QString());
        QVERIFY(button(screen, u"btnSave"_s)->isEnabled());
        QVERIFY(screen.isVisible());

        QTest::mouseClick(button(screen, u"btnCancel"_s), Qt::LeftButton);
        QVERIFY(!screen.isVisible());
    }

    // The automatic backup starts by itself once shown, reports in its status line and stays until "종료".
    // Its folder: the program's own Backup is made unasked, also for the default an older row kept as the
    // path of another computer's installation, which is not made; a set folder that is missing is asked
    // about with No as the default, and No makes no folder and no archive.
    void autoBackup_data()
    {
        QTest::addColumn<QString>("setting"); // {P} the program folder
        QTest::addColumn<bool>("there");      // the set folder exists beforehand
        QTest::addColumn<int>("answer");      // to the question: -1 none asked, 0 No, 1 Yes
        QTest::addColumn<QString>("folder");  // where the archive goes; empty: none is made
        QTest::addColumn<QString>("notMade"); // a folder that must not come into being
        QTest::newRow("program's Backup") << QString() << false << -1 << u"{P}/Backup"_s << QString();
        QTest::newRow("another computer's default")
            << u"{P}/gone/Drivana/Backup"_s << false << -1 << u"{P}/Backup"_s << u"{P}/gone"_s;
        QTest::newRow("set folder there") << u"{P}/Auto"_s << true << -1 << u"{P}/Auto"_s << QString();
        QTest::newRow("set folder missing, made")
            << u"{P}/USB/Backups"_s << false << 1 << u"{P}/USB/Backups"_s << QString();
        QTest::newRow("set folder missing, declined")
            << u"{P}/USB/Backups"_s << false << 0 << QString() << u"{P}/USB"_s;
    }
    void autoBackup()
    {
        QFETCH(QString, setting);
        QFETCH(bool, there);
        QFETCH(int, answer);
        QFETCH(QString, folder);
        QFETCH(QString, notMade);
        Desk desk;
        QVERIFY(desk.dm);
        auto place = [&](QString text) { return text.replace(u"{P}"_s, desk.folder.path()); };
        desk.setBackupPath(place(setting));
        if (there)
            QVERIFY(QDir().mkpath(place(setting)));
        desk.addMembers(1, 2);
        if (answer >= 0)
            Dialogs::queueConfirm(answer == 1);

        TFrmAutoBackup screen;
        QCOMPARE(screen.windowTitle(), u"자료 백업"_s);
        QVERIFY(!button(screen, u"btnSave"_s));
        QCOMPARE(button(screen, u"btnClose"_s)->text(), u"종료"_s);
        screen.show();
        QTRY_VERIFY(screen.finished());

        if (answer >= 0) {
            QCOMPARE(Dialogs::shownTexts(), QStringList{BackupJob::newFolderQuestion(place(setting))});
            QVERIFY(Dialogs::shown().first().defaultNo);
        } else {
            QCOMPARE(Dialogs::shownTexts(), QStringList());
        }
        if (folder.isEmpty()) {
            QCOMPARE(statusOf(screen), u" 백업 폴더가 없어 백업하지 않았습니다."_s);
            QCOMPARE(listed(screen), QStringList());
        } else {
            QCOMPARE(statusOf(screen), u" 1 개의 파일을 압축하였습니다."_s);
            QCOMPARE(listed(screen), QStringList{u"Drivana.db"_s});
            QVERIFY(QFile::exists(place(folder) + u"/240501_103000.zip"_s));
        }
        if (!notMade.isEmpty())
            QVERIFY(!QFileInfo::exists(place(notMade)));
        QVERIFY(screen.isVisible());

        // Enter ends it once the job is done.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QTRY_COMPARE(QApplication::focusWidget(), button(screen, u"btnClose"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!screen.isVisible());
        QCOMPARE(screen.result(), int(QDialog::Accepted));
    }

    // A backup restored over changed data brings its rows back into the open data module; the data as it
    // was goes into exactly one safety archive beside the program, whatever the backup folder setting.
    void restoreBringsRowsBack()
    {
        Desk desk;
        QVERIFY(desk.dm);
        desk.setBackupPath(desk.folder.file(u"Saved"_s));
        desk.addMembers(1, 3);
        const BackupResult backup = DataSafetyHooks::BackupJobFor(*desk.dm).run();
        QVERIFY(backup.done());

        desk.addMembers(4, 5);
        desk.removeMember(u"000001"_s);
        QCOMPARE(desk.members(), memberRows(2, 5));

        Clock::setFixed(QDateTime(QDate(2024, 5, 1), QTime(11, 0, 0)));
        RestoreScreen screen;
        QCOMPARE(screen.windowTitle(), u"자료복구"_s);
        screen.answer = backup.archivePath;
        screen.show();
        Dialogs::queueConfirm(true);
        QTest::mouseClick(button(screen, u"btnRestore"_s), Qt::LeftButton);

        QCOMPARE(Dialogs::shownTexts(), (QStringList{RestoreJob::confirmText(), u"압축 풀기 완료 : 1"_s}));
        QCOMPARE(desk.members(), memberRows(1, 3));
        QVERIFY(LoggedIn);
        QCOMPARE(listed(screen), QStringList{u"Drivana.db"_s});
        QCOMPARE(statusOf(screen), QString());
        QVERIFY(button(screen, u"btnRestore"_s)->isEnabled());

        // The data module writes to the restored file.
        desk.addMembers(9, 9);
        QCOMPARE(desk.members(), memberRows(1, 3) + memberRows(9, 9));

        QCOMPARE(desk.safetyArchives(), QStringList{u"Auto_240501_110000.zip"_s});
        const QString safety = desk.folder.file(u"Backup/Auto_240501_110000.zip"_s);
        pythonInspect(safety, u"Drivana.db"_s, desk.folder.file(u"before.db"_s));
        QCOMPARE(rowsOf(desk.folder.file(u"before.db"_s)), memberRows(2, 5));
    }

    // Declining the question or cancelling the file choice changes nothing.
    void restoreNotStarted_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("asked");
        QTest::newRow("question declined") << false << 0;
        QTest::newRow("file choice cancelled") << true << 1;
    }
    void restoreNotStarted()
    {
        QFETCH(bool, yes);
        QFETCH(int, asked);
        Desk desk;
        QVERIFY(desk.dm);
        desk.addMembers(1, 2);

        RestoreScreen screen;
        screen.show();
        Dialogs::queueConfirm(yes);
        QTest::mouseClick(button(screen, u"btnRestore"_s), Qt::LeftButton);

        QCOMPARE(screen.asked, asked);
        QCOMPARE(Dialogs::shownTexts(), QStringList{RestoreJob::confirmText()});
        QVERIFY(Dialogs::shown().first().defaultNo);
        QCOMPARE(desk.safetyArchives(), QStringList());
        QCOMPARE(desk.members(), memberRows(1, 2));
    }

    // An archive that is unsafe, damaged, holds no database, or whose database is not sound or not this
    // program's is refused with the reason; the live data stays as it was, open, and the operator stays
    // logged in.
    void restoreRefused_data()
    {
        QTest::addColumn<QString>("build"); // Python body writing the archive at p; %1 a copy of the database
        QTest::addColumn<QString>("reason");
        // The copy of the live database changed by `sql`, stored as Drivana.db.
        auto copyOfLive = [](const QString& sql) -> QString {
            return u"import sqlite3\nc = sqlite3.connect('%1')\nc.executescript('"_s + sql +
                   u"')\nc.close()\nwith zipfile.ZipFile(p, 'w') as z: z.write('%1', 'Drivana.db')\n"_s;
        };
        QTest::newRow("entry climbing out")
            << u"z = zipfile.ZipFile(p, 'w')\nz.writestr('../evil.db', b'x')\nz.close()\n"_s
            << u"상위 폴더(..)를 가리키는 항목이 있습니다 : ../evil.db"_s;
        QTest::newRow("not an archive") << u"open(p, 'wb').write(b'not a zip at all' * 10)\n"_s
                                        << u"ZIP 압축 파일이 아니거나 손상된 파일입니다."_s;
        QTest::newRow("old table files only")
            << u"z = zipfile.ZipFile(p, 'w')\nz.writestr('Visit.DB', b'paradox')\nz.close()\n"_s
            << u"이 프로그램의 백업 파일이 아닙니다. 데이터베이스 파일이 없습니다 : Drivana.db"_s;
        QTest::newRow("database fails its check")
            << u"z = zipfile.ZipFile(p, 'w')\nz.writestr('Drivana.db', b'SQLite format 3\\x00' + b'\\x01' * 5000)\nz.close()\n"_s
            << u"데이터베이스에 문제가 있거나, 프로그램 버전과 맞지 않습니다. ("_s;
        QTest::newRow("another program's database") << uR"(import sqlite3, os, tempfile
f = os.path.join(tempfile.mkdtemp(), 'Drivana.db')
c = sqlite3.connect(f)
c.execute('CREATE TABLE Other (a)')
c.commit()
c.close()
z = zipfile.ZipFile(p, 'w')
z.write(f, 'Drivana.db')
z.close()
)"_s << u"데이터베이스에 문제가 있거나, 프로그램 버전과 맞지 않습니다. (테이블이 없습니다 : Account)"_s;
        QTest::newRow("a table missing")
            << copyOfLive(u"DROP TABLE Visit"_s)
            << u"데이터베이스에 문제가 있거나, 프로그램 버전과 맞지 않습니다. (테이블이 없습니다 : Visit)"_s;
    }
    void restoreRefused()
    {
        QFETCH(QString, build);
        QFETCH(QString, reason);
        Desk desk;
        QVERIFY(desk.dm);
        desk.addMembers(1, 4);
        const QString copy = desk.folder.file(u"copy.db"_s);
        QString error;
        QVERIFY2(DataSafetyHooks::SnapshotFor(*desk.dm)(copy, &error), qPrintable(error));
        const QMap<QString, QByteArray> before = contentsOf(DataPath);
        const QString archive = desk.folder.file(u"hostile.zip"_s);
        QVERIFY(pythonBuild(archive, build.contains(u"%1"_s) ? build.arg(copy) : build));

        RestoreScreen screen;
        screen.answer = archive;
        screen.show();
        Dialogs::queueConfirm(true);
        QTest::mouseClick(button(screen, u"btnRestore"_s), Qt::LeftButton);

        const QStringList shown = Dialogs::shownTexts();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(
            shown.at(1).startsWith(u"이 압축 파일로는 복구할 수 없습니다. 기존 자료는 그대로 두었습니다."_s),
            qPrintable(shown.at(1)));
        QVERIFY2(shown.at(1).contains(reason), qPrintable(shown.at(1)));
        QCOMPARE(desk.members(), memberRows(1, 4));
        QCOMPARE(contentsOf(DataPath).keys(), before.keys());
        QCOMPARE(readFile(desk.dbFile()), before.value(u"Drivana.db"_s));
        QVERIFY(!QFile::exists(desk.folder.file(u"evil.db"_s)));
        QVERIFY(LoggedIn);
        QVERIFY(desk.dm->Database.isOpen());
        QVERIFY(button(screen, u"btnRestore"_s)->isEnabled());

        // Still the working data module.
        desk.addMembers(5, 5);
        QCOMPARE(desk.members(), memberRows(1, 5));
    }
};

QTEST_MAIN(TestSafetyScreens)
#include "tst_safetyscreens.moc"

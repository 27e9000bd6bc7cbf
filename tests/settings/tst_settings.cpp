/*
 * Drives the setup screen TFrmSetup, the user screen TFrmUser and SaleInfo::read through real
 * widgets, then checks what reaches the Setup and User tables and the folder's ini file. Every
 * test builds its own Fixture, so each starts from a fresh data folder with a fixed clock.
 * typeText and retype send key presses, plus input method commits for Korean text. Modal screens
 * opened by execute are driven from whenModalShown callbacks, and Dialogs::shownTexts records the
 * message boxes that were shown. The checks read rows through a separate TTable, so they see what
 * was posted rather than the screen's edit buffer.
 */
#include "AutoUpdate.h"
#include "Dialogs.h"
#include "Dm.h"
#include "GuiTest.h"
#include "Helpers.h"
#include "IniFile.h"
#include "SaleInfo.h"
#include "TFrmSetup.h"
#include "TFrmUser.h"
#include "TestDataModule.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A data folder with every table and the Setup row, the data module open on it, the clock fixed.
struct Fixture : TestDataModule
{
    // A fixed clock makes the BackupDate written on first apply predictable;
    // firstApplyCreatesTheRow compares it.
    Fixture() : TestDataModule(QDateTime(QDate(2024, 6, 3), QTime(9, 0))) {}

    // Tests set the UPDATE/AUTO key before opening TFrmSetup, because when the key is missing the
    // screen asks a question on open, as autoSwitchAskedWhenMissing shows.
    void setAuto(int value)
    {
        TIniFile(folder.file(u"Drivana.ini"_s)).writeInteger(u"UPDATE"_s, u"AUTO"_s, value);
    }
    QString autoValue() const
    {
        // '(missing)' tells an absent key apart from one stored as empty.
        return TIniFile(folder.file(u"Drivana.ini"_s)).readString(u"UPDATE"_s, u"AUTO"_s, u"(missing)"_s);
    }

    // The row as stored, read through a component of its own.
    QString stored(const QString& table, const QString& field)
    {
        // A table object separate from the data module's own, so the check reads what the database
        // holds after posting.
        TTable t(dm->Database, table);
        t.open();
        // An empty table yields a readable '(no row)' that fails the comparison, instead of
        // reading a field from no record.
        if (t.isEmpty())
            return u"(no row)"_s;
        t.first();
        return t.field(field).asString();
    }
    int rows(const QString& table)
    {
        TTable t(dm->Database, table);
        t.open();
        return t.recordCount();
    }
};

void select(QComboBox* box, const QString& value)
{
    // findText gives -1 when the text is not in the list. QVERIFY2 then fails the test naming the
    // value and returns before setCurrentIndex.
    const int i = box->findText(value);
    QVERIFY2(i >= 0, qPrintable(value));
    box->setCurrentIndex(i);
}

// Latin text as keys; Korean text as the input method hands it over, committed syllables.
void typeText(QWidget* w, const QString& text)
{
    // ASCII characters go out as key clicks. Anything else is sent as a one-character input method
    // commit, so '푸른연습장' arrives as five commit events.
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, char(c.unicode()));
        } else {
            QInputMethodEvent e;
            e.setCommitString(QString(c));
            QApplication::sendEvent(w, &e);
        }
    }
}

void retype(QLineEdit* edit, const QString& text)
{
    // Focus first, so that the select, the delete and the typed keys all land in this edit.
    edit->setFocus();
    edit->selectAll();
    // Clearing the selection first means the new text replaces the old value instead of being
    // appended to it.
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void setupScreenShowsTheRowAndItsLists()
    {
        Fixture f;
        QVERIFY(f.dm);
        f.setAuto(1);
        TFrmSetup frm;
        QVERIFY(showActive(&frm));
        const auto items = [](QComboBox* box) {
            QStringList out;
            for (int i = 0; i < box->count(); ++i)
                out << box->itemText(i);
            return out;
        };
        // Each list is compared in order, including the trailing 'NONE' entry.
        QCOMPARE(
            items(child<QComboBox>(&frm, u"cbReader"_s)),
            QStringList({u"KBTYPE"_s, u"KT2220"_s, u"JST1320"_s, u"WMR-100"_s, u"MST1222"_s, u"NONE"_s}));
        QCOMPARE(items(child<QComboBox>(&frm, u"cbPort"_s)),
                 QStringList({u"COM1"_s, u"COM2"_s, u"COM3"_s, u"COM4"_s, u"COM5"_s, u"COM6"_s, u"COM7"_s,
                              u"COM8"_s, u"NONE"_s}));
        QCOMPARE(items(child<QComboBox>(&frm, u"cbPrinter"_s)),
                 QStringList({u"YJ_360S/T"_s, u"SRP-350"_s, u"NONE"_s}));
        QCOMPARE(items(child<QComboBox>(&frm, u"cbPort2"_s)), QStringList({u"COM1"_s, u"COM2"_s, u"NONE"_s}));
        // The defaults of a new data folder.
        QCOMPARE(child<QComboBox>(&frm, u"cbReader"_s)->currentText(), u"KBTYPE"_s);
        QCOMPARE(child<QComboBox>(&frm, u"cbPort"_s)->currentText(), u"NONE"_s);
        QCOMPARE(child<QLineEdit>(&frm, u"edReadStart"_s)->text(), u"1"_s);
        QCOMPARE(child<QLineEdit>(&frm, u"edReadEnd"_s)->text(), u"5"_s);
        // The new folder's default shows as the Backup folder inside the data folder.
        QCOMPARE(child<QLineEdit>(&frm, u"edBackupPath"_s)->text(), f.folder.file(u"Backup"_s));
        QVERIFY(child<QCheckBox>(&frm, u"chkAutoUpdate"_s)->isChecked());
        QVERIFY(Dialogs::shownTexts().isEmpty());
        // Opened at a size that shows every field, the backup folder's path whole.
        auto* path = child<QLineEdit>(&frm, u"edBackupPath"_s);
        QVERIFY(frm.width() >= frm.sizeHint().width());
        // The edit must be at least 8 pixels wider than the width of its text.
        QVERIFY2(path->width() >= path->fontMetrics().horizontalAdvance(path->text()) + 8,
                 qPrintable(u"%1 for %2"_s.arg(path->width()).arg(path->text())));
    }

    void duplicatePorts_data()
    {
        QTest::addColumn<QString>("readerPort");
        QTest::addColumn<QString>("printerPort");
        QTest::addColumn<bool>("accepted");
        // Only the same real port chosen for both devices is refused; 'NONE' on both sides is
        // accepted.
        QTest::newRow("same COM2") << u"COM2"_s << u"COM2"_s << false;
        QTest::newRow("same COM1") << u"COM1"_s << u"COM1"_s << false;
        QTest::newRow("both NONE") << u"NONE"_s << u"NONE"_s << true;
        QTest::newRow("different") << u"COM1"_s << u"COM2"_s << true;
        QTest::newRow("reader only") << u"COM8"_s << u"NONE"_s << true;
    }
    void duplicatePorts()
    {
        QFETCH(QString, readerPort);
        QFETCH(QString, printerPort);
        QFETCH(bool, accepted);
        Fixture f;
        QVERIFY(f.dm);
        f.setAuto(0);
        TFrmSetup frm;
        QVERIFY(showActive(&frm));
        select(child<QComboBox>(&frm, u"cbPort"_s), readerPort);
        select(child<QComboBox>(&frm, u"cbPort2"_s), printerPort);
        // A changed value that shows whether apply wrote anything: a refused apply leaves BirthChk
        // at 1.
        retype(child<QLineEdit>(&frm, u"edBirthChk"_s), u"7"_s);
        QTest::mouseClick(child<QPushButton>(&frm, u"btnApply"_s), Qt::LeftButton);

        // A refused apply keeps the screen open; an accepted one closes it.
        QCOMPARE(frm.isVisible(), !accepted);
        QCOMPARE(Dialogs::shownTexts(),
                 accepted ? QStringList()
                          : QStringList{u"포트가 중복설정되었습니다.\r\r포트설정을 다시 하세요"_s});
        // On refusal, both ports keep the stored 'NONE', so none of the form's values are saved.
        QCOMPARE(f.stored(u"Setup"_s, u"Port"_s), accepted ? readerPort : u"NONE"_s);
        QCOMPARE(f.stored(u"Setup"_s, u"Port2"_s), accepted ? printerPort : u"NONE"_s);
        QCOMPARE(f.stored(u"Setup"_s, u"BirthChk"_s), accepted ? u"7"_s : u"1"_s);
    }

    void firstApplyCreatesTheRow()
    {
        Fixture f;
        QVERIFY(f.dm);
        f.setAuto(0);
        // Setup starts with no row, so apply must insert one rather than edit an existing row.
        f.dm->DbSetUp->emptyTable();
        TFrmSetup frm;
        QVERIFY(showActive(&frm));
        // A new row gets the backup folder beside the program before anything is typed.
        QCOMPARE(child<QLineEdit>(&frm, u"edBackupPath"_s)->text(), f.folder.file(u"Backup"_s));
        // Enter walks the fields: from the start box to the end box.
        auto* start = child<QLineEdit>(&frm, u"edReadStart"_s);
        retype(start, u"3"_s);
        // Return moves focus on to the next field instead of applying.
        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&frm, u"edReadEnd"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"8"_s);
        select(child<QComboBox>(&frm, u"cbReader"_s), u"MST1222"_s);
        child<QCheckBox>(&frm, u"chkPrinterUse"_s)->setFocus();
        // Space toggles the focused check box, and the stored field holds the text 'True'.
        QTest::keyClick(child<QCheckBox>(&frm, u"chkPrinterUse"_s), Qt::Key_Space);
        QTest::mouseClick(child<QPushButton>(&frm, u"btnApply"_s), Qt::LeftButton);

        QVERIFY(!frm.isVisible());
        QCOMPARE(f.rows(u"Setup"_s), 1);
        QCOMPARE(f.stored(u"Setup"_s, u"ReadStart"_s), u"3"_s);
        QCOMPARE(f.stored(u"Setup"_s, u"ReadEnd"_s), u"8"_s);
        QCOMPARE(f.stored(u"Setup"_s, u"Reader"_s), u"MST1222"_s);
        QCOMPARE(f.stored(u"Setup"_s, u"PrinterUse"_s), u"True"_s);
        // BackupDate gets the fixture's fixed day. BackupPath stays empty even though the screen
        // showed the Backup folder.
        QCOMPARE(f.stored(u"Setup"_s, u"BackupDate"_s), u"2024-06-03"_s);
        QCOMPARE(f.stored(u"Setup"_s, u"BackupPath"_s), QString());
    }

    // The backup folder as the screen shows and keeps it: the program folder's own Backup shows as that
    // folder and is kept empty, so that it moves with the program, and so is the default an older row
    // holds as the path of another computer's installation; a set folder shows and stays as typed.
    void backupPathShownAndKept_data()
    {
        QTest::addColumn<QString>("stored"); // {P} is the program folder
        QTest::addColumn<QString>("typed");  // over the field; empty: left alone
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("kept");
        QTest::newRow("program's Backup") << QString() << QString() << u"{P}/Backup"_s << QString();
        // The stored path points into a 'gone' folder that does not exist. It shows as the
        // program's Backup and is saved as empty.
        QTest::newRow("another computer's default")
            << u"{P}/gone/Drivana/Backup"_s << QString() << u"{P}/Backup"_s << QString();
        QTest::newRow("set folder") << u"{P}/Saved"_s << QString() << u"{P}/Saved"_s << u"{P}/Saved"_s;
        QTest::newRow("folder typed")
            << QString() << u"{P}/USB/백업"_s << u"{P}/Backup"_s << u"{P}/USB/백업"_s;
        // Typing the program's own Backup over a set folder clears the stored value back to empty.
        QTest::newRow("program's Backup typed again")
            << u"{P}/Saved"_s << u"{P}/Backup"_s << u"{P}/Saved"_s << QString();
    }
    void backupPathShownAndKept()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, kept);
        Fixture f;
        QVERIFY(f.dm);
        f.setAuto(0);
        auto place = [&](QString text) { return text.replace(u"{P}"_s, f.folder.path()); };
        // The path is stored in the Setup row before the screen opens, so the screen shows the
        // stored value.
        f.dm->DbSetUp->edit();
        f.dm->DbSetUp->field(u"BackupPath"_s).setAsString(place(stored));
        f.dm->DbSetUp->post();

        TFrmSetup frm;
        QVERIFY(showActive(&frm));
        auto* path = child<QLineEdit>(&frm, u"edBackupPath"_s);
        QCOMPARE(path->text(), place(shown));
        if (!typed.isEmpty())
            retype(path, place(typed));
        QTest::mouseClick(child<QPushButton>(&frm, u"btnApply"_s), Qt::LeftButton);

        QVERIFY(!frm.isVisible());
        QCOMPARE(f.stored(u"Setup"_s, u"BackupPath"_s), place(kept));
        // Neither showing nor keeping the other computer's path may create that folder.
        QVERIFY(!QFileInfo::exists(f.folder.file(u"gone"_s)));
    }

    void numericBoxRefusesText()
    {
        Fixture f;
        QVERIFY(f.dm);
        f.setAuto(0);
        TFrmSetup frm;
        QVERIFY(showActive(&frm));
        auto* birth = child<QLineEdit>(&frm, u"edBirthChk"_s);
        // A letter in the numeric box is refused on Return with ConversionErrorText. Focus goes
        // back to the box, and QTRY_COMPARE retries the check until it does.
        retype(birth, u"1a"_s);
        QTest::keyClick(birth, Qt::Key_Return);
        QCOMPARE(Dialogs::shownTexts(), QStringList{ConversionErrorText(u"1a"_s)});
        QTRY_COMPARE(QApplication::focusWidget(), birth);

        // Apply checks the same box again: it shows the error once more, keeps the screen open and
        // leaves the stored BirthChk at 1.
        Dialogs::clearShown();
        QTest::mouseClick(child<QPushButton>(&frm, u"btnApply"_s), Qt::LeftButton);
        QVERIFY(frm.isVisible());
        QCOMPARE(Dialogs::shownTexts(), QStringList{ConversionErrorText(u"1a"_s)});
        QCOMPARE(f.stored(u"Setup"_s, u"BirthChk"_s), u"1"_s);
    }

    void autoSwitchAskedWhenMissing_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void autoSwitchAskedWhenMissing()
    {
        QFETCH(bool, yes);
        Fixture f;
        QVERIFY(f.dm);
        // A new folder has no switch, so opening the screen will ask.
        QVERIFY(!AutoUpdate::read());
        // Queues the answer to the next question. The screen asks exactly once, writes '1' or '0'
        // to the ini file and ticks the box to match.
        Dialogs::queueConfirm(yes);
        TFrmSetup frm;
        QVERIFY(showActive(&frm));
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().kind, Dialogs::Kind::Question);
        QCOMPARE(Dialogs::shown().first().text, u"프로그램 실행시 새로운 버전을\r\n확인하시겠습니까?"_s);
        QCOMPARE(f.autoValue(), yes ? u"1"_s : u"0"_s);
        QCOMPARE(child<QCheckBox>(&frm, u"chkAutoUpdate"_s)->isChecked(), yes);
    }

    // Closing with the window's close button keeps the switch but drops the table edits.
    void closeButtonWritesSwitchOnly()
    {
        Fixture f;
        QVERIFY(f.dm);
        f.setAuto(1);
        // TFrmSetup::execute blocks until the screen closes, so the callback acts on the screen
        // once it shows. watch keeps that callback alive for this scope.
        const auto watch = whenModalShown([](QWidget* w) {
            auto* box = child<QCheckBox>(w, u"chkAutoUpdate"_s);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            retype(child<QLineEdit>(w, u"edBackupChk"_s), u"30"_s);
            // Closing without Apply writes the unticked switch as '0', but cancels the BackupChk
            // edit. DbSetUp returns to Browse with its buffer back at '0', so no edit is left
            // pending.
            w->close();
        });
        TFrmSetup::execute();
        QCOMPARE(f.autoValue(), u"0"_s);
        QCOMPARE(f.stored(u"Setup"_s, u"BackupChk"_s), u"0"_s);
        QCOMPARE(f.dm->DbSetUp->state(), TDataSet::State::Browse);
        QCOMPARE(f.dm->DbSetUp->field(u"BackupChk"_s).asString(), u"0"_s);

        // Ticked again and applied: both are kept.
        const auto watch2 = whenModalShown([](QWidget* w) {
            // The second run ticks the box back on and applies, so both the switch and the table
            // change are kept.
            auto* box = child<QCheckBox>(w, u"chkAutoUpdate"_s);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            retype(child<QLineEdit>(w, u"edBackupChk"_s), u"30"_s);
            QTest::mouseClick(child<QPushButton>(w, u"btnApply"_s), Qt::LeftButton);
        });
        TFrmSetup::execute();
        QCOMPARE(f.autoValue(), u"1"_s);
        QCOMPARE(f.stored(u"Setup"_s, u"BackupChk"_s), u"30"_s);
    }

    void businessIdentity()
    {
        Fixture f;
        QVERIFY(f.dm);
        // A new folder has no User row, so the first apply must insert one.
        QCOMPARE(f.rows(u"User"_s), 0);
        const auto watch = whenModalShown([](QWidget* w) {
            QCOMPARE(w->windowTitle(), u"사용자 정보"_s);
            auto* name = child<QLineEdit>(w, u"edSangho"_s);
            name->setFocus();
            typeText(name, u"푸른연습장"_s);
            QTest::keyClick(name, Qt::Key_Return);
            // Return and then Down each move focus on to the next field.
            QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w, u"edSaNo"_s));
            QTest::keyClicks(QApplication::focusWidget(), u"123-45-67890"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w, u"edUptae"_s));
            // A Korean address line of its forty bytes shows whole.
            auto* juso = child<QLineEdit>(w, u"edJuso1"_s);
            retype(juso, u"서울특별시 중구 세종대로 열한길 연습장"_s);
            // A long Korean address must fit inside the edit's width without scrolling.
            QVERIFY(juso->width() > juso->fontMetrics().horizontalAdvance(juso->text()));
            retype(juso, u"서울시 중구"_s);
            // Enter on the focused "적용" presses it, as F9 does anywhere on the screen.
            auto* apply = child<QPushButton>(w, u"btnApply"_s);
            apply->setFocus();
            // Return on the focused apply button presses it.
            QTest::keyClick(apply, Qt::Key_Return);
        });
        TFrmUser::execute();
        QCOMPARE(f.rows(u"User"_s), 1);
        QCOMPARE(f.stored(u"User"_s, u"Sangho"_s), u"푸른연습장"_s);
        QCOMPARE(f.stored(u"User"_s, u"SaNo"_s), u"123-45-67890"_s);
        QCOMPARE(f.stored(u"User"_s, u"Juso1"_s), u"서울시 중구"_s);

        // Esc leaves the row as it was.
        const auto watch2 = whenModalShown([](QWidget* w) {
            auto* name = child<QLineEdit>(w, u"edSangho"_s);
            QCOMPARE(name->text(), u"푸른연습장"_s);
            retype(name, u"다른이름"_s);
            // Esc closes the screen without saving. Both the stored row and DbUser's own field
            // keep the earlier name.
            QTest::keyClick(name, Qt::Key_Escape);
        });
        TFrmUser::execute();
        QCOMPARE(f.rows(u"User"_s), 1);
        QCOMPARE(f.stored(u"User"_s, u"Sangho"_s), u"푸른연습장"_s);
        QCOMPARE(f.dm->DbUser->field(u"Sangho"_s).asString(), u"푸른연습장"_s);

        const auto userWatch = whenModalShown([](QWidget* w) {
            auto* tel = child<QLineEdit>(w, u"edTel"_s);
            retype(tel, u"02-123-4567"_s);
            // F9 applies from inside a text field, with no need to move focus to the button.
            QTest::keyClick(tel, Qt::Key_F9);
        });
        TFrmUser::execute();
        QCOMPARE(f.stored(u"User"_s, u"Tel"_s), u"02-123-4567"_s);
    }

    void saleInfo_data()
    {
        // An empty text makes write return early, so the file is not created at all.
        QTest::addColumn<QString>("saleInfoIni"); // empty: no file
        QTest::addColumn<QString>("installIni");
        QTest::addColumn<QStringList>("expected"); // home, email, name, tel
        const QStringList builtIn = {u"https://www.drivana.example"_s, u"support@drivana.example"_s,
                                     u"드리바나"_s, u"1588-0000"_s};
        QTest::newRow("no file") << QString() << QString() << builtIn;
        QTest::newRow("name only") << u"[SalesInfo]\nName=골프상사\n"_s << QString()
                                   << QStringList{builtIn[0], builtIn[1], u"골프상사"_s, builtIn[3]};
        QTest::newRow("all four") << u"[SalesInfo]\nHome=http://a\nEmail=b@c\nName=상사\nTel=02-1\n"_s
                                  << QString() << QStringList{u"http://a"_s, u"b@c"_s, u"상사"_s, u"02-1"_s};
        // The Name in SaleInfo.ini wins over Install.ini's Name. The Tel missing there is taken
        // from Install.ini, and the home and email present in neither file fall back to the
        // built-in values.
        QTest::newRow("installation default")
            << u"[SalesInfo]\nName=골프상사\n"_s << u"[SalesInfo]\nTel=031-555-0101\nName=무시됨\n"_s
            << QStringList{builtIn[0], builtIn[1], u"골프상사"_s, u"031-555-0101"_s};
    }
    void saleInfo()
    {
        QFETCH(QString, saleInfoIni);
        QFETCH(QString, installIni);
        QFETCH(QStringList, expected);
        // Uses a bare TestFolder with no data module, since only the two ini files are read.
        TestFolder folder;
        const auto write = [&folder](const QString& name, const QString& text) {
            if (text.isEmpty())
                return;
            QFile file(folder.file(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file is written as UTF-8 bytes, so the Korean names must read back as written.
            file.write(text.toUtf8());
        };
        write(u"SaleInfo.ini"_s, saleInfoIni);
        write(u"Install.ini"_s, installIni);
        const SaleInfo info = SaleInfo::read();
        QCOMPARE((QStringList{info.home, info.email, info.name, info.tel}), expected);
    }
};

// A full application, since these tests show widgets and move focus between them.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"

/*
 * Drives the import screen the way a user would. The Screen subclass makes the button, the folder
 * field and the report reachable, and it returns a fixed folder instead of asking for one. Answers
 * are queued in Dialogs before each key press, so the confirmation questions are answered in order
 * and their texts are recorded for checking.
 */
#include "AppState.h"
#include "Dialogs.h"
#include "Dm.h"
#include "OldFolderFixture.h"
#include "TFrmImportOld.h"
#include "TestDataModule.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The using-declarations lift the protected widgets into public view, and chooseFolder is
// overridden to hand back `folder` without opening a chooser.
class Screen : public TFrmImportOld
{
public:
    QString folder;
    using TFrmImportOld::btnImport;
    using TFrmImportOld::edtFolder;
    using TFrmImportOld::memReport;

protected:
    QString chooseFolder() override { return folder; }
};

// The refresh comes before the count so that rows written by the import, outside this table
// object, are counted.
int members(TDm& dm)
{
    dm.DbGomast->refresh();
    return dm.DbGomast->recordCount();
}

} // namespace

class TestImportScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The report is on the screen when the question comes; No keeps the data as it was, Yes replaces it.
    void showsTheReportBeforeReplacing()
    {
        TestDataModule t;
        LoggedIn = true;
        QTemporaryDir old;
        QVERIFY(OldFolderFixture::writeOldFolder(old.path()));
        TTable& gomast = *t.dm->DbGomast;
        gomast.append();
        gomast.field(u"Gono"_s).setAsString(u"77777"_s);
        gomast.post();

        Screen screen;
        screen.folder = old.path();
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));

        // Over data: asked first, then the report, then No.
        Dialogs::queueConfirm(true);
        Dialogs::queueConfirm(false);
        QTest::keyClick(screen.btnImport, Qt::Key_Space);
        QCOMPARE(Dialogs::pendingAnswers(), 0);
        const QList<Dialogs::Shown> asked = Dialogs::shown();
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked.at(0).text.startsWith(u"현재 자료 폴더에 자료가 있습니다."_s));
        QVERIFY(asked.at(0).defaultNo);
        QVERIFY2(asked.at(1).text.endsWith(u"가져온 자료로 바꾸시겠습니까?"_s), qPrintable(asked.at(1).text));
        QVERIFY(asked.at(1).text.startsWith(u"읽을 수 없는 테이블이 있습니다."_s));
        // The report line reads 4 rows, 3 imported and 1 refused, which matches the fixture's four
        // Gomast rows with a repeated No.
        QVERIFY(screen.memReport->toPlainText().contains(u"GoMast\tGomast.DB\t4\t3\t1"_s));
        QCOMPARE(members(*t.dm), 1);

        Dialogs::clearShown();
        Dialogs::queueConfirm(true);
        Dialogs::queueConfirm(true);
        QTest::keyClick(screen.btnImport, Qt::Key_Space);
        QCOMPARE(Dialogs::shownTexts().last(), u"이전 자료를 가져왔습니다."_s);
        // After Yes, the three imported members replace the single 77777 row.
        QCOMPARE(members(*t.dm), 3);
        QVERIFY(LoggedIn);
        LoggedIn = false;
    }

    void refusesAFolderWithoutTables()
    {
        TestDataModule t;
        QTemporaryDir empty;
        Screen screen;
        // The path is typed into the field directly, and no answers are queued, so only the
        // refusal message can appear.
        screen.edtFolder->setText(empty.path());
        screen.show();
        QTest::keyClick(screen.btnImport, Qt::Key_Space);
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{u"이전 프로그램의 자료 폴더가 아닙니다.\r\r테이블(.DB) 파일이 없습니다."_s});
    }
};

QTEST_MAIN(TestImportScreen)
#include "tst_importscreen.moc"

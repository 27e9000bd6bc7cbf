/*
 * Tests the birthday screen against a test data module. Each slot fills GoMast through the shared
 * TDm, builds the screen and clicks its run button. It then checks three things: the dialog texts
 * recorded by Dialogs, the progress bar, and the fields written back. Dialogs::clearShown comes
 * right before each click, so only that run's messages are compared.
 */
#include "Clock.h"
#include "Dialogs.h"
#include "Dm.h"
#include "RefuseTrigger.h"
#include "TFrmBirthDayCalcu.h"
#include "TestDataModule.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFrmBirthDayCalcu : public QObject
{
    Q_OBJECT

    static QPushButton* button(QWidget& screen, const QString& name)
    {
        return screen.findChild<QPushButton*>(name);
    }

    // Appends and posts one complete GoMast row, so each member is stored before the next append
    // starts.
    static void addMember(TDm& dm, const QString& gono, const QString& birthDay, const QString& mark)
    {
        dm.DbGomast->append();
        dm.DbGomast->field(u"Gono"_s).setAsString(gono);
        dm.DbGomast->field(u"BirthDay"_s).setAsString(birthDay);
        dm.DbGomast->field(u"bEm"_s).setAsString(mark);
        dm.DbGomast->post();
    }

private Q_SLOTS:
    void runsAndReportsCompletion()
    {
        TestDataModule data;
        TDm& dm = *data.dm;
        // A fixed clock pins the current year to 2025, so the computed birthdays and ages below
        // are constant.
        Clock::setFixed(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
        // Numbers are zero-padded to four digits, so 7 becomes 0007. Every third member (3, 6, …,
        // 39) gets the other mark, which makes 13 of the 40 lunar.
        for (int i = 1; i <= 40; ++i)
            addMember(dm, u"%1"_s.arg(i, 4, 10, QChar(u'0')), u"1980-05-17"_s, i % 3 ? u"양"_s : u"음"_s);

        TFrmBirthDayCalcu screen;
        QCOMPARE(screen.windowTitle(), u"금년 생일 정리"_s);
        QVERIFY(screen.findChild<QLabel*>());
        QCOMPARE(screen.findChild<QLabel*>()->text(), u"금년 생일를 양력으로 정리합니다."_s);
        QCOMPARE(button(screen, u"btnRun"_s)->text(), u"정리"_s);
        QCOMPARE(button(screen, u"btnClose"_s)->text(), u"닫기"_s);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));

        Dialogs::clearShown();
        QTest::mouseClick(button(screen, u"btnRun"_s), Qt::LeftButton);
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"완료 되었습니다."_s});
        // One progress step per member, so both the maximum and the final value are 40.
        QCOMPARE(screen.progressBar()->maximum(), 40);
        QCOMPARE(screen.progressBar()->value(), 40);
        dm.DbGomast->first();
        QCOMPARE(dm.DbGomast->field(u"yBirthDay"_s).asString(), u"2025-05-17"_s);
        // 46 = 2025 − 1980 + 1.
        QCOMPARE(dm.DbGomast->field(u"Nai"_s).asInteger(), 46);
        // Record 2 is the third row, member 0003, which carries the lunar mark since 3 % 3 == 0.
        dm.DbGomast->moveTo(2);
        QCOMPARE(dm.DbGomast->field(u"yBirthDay"_s).asString(), u"2025-06-12"_s); // lunar 2025-05-17
        QVERIFY(button(screen, u"btnRun"_s)->isEnabled());

        QTest::mouseClick(button(screen, u"btnClose"_s), Qt::LeftButton);
        QVERIFY(!screen.isVisible());
    }

    void emptyTableShowsNothing()
    {
        TestDataModule data; // the screen works on its data module
        TFrmBirthDayCalcu screen;
        screen.show();
        Dialogs::clearShown();
        QTest::mouseClick(button(screen, u"btnRun"_s), Qt::LeftButton);
        // With no members the run shows no dialog at all, not even the completion message.
        QCOMPARE(Dialogs::shownTexts(), QStringList());
    }

    void engineErrorShowsItsMessage()
    {
        TestDataModule data;
        TDm& dm = *data.dm;
        addMember(dm, u"0001"_s, u"1980-05-17"_s, u"양"_s);
        addMember(dm, u"0002"_s, u"1981-05-17"_s, u"양"_s);
        // A trigger refuses the update of member 0002 only, with the given message.
        refuseWrites(dm.Database, u"refuse"_s, u"GoMast"_s, u"UPDATE"_s, u"OLD.Gono = '0002'"_s,
                     u"디스크가 가득 찼습니다"_s);
        TFrmBirthDayCalcu screen;
        screen.show();
        Dialogs::clearShown();
        QTest::mouseClick(button(screen, u"btnRun"_s), Qt::LeftButton);
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"디스크가 가득 찼습니다"_s});
        // Member 0001 was processed before the refusal, so the bar stops at 1 and the engine's
        // text is shown unchanged.
        QCOMPARE(screen.progressBar()->value(), 1);
    }
};

QTEST_MAIN(TestFrmBirthDayCalcu)
#include "tst_frmbirthdaycalcu.moc"

/*
 * Qt Test cases that drive the program registration, program input and trainer input screens with
 * key presses, then check both what the widgets show and what lands in the database. Each test
 * gets a fixture opened in init and closed in cleanup. It seeds rows, reloads the data module and
 * puts the table into insert or edit state before building the form, because each form works on
 * that current row. Keys always go to the focused widget, so each step first waits for the
 * expected focus by object name before sending the next key. Stored results are read back as one
 * joined line per query, so a single comparison covers every column.
 */
#include "../members/ScreenKeys.h"
#include "AmountEdit.h"
#include "DateEdit.h"
#include "GridColumns.h"
#include "GuiTest.h"
#include "MemberKinds.h"
#include "ProgramRegistration.h"
#include "ProgramsFixture.h"
#include "TFrmChoiceList.h"
#include "TFrmDamdang.h"
#include "TFrmDamdangInput.h"
#include "TFrmGoInput.h"
#include "TFrmProRegistry.h"
#include "TFrmProgramInPut.h"
#include "Trainers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Returns an empty name when no widget has focus, so a QTRY_COMPARE on the focus keeps polling
// instead of dereferencing null.
QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Sends one key to whatever widget has focus; the int is cast back to Qt::Key so Qt::Key_Return
// and similar values can be passed directly.
void key(int k)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
}

// Enter on the field opens its choice list; `downs` rows down, then Enter chooses (or Esc leaves it).
void chooseFromList(int downs, bool escape = false)
{
    // The handler is registered before the Enter below, because that key press opens the list as a
    // modal dialog; watch keeps it registered until this function returns. With downs 0 the first
    // row is chosen.
    const auto watch = whenModalShown<TFrmChoiceList>([downs, escape](TFrmChoiceList* list) {
        // Down counts from the list's first row, so downs 1 picks the second row, for example
        // program 0002 or trainer 0002 in registrationByKeys.
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(list->grid(), Qt::Key_Down);
        QTest::keyClick(list->grid(), escape ? Qt::Key_Escape : Qt::Key_Return);
    });
    key(Qt::Key_Return);
}

} // namespace

// The registration, program and trainer input screens driven by keys as the desk's operator drives them.
class TestProgramScreens : public QObject
{
    Q_OBJECT
    ProgramsFixture f;

    template <typename W = QWidget> static W* w(QWidget* form, const QString& name)
    {
        return child<W>(form, name);
    }

    // Returns false when the form never becomes the active window, and QVERIFY turns that into a
    // failure; focusName and key both rely on QApplication::focusWidget, which belongs to the
    // active window.
    static bool show(QWidget* form)
    {
        form->show();
        QApplication::setActiveWindow(form);
        return QTest::qWaitForWindowActive(form);
    }

private Q_SLOTS:
    // Each test starts from a freshly opened fixture; cleanup closes it so no rows carry over to
    // the next test.
    void init() { QVERIFY(f.open()); }
    void cleanup() { f.close(); }

    // Each row gives the screen's frame, the wanted top and the rectangle placeBeside must return
    // on a 1600 by 1000 screen for a 400 by 220 list.
    void choiceListPlacedBesideTheScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<int>("top");
        QTest::addColumn<QRect>("placed");
        // A 1600 x 1000 screen, a list of 400 x 220.
        QTest::newRow("right of the screen") << QRect(100, 100, 500, 300) << 150 << QRect(603, 150, 400, 220);
        // A frame from 1000 to 1500 leaves only 100 pixels on the right, too few for 400, so the
        // list goes to the frame's left, from x 596 to 996.
        QTest::newRow("left where the right is short")
            << QRect(1000, 100, 500, 300) << 150 << QRect(596, 150, 400, 220);
        // A frame from 300 to 1250 leaves under 400 on both sides; the right is roomier, so the
        // list starts at 1253 and is narrowed to 346 to end at the screen's edge.
        QTest::newRow("neither side: the right, roomier, narrowed")
            << QRect(300, 100, 950, 300) << 150 << QRect(1253, 150, 346, 220);
        // A frame from 400 to 1350 leaves about 247 on the right and 396 on the left, so the list
        // starts at 0 and is narrowed to 396.
        QTest::newRow("neither side: the left, roomier, narrowed")
            << QRect(400, 100, 950, 300) << 150 << QRect(0, 150, 396, 220);
        // A frame from 200 to 1400 leaves under 200 on each side, so the list keeps its full 400
        // width at x 0 and overlaps the frame.
        QTest::newRow("neither side wide enough: over the screen's edge")
            << QRect(200, 0, 1200, 800) << 150 << QRect(0, 150, 400, 220);
        // A top of 900 would put the bottom at 1120, past 1000, so the top is raised to 779 and
        // the list's last row ends at 999.
        QTest::newRow("kept above the screen's bottom")
            << QRect(100, 100, 500, 300) << 900 << QRect(603, 779, 400, 220);
    }

    void choiceListPlacedBesideTheScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(int, top);
        QFETCH(QRect, placed);
        // placeBeside is called directly with the screen's area, so the placement rules are
        // checked without showing any window.
        QCOMPARE(TFrmChoiceList::placeBeside(frame, QRect(0, 0, 1600, 1000), QSize(400, 220), top), placed);
    }

    // Program 0002 costs 150,000 and runs 3 months, and trainer 0002 is chosen. The start is typed
    // as 20240531 and the paid amount lowered to 100,000. After 적용 the member's OutPay goes from
    // 20,000 to 170,000 and MiPay from 0 to 50,000.
    void registrationByKeys()
    {
        f.member(u"000001"_s, MemberKinds::Period, {{u"OutPay"_s, 20'000}, {u"MiPay"_s, 0}});
        f.program(u"0001"_s, u"1개월 회원권"_s, 1, 90'000);
        f.program(u"0002"_s, u"3개월 레슨"_s, 3, 150'000);
        f.trainer(u"0001"_s, u"김코치"_s);
        f.trainer(u"0002"_s, u"이코치"_s);
        f.reload();
        // appendNew puts a new Registry row for the current member into insert state before the
        // form is built; the form shows that row, with the member's name already in Name.
        ProgramRegistration::appendNew(*f.dm);
        TFrmProRegistry form;
        QVERIFY(show(&form));
        QCOMPARE(form.windowTitle(), u"프로그램 등록"_s);
        QCOMPARE(w<QLineEdit>(&form, u"Name"_s)->text(), u"회원000001"_s);
        QTRY_COMPARE(focusName(), u"GDate"_s);
        QCOMPARE(w<TDateEdit>(&form, u"GDate"_s)->text(), u"2024-05-15"_s);
        key(Qt::Key_Return);

        // Esc in the program list chooses nothing and stays on the field.
        QTRY_COMPARE(focusName(), u"ProgramName"_s);
        // One Down and then Esc: nothing is chosen, and the field stays empty.
        chooseFromList(1, true);
        QCOMPARE(w<QLineEdit>(&form, u"ProgramName"_s)->text(), QString());
        QTRY_COMPARE(focusName(), u"ProgramName"_s);
        // One Down from the first program picks 0002, and its price fills both the price and the
        // paid amount.
        chooseFromList(1);
        QCOMPARE(w<QLineEdit>(&form, u"ProgramName"_s)->text(), u"3개월 레슨"_s);
        QCOMPARE(w<TAmountEdit>(&form, u"Outpay"_s)->text(), u"150,000"_s);
        QCOMPARE(w<TAmountEdit>(&form, u"InPay"_s)->text(), u"150,000"_s);

        QTRY_COMPARE(focusName(), u"DamdangName"_s);
        chooseFromList(1);
        QCOMPARE(w<QLineEdit>(&form, u"DamdangName"_s)->text(), u"이코치"_s);

        QTRY_COMPARE(focusName(), u"StartDate"_s);
        // Digits typed without separators are taken as a date. Enter then derives EndDate from the
        // program's 3 months: 2024-05-31 plus 3 months is 2024-08-31, less one day 2024-08-30.
        QTest::keyClicks(QApplication::focusWidget(), u"20240531"_s);
        key(Qt::Key_Return);
        QCOMPARE(w<TDateEdit>(&form, u"EndDate"_s)->text(), u"2024-08-30"_s);
        QTRY_COMPARE(focusName(), u"EndDate"_s);
        key(Qt::Key_Return);
        QTRY_COMPARE(focusName(), u"StartTime"_s);
        key(Qt::Key_Return);
        QTRY_COMPARE(focusName(), u"EndTime"_s);
        key(Qt::Key_Return);
        QTRY_COMPARE(focusName(), u"Outpay"_s);
        // Down moves through the amount fields like Enter: Outpay, then PayGubun, then InPay.
        key(Qt::Key_Down);
        QTRY_COMPARE(focusName(), u"PayGubun"_s);
        key(Qt::Key_Down);
        QTRY_COMPARE(focusName(), u"InPay"_s);
        // The amount is edited as a plain number.
        QCOMPARE(w<TAmountEdit>(&form, u"InPay"_s)->text(), u"150000"_s);
        // Selecting everything first makes the typed digits replace 150000 instead of being added
        // to it.
        w<TAmountEdit>(&form, u"InPay"_s)->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), u"100000"_s);
        key(Qt::Key_Return);
        QTRY_COMPARE(focusName(), u"MiPay"_s);
        // MiPay is derived as the price less the paid amount: 150,000 - 100,000 = 50,000.
        QCOMPARE(w<TAmountEdit>(&form, u"MiPay"_s)->value(), 50'000.0);

        // Enter after the last field goes to 적용, and Enter there confirms.
        key(Qt::Key_Return);
        QTRY_COMPARE(focusName(), u"btnOk"_s);
        key(Qt::Key_Return);
        QTRY_VERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(f.joined(u"ProgramName || '|' || DamdangNo || '|' || DamdangName || '|' || StartDate || '|' "
                          u"|| EndDate || '|' || Outpay || '|' || InPay || '|' || MiPay"_s,
                          u"FROM Registry"_s),
                 u"3개월 레슨|0002|이코치|2024-05-31|2024-08-30|150000.0|100000.0|50000.0"_s);
        QCOMPARE(f.memberText(u"000001"_s, u"StartDate"_s), u"2024-05-31"_s);
        QCOMPARE(f.memberText(u"000001"_s, u"Status"_s), u"False"_s); // starts after today
        // The member's totals add the registration: 20,000 + 150,000 for OutPay and 0 + 50,000 for
        // MiPay.
        QCOMPARE(f.memberNumber(u"000001"_s, u"OutPay"_s), 170'000.0);
        QCOMPARE(f.memberNumber(u"000001"_s, u"MiPay"_s), 50'000.0);
    }

    // F9 tries to confirm while the start date is still empty. The refusal shows its message and
    // keeps the screen open. Esc then leaves without a stored row and puts Registry back in browse
    // state.
    void refusalKeepsTheScreenAndEscDiscards()
    {
        f.member(u"000001"_s, MemberKinds::Period);
        f.reload();
        ProgramRegistration::appendNew(*f.dm);
        TFrmProRegistry form;
        QVERIFY(show(&form));
        // Clears messages left by earlier steps, so the comparison below sees only the refusal.
        Dialogs::clearShown();
        QTRY_COMPARE(focusName(), u"GDate"_s);
        key(Qt::Key_F9);
        QCOMPARE(ProgramsFixture::messages(), QStringList{u"기간시작일을 정확히 입력하세요"_s});
        QVERIFY(form.isVisible());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!form.isVisible());
        QCOMPARE(f.count(u"Registry"_s), 0);
        QCOMPARE(f.dm->DbRegistry->state(), TDataSet::State::Browse);
    }

    // The program input screen edits the current Program row (0001, 기존), which is put in edit
    // state before the form opens. The name is replaced, codes are chosen from lists, and the
    // price of 120,000 is kept.
    void programInputChoosesItemsByKeys()
    {
        f.insert(u"Gubun"_s, {{u"GubunCode"_s, u"0001"_s}, {u"Gubun"_s, u"레슨"_s}});
        f.insert(u"Daesang"_s, {{u"DaesangCode"_s, u"0001"_s}, {u"Daesang"_s, u"성인"_s}});
        f.insert(u"ProramTime"_s, {{u"TimeCode"_s, u"0001"_s}, {u"ProgramTime"_s, 1}});
        f.insert(u"ProramTime"_s, {{u"TimeCode"_s, u"0003"_s}, {u"ProgramTime"_s, 3}});
        f.insert(u"Week"_s, {{u"WeekCode"_s, u"0001"_s}, {u"Week"_s, u"월수금"_s}});
        f.program(u"0001"_s, u"기존"_s, 1, 120'000);
        f.reload();
        f.dm->DbProgram->edit();
        TFrmProgramInPut form;
        QVERIFY(show(&form));
        QTRY_COMPARE(focusName(), u"ProgramName"_s);
        QLineEdit* name = w<QLineEdit>(&form, u"ProgramName"_s);
        name->selectAll();
        typeText(name, u"3개월 레슨"_s);
        key(Qt::Key_Return);
        QTRY_COMPARE(focusName(), u"GubunCode"_s);
        // chooseFromList(0) confirms the first row, and the label beside the code shows that row's
        // text.
        chooseFromList(0);
        QCOMPARE(w<QLabel>(&form, u"lblGubun"_s)->text(), u"레슨"_s);
        // Esc leaves the target as it was; a code typed by hand is kept as typed.
        QTRY_COMPARE(focusName(), u"DaesangCode"_s);
        chooseFromList(0, true);
        QTRY_COMPARE(focusName(), u"DaesangCode"_s);
        QLineEdit* target = w<QLineEdit>(&form, u"DaesangCode"_s);
        target->selectAll();
        // The hand-typed 0009 matches no Daesang row; Down moves on, and the code is stored as
        // typed.
        QTest::keyClicks(target, u"0009"_s);
        key(Qt::Key_Down);
        QTRY_COMPARE(focusName(), u"TimeCode"_s);
        // One Down picks TimeCode 0003, and its label shows that row's ProgramTime, 3.
        chooseFromList(1);
        QCOMPARE(w<QLineEdit>(&form, u"TimeCode"_s)->text(), u"0003"_s);
        QCOMPARE(w<QLabel>(&form, u"lblProgramTime"_s)->text(), u"3"_s);
        QTRY_COMPARE(focusName(), u"WeekCode"_s);
        chooseFromList(0);
        QTRY_COMPARE(focusName(), u"Pay"_s);
        QCOMPARE(w<QLineEdit>(&form, u"Pay"_s)->text(), u"120000"_s);
        key(Qt::Key_Return);
        QTRY_COMPARE(focusName(), u"btnOk"_s);
        // F9 on the button stores the Program row and closes the form.
        key(Qt::Key_F9);
        QTRY_VERIFY(!form.isVisible());
        // TimeCode and ProgramTime are joined with no separator, hence 00033 for 0003 and 3.
        QCOMPARE(f.joined(u"ProgramName || '|' || GubunCode || Gubun || '|' || DaesangCode || '|' || "
                          u"Daesang || '|' || TimeCode || ProgramTime || '|' || Week || '|' || Pay"_s,
                          u"FROM Program"_s),
                 u"3개월 레슨|0001레슨|0009|성인|00033|월수금|120000.0"_s);
    }

    // The trainer list shows every column whole but the addresses, which may lose their ends where the screen
    // is short (the test screen is 800 pixels wide), and is never wider than the screen. The registration's
    // program choice shows the price whole without scrolling, a long program name giving way.
    void listsShowTheirColumnsWhole()
    {
        // Every trainer column gets a long value, and the program name below is long too, so any
        // column sized too narrow shows up as cut.
        f.insert(u"Damdang"_s, {{u"DamdangNo"_s, u"0001"_s},
                                {u"DamdangName"_s, u"이영희수석코치"_s},
                                {u"Tel1"_s, u"02-1234-5678"_s},
                                {u"Tel2"_s, u"031-987-6543"_s},
                                {u"Tel3"_s, u"010-1234-5678"_s},
                                {u"Juno"_s, u"800315-1234567"_s},
                                {u"BirthDay"_s, u"1980-03-15"_s},
                                {u"Em"_s, u"양"_s},
                                {u"yBirthDay"_s, u"2024-03-15"_s},
                                {u"Post1"_s, u"06236"_s},
                                {u"Juso1"_s, u"서울특별시 강남구 테헤란로 123 드리바나빌딩"_s},
                                {u"Juso2"_s, u"5층 501호 골프아카데미"_s},
                                {u"Pay"_s, 12'500'000}});
        f.member(u"000001"_s, MemberKinds::Period);
        f.program(u"0001"_s, u"3개월 레슨 주5회 평일 오전 정규반"_s, 3, 1'250'000);
        f.reload();
        {
            TFrmDamdang list;
            QVERIFY(show(&list));
            // Only the two address columns may be cut; any other cut column is returned and fails
            // the comparison.
            QCOMPARE(cutColumns(list.grid(), {u"주소1"_s, u"주소2"_s}), QStringList());
            QVERIFY(list.frameGeometry().width() <= list.screen()->availableGeometry().width());
        }

        QVERIFY(f.go(u"000001"_s));
        ProgramRegistration::appendNew(*f.dm);
        TFrmProRegistry form;
        QVERIFY(show(&form));
        QTRY_COMPARE(focusName(), u"GDate"_s);
        key(Qt::Key_Return);
        QTRY_COMPARE(focusName(), u"ProgramName"_s);
        // Starts as a marker, so the comparison fails if the choice list never opened and the
        // handler never ran.
        QStringList cut{u"(not shown)"_s};
        {
            const auto watch = whenModalShown<TFrmChoiceList>([&cut](TFrmChoiceList* list) {
                cut = cutColumns(list->grid(), {u"프로그램명"_s}, true);
                QTest::keyClick(list->grid(), Qt::Key_Escape);
            });
            key(Qt::Key_Return);
        }
        QCOMPARE(cut, QStringList());
        // Drops the appended registration, so no row is left in insert state.
        f.dm->DbRegistry->cancel();
    }

    // A trainer added through its input screen gets the next number, 0002. It also gets a birthday
    // from the resident number and a lunar birthday for the current year. It then appears in the
    // member input's trainer box and in the registration's trainer list.
    void trainerInputAndWhereTrainersAppear()
    {
        f.trainer(u"0001"_s, u"김코치"_s);
        f.reload();
        QVERIFY(Trainers::appendNew(*f.dm));
        TFrmDamdangInput form;
        QVERIFY(show(&form));
        QTRY_COMPARE(focusName(), u"DamdangName"_s);
        typeText(QApplication::focusWidget(), u"박코치"_s);
        key(Qt::Key_Return);
        QTRY_COMPARE(focusName(), u"Juno"_s);
        QTest::keyClicks(QApplication::focusWidget(), u"750815"_s);
        // The hyphen is inserted as soon as the six leading digits have been typed.
        QCOMPARE(w<QLineEdit>(&form, u"Juno"_s)->text(), u"750815-"_s);
        QTest::keyClicks(QApplication::focusWidget(), u"1234565"_s); // 5: its check digit
        key(Qt::Key_Return);
        // Enter on the resident number fills the birthday from its first six digits: 750815
        // becomes 1975-08-15.
        QCOMPARE(w<TDateEdit>(&form, u"BirthDay"_s)->text(), u"1975-08-15"_s);
        QTRY_COMPARE(focusName(), u"Em"_s);
        auto* em = w<QComboBox>(&form, u"Em"_s);
        key(Qt::Key_Return);
        // Enter opens the combo's popup; one Down and Enter choose the second entry, which is
        // stored as 음.
        QTRY_VERIFY(em->view()->isVisible());
        QTest::keyClick(em->view(), Qt::Key_Down);
        QTest::keyClick(em->view(), Qt::Key_Return);
        QTRY_VERIFY(!em->view()->isVisible());
        // Lunar 08-15 of 2024 is the solar 17 September.
        QCOMPARE(w<QLineEdit>(&form, u"yBirthDay"_s)->text(), u"2024-09-17"_s);
        key(Qt::Key_F9);
        QTRY_VERIFY(!form.isVisible());
        QCOMPARE(f.joined(u"DamdangNo || '|' || BirthDay || '|' || Em || '|' || yBirthDay"_s,
                          u"FROM Damdang WHERE DamdangName = '박코치'"_s),
                 u"0002|1975-08-15|음|2024-09-17"_s);

        // At once in the member input's trainer list and in the registration's trainer choice.
        f.member(u"000001"_s, MemberKinds::Period);
        // The member was added after the reload, so DbGomast is refreshed before go can find it.
        f.dm->DbGomast->refresh();
        QVERIFY(f.go(u"000001"_s));
        f.dm->DbGomast->edit();
        {
            TFrmGoInput input;
            auto* trainers = w<QComboBox>(&input, u"DamdangName"_s);
            // The new trainer is listed without any reload of the data module.
            QCOMPARE(trainers->findText(u"박코치"_s) >= 0, true);
        }
        ProgramRegistration::appendNew(*f.dm);
        // The list is built directly on DsDamdang; its two rows are 김코치 and the trainer just
        // added.
        TFrmChoiceList list(f.dm->DsDamdang, nullptr);
        QCOMPARE(list.grid()->model()->rowCount(), 2);
        f.dm->DbRegistry->cancel();
    }
};

QTEST_MAIN(TestProgramScreens)
#include "tst_programscreens.moc"

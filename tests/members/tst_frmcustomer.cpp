/*
 * Drives the member desk TFrmCustomer with real key presses and clicks on a shown, active window.
 * Each slot gets a fresh DeskFixture from init, usually fills it with threeMembers, and builds the
 * desk with recordingHooks. Those hooks append a short text to calls, so comparing calls tells
 * which command a key or button reached. Prompts and confirmations go through Dialogs: queued
 * answers stand in for the user, and recorded texts show what was asked. OperatorLevel and the ini
 * file under ProgramFolder are shared state that slots set, read back and restore.
 */
#include "AppState.h"
#include "DeskFixture.h"
#include "Dialogs.h"
#include "DialogsPresenter.h"
#include "GuiTest.h"
#include "IniFile.h"
#include "MemberRecord.h"
#include "ProgramFolder.h"
#include "TFrmCustomer.h"
#include "TestServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

using namespace Qt::StringLiterals;

// The member desk driven with real keys and clicks, with its hand-overs replaced by recorders.
class TestFrmCustomer : public QObject
{
    Q_OBJECT

    std::unique_ptr<DeskFixture> f;
    // Texts appended by the hook lambdas in call order; init empties it so each slot compares only
    // its own calls.
    QStringList calls;

    // Every hook only records. editMember also notes whether GoMast was in edit state at the call,
    // showing whether the desk put the row into edit first. checkIn notes the current member's
    // number, showing which row the key acted on.
    CustomerHooks recordingHooks()
    {
        CustomerHooks h;
        h.newMember = [this](const QString& name) { calls << u"newMember "_s + name; };
        h.editMember = [this](bool readOnly) {
            calls << u"editMember "_s + (readOnly ? u"readonly"_s : u"editable"_s) +
                         (Dm->DbGomast->state() == TDataSet::State::Edit ? u" in edit"_s : QString());
        };
        h.findMember = [this] { calls << u"findMember"_s; };
        h.checkIn = [this] { calls << u"checkIn "_s + Dm->DbGomast->field(u"Gono"_s).asString(); };
        h.registerProgram = [this] { calls << u"registerProgram"_s; };
        h.sellCoupon = [this] { calls << u"sellCoupon"_s; };
        h.editRegistration = [this] { calls << u"editRegistration"_s; };
        h.sellGoods = [this] { calls << u"sellGoods"_s; };
        h.takePayment = [this] { calls << u"takePayment"_s; };
        h.sellTickets = [this] { calls << u"sellTickets"_s; };
        h.sendMessage = [this] { calls << u"sendMessage"_s; };
        // The photo for a number is that number plus ".jpg" in the fixture folder, e.g. 000003 →
        // 000003.jpg, which panelPhotoClothingAndNameOrder writes there.
        h.photoPath = [this](const QString& gono) { return f->folder->file(gono + u".jpg"_s); };
        return h;
    }

    // Three members: a general one, a period one whose period ended yesterday, a coupon one with uses.
    void threeMembers()
    {
        // The grid lists 000001, 000002, 000003 in that order; the key tests use them as rows 0, 1
        // and 2.
        f->member(u"000001"_s, u"홍길동"_s, u"일반회원"_s, {{u"Incount"_s, 2}});
        f->member(u"000002"_s, u"김민준"_s, u"기간회원"_s,
                  {{u"StartDate"_s, u"2024-04-01"_s}, {u"EndDate"_s, u"2024-05-14"_s}, {u"Incount"_s, 7}});
        f->member(u"000003"_s, u"이서연"_s, u"쿠폰회원"_s,
                  {{u"Jancount"_s, 4}, {u"HandPhone"_s, u"010-1234-5678"_s}});
        // The two visits give the visit grid two rows for 000002, and deleteActsOnTheFocusedGrid
        // expects Incount to drop from 7 to 6 when one goes.
        f->insert(u"Visit"_s, {{u"Gono"_s, u"000002"_s}, {u"InDate"_s, u"2024-05-01"_s}});
        f->insert(u"Visit"_s, {{u"Gono"_s, u"000002"_s}, {u"InDate"_s, u"2024-05-02"_s}});
        f->insert(
            u"Registry"_s,
            {{u"Gono"_s, u"000002"_s}, {u"StartDate"_s, u"2024-04-01"_s}, {u"EndDate"_s, u"2024-05-14"_s}});
        // Called after every insert, so the reload covers all of them before a desk is built.
        f->reload();
    }

    // Focus checks through QApplication::focusWidget need the window to be active, so every slot
    // waits for activation and verifies the result before pressing keys.
    static bool showActive(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        return QTest::qWaitForWindowActive(&w);
    }
    template <typename T = QWidget> static T* child(QWidget& w, const QString& name)
    {
        return w.findChild<T*>(name);
    }
    static QTableView* grid(QWidget& w, const QString& name) { return child<QTableView>(w, name); }
    static QString label(QWidget& w, const QString& name) { return child<QLabel>(w, name)->text(); }
    static void focusGrid(QWidget& w, const QString& name)
    {
        QTableView* g = grid(w, name);
        // When the grid is itself a tab page, its parent is the tab widget's internal stack and
        // its grandparent the QTabWidget. The page is made current first, since a grid on a hidden
        // page cannot take the focus.
        if (auto* tabs = qobject_cast<QTabWidget*>(g->parentWidget()->parentWidget()))
            tabs->setCurrentWidget(g);
        g->setFocus();
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<DeskFixture>();
        QVERIFY(f->dm);
        // Full rights by default; restrictedOperator lowers the level, and cleanup clears it so it
        // never carries into the next slot.
        OperatorLevel = u"제한없음"_s;
        calls.clear();
    }
    void cleanup()
    {
        OperatorLevel.clear();
        f.reset();
    }

    // On a server, a member another desk adds and a coupon it uses up show in the counts without a
    // refresh, and the desk stays on its member with the grid where it was.
    void countsFollowAnotherDesk()
    {
        // Only a server lets a second connection share the tables.
        if (!TestServer::active())
            QSKIP("another desk shares the tables only on a server");
        threeMembers();
        TFrmCustomer desk(recordingHooks());
        QVERIFY(showActive(desk));
        QVERIFY(f->go(u"000002"_s));
        QCOMPARE(label(desk, u"lblTotal"_s), u"총 고객수 : 3"_s);
        {
            // A second connection on the same data path stands in for another desk. It goes out of
            // scope at the end of the block, before the desk's labels are checked.
            TDatabase other;
            other.open(DataPath);
            other.exec(u"INSERT INTO GoMast (Gono, Name, Gubun) VALUES ('000004', '박지우', '일반회원')"_s);
            other.exec(u"UPDATE GoMast SET Jancount = 0 WHERE Gono = '000003'"_s);
        }
        // QTRY_COMPARE keeps processing events until the label changes or time runs out. Three
        // members plus 000004 give 4, and 000003 with no uses left drops the coupon count to 0.
        QTRY_COMPARE(label(desk, u"lblTotal"_s), u"총 고객수 : 4"_s);
        QTRY_COMPARE(label(desk, u"lblCoupon"_s), u"쿠폰 인원 : 0"_s);
        QCOMPARE(f->dm->DbGomast->field(u"Gono"_s).asString(), u"000002"_s);
        // The grid's current row still equals the data set's zero-based record number, so the grid
        // did not jump.
        QCOMPARE(grid(desk, u"DBGridCust"_s)->currentIndex().row(), f->dm->DbGomast->recNo());
    }

    // Whatever screen over the desk changed the register, the counts show it when the screen has closed.
    void countsFollowAScreenOverTheDesk()
    {
        threeMembers();
        TFrmCustomer desk(recordingHooks());
        QVERIFY(showActive(desk));
        QCOMPARE(label(desk, u"lblCoupon"_s), u"쿠폰 인원 : 1"_s);
        // A modal dialog owned by the desk stands in for a screen over it. The single shot fires
        // inside exec's event loop, writes the change, then accepts.
        QDialog over(&desk);
        QTimer::singleShot(0, &over, [&] {
            // The coupon member's last use, as a check-in writes it.
            f->dm->Database.exec(u"UPDATE GoMast SET Jancount = 0 WHERE Gubun = '쿠폰회원'"_s);
            over.accept();
        });
        over.exec();
        // The coupon count goes from 1 to 0 only after that dialog has closed.
        QTRY_COMPARE(label(desk, u"lblCoupon"_s), u"쿠폰 인원 : 0"_s);
    }

    void countsAndTheirCheckBoxSurviveARestart()
    {
        threeMembers();
        {
            TFrmCustomer desk(recordingHooks());
            QVERIFY(showActive(desk));
            QCOMPARE(desk.windowTitle(), u"회원관리"_s);
            QCOMPARE(label(desk, u"lblTotal"_s), u"총 고객수 : 3"_s);
            QCOMPARE(label(desk, u"lblPeriod"_s), u"기간 인원 : 0"_s);
            QCOMPARE(label(desk, u"lblCoupon"_s), u"쿠폰 인원 : 1"_s);
            auto* check = child<QCheckBox>(desk, u"chkCnt"_s);
            QVERIFY(check->isChecked());
            // Unchecking keeps the total but blanks the period and coupon counts.
            QTest::mouseClick(check, Qt::LeftButton);
            QCOMPARE(label(desk, u"lblTotal"_s), u"총 고객수 : 3"_s);
            QCOMPARE(label(desk, u"lblPeriod"_s), u"기간 인원 : "_s);
            QCOMPARE(label(desk, u"lblCoupon"_s), u"쿠폰 인원 : "_s);
            // Escape in the member grid closes the desk.
            QTest::keyClick(grid(desk, u"DBGridCust"_s), Qt::Key_Escape);
            QVERIFY(!desk.isVisible());
        }
        // The unchecked state is read back from section Cnt, key 0. The default is true, so a
        // missing value would also fail this compare.
        QCOMPARE(TIniFile(ProgramFolder::drivanaIni()).readBool(u"Cnt"_s, u"0"_s, true), false);
        TFrmCustomer desk(recordingHooks());
        QVERIFY(showActive(desk));
        QVERIFY(!child<QCheckBox>(desk, u"chkCnt"_s)->isChecked());
        QCOMPARE(label(desk, u"lblPeriod"_s), u"기간 인원 : "_s);
        // Checking it again on the new desk fills the counts back in, here 0 period members.
        QTest::mouseClick(child<QCheckBox>(desk, u"chkCnt"_s), Qt::LeftButton);
        QCOMPARE(label(desk, u"lblPeriod"_s), u"기간 인원 : 0"_s);
    }

    void rowsAreColouredByKindAndValidity()
    {
        threeMembers();
        TFrmCustomer desk(recordingHooks());
        QVERIFY(showActive(desk));
        QAbstractItemModel* model = grid(desk, u"DBGridCust"_s)->model();
        QCOMPARE(model->rowCount(), 3);
        // Row 0 (general member) has blue text in column 0. Row 1 (period member past its end
        // date) is red in column 3. Row 2 (coupon member) has no foreground colour.
        QCOMPARE(model->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        QCOMPARE(model->index(1, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(!model->index(2, 0).data(Qt::ForegroundRole).isValid());
    }

    // Each row names a grid, the member row to select, one key and the full expected calls list.
    // An empty list means the key must reach no hook at all.
    void gridKeysReachTheirCommands_data()
    {
        QTest::addColumn<QString>("gridName");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Enter checks in")
            << u"DBGridCust"_s << 1 << int(Qt::Key_Return) << QStringList{u"checkIn 000002"_s};
        QTest::newRow("Space finds") << u"DBGridCust"_s << 0 << int(Qt::Key_Space)
                                     << QStringList{u"findMember"_s};
        QTest::newRow("F2 tickets") << u"DBGridCust"_s << 0 << int(Qt::Key_F2)
                                    << QStringList{u"sellTickets"_s};
        QTest::newRow("F3 period member registers")
            << u"DBGridCust"_s << 1 << int(Qt::Key_F3) << QStringList{u"registerProgram"_s};
        // F3 follows the member kind: period gives registerProgram, coupon gives sellCoupon, and
        // general gives nothing.
        QTest::newRow("F3 coupon member buys coupons")
            << u"DBGridCust"_s << 2 << int(Qt::Key_F3) << QStringList{u"sellCoupon"_s};
        QTest::newRow("F3 general member opens nothing")
            << u"DBGridCust"_s << 0 << int(Qt::Key_F3) << QStringList{};
        QTest::newRow("F4 goods") << u"DBGridCust"_s << 0 << int(Qt::Key_F4) << QStringList{u"sellGoods"_s};
        QTest::newRow("F5 payment") << u"DBGridCust"_s << 0 << int(Qt::Key_F5)
                                    << QStringList{u"takePayment"_s};
        QTest::newRow("F7 edits the member")
            << u"DBGridCust"_s << 1 << int(Qt::Key_F7) << QStringList{u"editMember editable in edit"_s};
        // The history grids show the selected member's rows, so keys there act on 000002.
        QTest::newRow("Enter in the visit grid")
            << u"DBGridVisit"_s << 1 << int(Qt::Key_Return) << QStringList{u"checkIn 000002"_s};
        QTest::newRow("F4 in the ticket grid")
            << u"DBGridTicket"_s << 1 << int(Qt::Key_F4) << QStringList{u"sellGoods"_s};
    }
    void gridKeysReachTheirCommands()
    {
        QFETCH(QString, gridName);
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(QStringList, expected);
        threeMembers();
        TFrmCustomer desk(recordingHooks());
        QVERIFY(showActive(desk));
        QTableView* members = grid(desk, u"DBGridCust"_s);
        members->setFocus();
        // Home first, so the Down presses count from the first member; row 1 is then record 1,
        // member 000002.
        QTest::keyClick(members, Qt::Key_Home);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(members, Qt::Key_Down);
        QCOMPARE(Dm->DbGomast->recNo(), row);
        // Focus moves only after the member is chosen, so the key reaches the named grid with that
        // member current.
        focusGrid(desk, gridName);
        QTRY_COMPARE(QApplication::focusWidget(), grid(desk, gridName));
        QTest::keyClick(grid(desk, gridName), Qt::Key(key));
        QCOMPARE(calls, expected);
        // A check-in also hands the focus back to the member list, even when it started in the
        // visit grid.
        if (key == Qt::Key_Return) // after a check-in the member list has the focus again
            QCOMPARE(QApplication::focusWidget(), members);
    }

    // A key held down opens its screen once: the presses it repeats, which reach the grid again once that
    // screen has closed, run nothing.
    void heldKeysRunTheirCommandOnce()
    {
        // Down selects 000002. Each key is then pressed, repeated four times and released, and
        // only the first press may act. Insert's name prompt is cancelled by the queued nullopt
        // and records nothing. That leaves six calls for seven keys, with the prompt as the only
        // dialog shown.
        threeMembers();
        TFrmCustomer desk(recordingHooks());
        QVERIFY(showActive(desk));
        QTableView* members = grid(desk, u"DBGridCust"_s);
        members->setFocus();
        QTest::keyClick(members, Qt::Key_Down);
        const QList<Qt::Key> keys{Qt::Key_Return, Qt::Key_Insert, Qt::Key_Space, Qt::Key_F2,
                                  Qt::Key_F3,     Qt::Key_F4,     Qt::Key_F5};
        Dialogs::clearShown();
        Dialogs::queueInput(std::nullopt); // the name asked for by Insert
        for (const Qt::Key key : keys) {
            pressKey(members, key);
            for (int i = 0; i < 4; ++i)
                repeatKey(members, key, i % 2 == 0);
            releaseKey(members, key);
        }
        QCOMPARE(calls, (QStringList{u"checkIn 000002"_s, u"findMember"_s, u"sellTickets"_s,
                                     u"registerProgram"_s, u"sellGoods"_s, u"takePayment"_s}));
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"성명을 입력하세요"_s});
        QVERIFY(desk.isVisible());
    }

    void newMemberAsksForTheNameAndAboutTwins()
    {
        threeMembers();
        TFrmCustomer desk(recordingHooks());
        QVERIFY(showActive(desk));
        QTableView* members = grid(desk, u"DBGridCust"_s);
        members->setFocus();

        // nullopt cancels the name prompt, so no hook runs and the prompt is the only dialog.
        Dialogs::queueInput(std::nullopt);
        QTest::keyClick(members, Qt::Key_Insert);
        QCOMPARE(calls, QStringList{});
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown()[0].title, u"신규고객등록"_s);
        QCOMPARE(Dialogs::shown()[0].text, u"성명을 입력하세요"_s);

        Dialogs::clearShown();
        Dialogs::queueInput(u"김민준"_s);
        // 김민준 already exists, so a twin confirmation is asked; answering false stops before
        // newMember.
        Dialogs::queueConfirm(false);
        QTest::keyClick(members, Qt::Key_Insert);
        QCOMPARE(calls, QStringList{});
        QCOMPARE(Dialogs::shownTexts().last(), u"같은 이름이 이미 있습니다.\r\r 등록하시겠습니까?"_s);

        // Confirmed this time. btnNew then takes the same path as Insert, and a name with no twin
        // gets only the prompt.
        Dialogs::queueInput(u"김민준"_s);
        Dialogs::queueConfirm(true);
        QTest::keyClick(members, Qt::Key_Insert);
        Dialogs::clearShown();
        Dialogs::queueInput(u"박지우"_s);
        QTest::mouseClick(child<QPushButton>(desk, u"btnNew"_s), Qt::LeftButton);
        QCOMPARE(calls, (QStringList{u"newMember 김민준"_s, u"newMember 박지우"_s}));
        QCOMPARE(Dialogs::shown().size(), 1); // no question for a new name

        // An empty or blank name is refused and asked again; nothing is opened for it.
        Dialogs::clearShown();
        // An empty input, then a blank one of spaces and an ideographic space U+3000, are each
        // refused with BlankNameText and the prompt returns. The third input is accepted, giving
        // five dialogs and a third call.
        Dialogs::queueInput(QString());
        Dialogs::queueInput(u" \u3000 "_s);
        Dialogs::queueInput(u"최유나"_s);
        QTest::keyClick(members, Qt::Key_Insert);
        QCOMPARE(calls.last(), u"newMember 최유나"_s);
        QCOMPARE(calls.size(), 3);
        QCOMPARE(Dialogs::shownTexts(),
                 (QStringList{u"성명을 입력하세요"_s, MemberRecord::BlankNameText, u"성명을 입력하세요"_s,
                              MemberRecord::BlankNameText, u"성명을 입력하세요"_s}));
    }

    void deleteActsOnTheFocusedGrid()
    {
        threeMembers();
        f->insert(
            u"Raca2"_s,
            {{u"RacaNo"_s, 1}, {u"Gono"_s, u"000002"_s}, {u"Name"_s, u"김민준"_s}, {u"Status"_s, true}});
        f->reload();
        QVERIFY(f->go(u"000002"_s));
        TFrmCustomer desk(recordingHooks());
        QVERIFY(showActive(desk));
        // The two visits of 000002 written by threeMembers.
        QCOMPARE(grid(desk, u"DBGridVisit"_s)->model()->rowCount(), 2);

        focusGrid(desk, u"DBGridVisit"_s);
        Dialogs::queueConfirm(true);
        // A confirmed Delete on the focused visit grid removes one visit; the member's Incount
        // drops from 7 to 6.
        QTest::keyClick(grid(desk, u"DBGridVisit"_s), Qt::Key_Delete);
        QCOMPARE(Dialogs::shownTexts().last(), u"방문내역이 삭제됩니다.\r\r삭제 할까요?"_s);
        QCOMPARE(grid(desk, u"DBGridVisit"_s)->model()->rowCount(), 1);
        QCOMPARE(child<QLineEdit>(desk, u"edIncount"_s)->text(), u"6"_s);

        // The button acts on the grid that had the focus last.
        focusGrid(desk, u"DBGridCust"_s);
        Dialogs::queueConfirm(false);
        QTest::mouseClick(child<QPushButton>(desk, u"btnDelete"_s), Qt::LeftButton);
        QCOMPARE(Dialogs::shownTexts().last(), u"고객의 모든 자료가 삭제됩니다.\r\r삭제 할까요?"_s);
        // The member is named in the title, and Enter would answer No.
        QCOMPARE(Dialogs::shown().last().title, u"회원 삭제 : 000002 김민준"_s);
        QVERIFY(Dialogs::shown().last().defaultNo);
        // Answering No leaves all three members.
        QCOMPARE(Dm->DbGomast->recordCount(), 3);

        Dialogs::queueConfirm(true);
        QTest::keyClick(grid(desk, u"DBGridCust"_s), Qt::Key_Delete);
        // A confirmed Delete on the member grid removes 000002 and its visits, and the total drops
        // to 2. Locker 1 in Raca2Grid then shows its number with no name.
        QCOMPARE(Dm->DbGomast->recordCount(), 2);
        QCOMPARE(f->scalar(u"SELECT count(*) FROM Visit"_s).toInt(), 0);
        QCOMPARE(label(desk, u"lblTotal"_s), u"총 고객수 : 2"_s);
        QCOMPARE(child<QTableWidget>(desk, u"Raca2Grid"_s)->item(0, 0)->text(), u"0001 "_s);
        // Every queued answer was used up, so none is left to answer a question in a later slot.
        QCOMPARE(Dialogs::pendingAnswers(), 0);
    }

    // A sale row deleted from the desk is asked about like the member: Enter on the question answers No.
    void deletingASaleDefaultsToNo()
    {
        threeMembers();
        f->insert(
            u"Inout"_s,
            {{u"Gono"_s, u"000002"_s}, {u"Gjong"_s, u"매출"_s}, {u"OutPay"_s, 30000}, {u"MiPay"_s, 5000}});
        f->reload();
        QVERIFY(f->go(u"000002"_s));
        TFrmCustomer desk(recordingHooks());
        QVERIFY(showActive(desk));
        focusGrid(desk, u"DBGridSales"_s);
        // The real presenter replaces queued answers, so an actual QMessageBox opens.
        // whenModalShown reads its text and default button, then presses Return. Its watch lasts
        // until the end of the block.
        installDialogsPresenter();
        Dialogs::setTestMode(false);
        QString asked;
        QString defaultButton;
        {
            const auto watch = whenModalShown<QMessageBox>([&](QMessageBox* box) {
                asked = box->text();
                defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
                QTest::keyClick(box, Qt::Key_Return);
            });
            QTest::keyClick(grid(desk, u"DBGridSales"_s), Qt::Key_Delete);
        }
        // Test mode and the presenter are restored before any QCOMPARE, since a failed compare
        // returns from the slot early.
        Dialogs::setTestMode(true);
        Dialogs::setPresenter({});
        QCOMPARE(asked, u"상품 판매 자료가 삭제됩니다.\r\r삭제 할까요?"_s);
        // Return took the default No button, so the sale row is still stored.
        QCOMPARE(defaultButton, u"아니오"_s);
        QCOMPARE(f->scalar(u"SELECT count(*) FROM Inout"_s).toInt(), 1);
    }

    void restrictedOperator()
    {
        threeMembers();
        // Set before the desk is built, so its buttons start in the restricted state.
        OperatorLevel = u"기능제한"_s;
        TFrmCustomer desk(recordingHooks());
        QVERIFY(showActive(desk));
        QVERIFY(!child<QPushButton>(desk, u"btnDelete"_s)->isEnabled());
        QVERIFY(!child<QCheckBox>(desk, u"chkCnt"_s)->isEnabled());
        QTableView* members = grid(desk, u"DBGridCust"_s);
        members->setFocus();
        // The Delete key is refused just like the disabled button: no question, and still three
        // members.
        QTest::keyClick(members, Qt::Key_Delete);
        QCOMPARE(Dialogs::shown().size(), 0);
        QCOMPARE(Dm->DbGomast->recordCount(), 3);

        QTest::mouseClick(child<QPushButton>(desk, u"btnEdit"_s), Qt::LeftButton);
        // A restricted operator gets a read-only hand-over. GoMast is in edit at the call and back
        // in browse afterwards.
        QCOMPARE(calls, QStringList{u"editMember readonly in edit"_s});
        QCOMPARE(Dm->DbGomast->state(), TDataSet::State::Browse);

        QVERIFY(f->go(u"000002"_s));
        focusGrid(desk, u"DBGridProReg"_s);
        QTest::mouseClick(child<QPushButton>(desk, u"btnEdit"_s), Qt::LeftButton);
        // Editing a registration is refused with a message, and calls still holds only the earlier
        // entry.
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"사용할 권한이 없습니다."_s});
        QCOMPARE(calls.size(), 1);
    }

    void editFollowsTheFocusedGrid()
    {
        threeMembers();
        QVERIFY(f->go(u"000002"_s));
        TFrmCustomer desk(recordingHooks());
        QVERIFY(showActive(desk));
        focusGrid(desk, u"DBGridCust"_s);
        QTest::mouseClick(child<QPushButton>(desk, u"btnEdit"_s), Qt::LeftButton);
        focusGrid(desk, u"DBGridProReg"_s);
        QTest::mouseClick(child<QPushButton>(desk, u"btnEdit"_s), Qt::LeftButton);
        focusGrid(desk, u"DBGridVisit"_s);
        QTest::mouseClick(child<QPushButton>(desk, u"btnEdit"_s), Qt::LeftButton);
        // Edit on the visit grid hands over nothing, so three clicks give only two calls.
        QCOMPARE(calls, (QStringList{u"editMember editable in edit"_s, u"editRegistration"_s}));
    }

    void withoutHooksTheHandOversAreDisabled()
    {
        threeMembers();
        // Built without hooks, every button that hands over is disabled, while delete, close and
        // cloth stay enabled.
        TFrmCustomer desk;
        QVERIFY(showActive(desk));
        for (const QString& name : {u"btnNew"_s, u"btnEdit"_s, u"btnFind"_s, u"btnInPay"_s, u"btnRegistry"_s,
                                    u"btnVisit"_s, u"btnSale"_s, u"btnTicket"_s, u"btnPhoto"_s, u"btnCam"_s,
                                    u"btnPhotoDelete"_s, u"Raca1Create"_s, u"Raca1Reset"_s}) {
            QVERIFY2(!child<QPushButton>(desk, name)->isEnabled(), qPrintable(name));
        }
        for (const QString& name : {u"btnDelete"_s, u"btnClose"_s, u"btnCloth"_s})
            QVERIFY2(child<QPushButton>(desk, name)->isEnabled(), qPrintable(name));
        QCOMPARE(child<QPushButton>(desk, u"btnNew"_s)->toolTip(),
                 u"회원을 신규로 등록합니다.\n단축키 : INSERT"_s);
        QTableView* members = grid(desk, u"DBGridCust"_s);
        members->setFocus();
        // The matching keys do nothing either: no dialog (not even Insert's name prompt), and the
        // desk stays open.
        for (Qt::Key key :
             {Qt::Key_Insert, Qt::Key_Return, Qt::Key_Space, Qt::Key_F2, Qt::Key_F3, Qt::Key_F5})
            QTest::keyClick(members, key);
        QCOMPARE(Dialogs::shown().size(), 0);
        QVERIFY(desk.isVisible());
    }

    void panelPhotoClothingAndNameOrder()
    {
        threeMembers();
        QImage photo(40, 50, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        // Only 000003 gets a photo, so the photo box is empty for 000001 and shows a picture for
        // 000003.
        QVERIFY(photo.save(f->folder->file(u"000003.jpg"_s)));
        TFrmCustomer desk(recordingHooks());
        QVERIFY(showActive(desk));
        QTableView* members = grid(desk, u"DBGridCust"_s);
        members->setFocus();
        QTest::keyClick(members, Qt::Key_Home);
        QCOMPARE(child<QLineEdit>(desk, u"edName"_s)->text(), u"홍길동"_s);
        QVERIFY(child<QLabel>(desk, u"photoBox"_s)->pixmap().isNull());
        QTest::keyClick(members, Qt::Key_Down);
        QTest::keyClick(members, Qt::Key_Down);
        QCOMPARE(child<QLineEdit>(desk, u"edName"_s)->text(), u"이서연"_s);
        QCOMPARE(child<QLineEdit>(desk, u"edHandPhone"_s)->text(), u"010-1234-5678"_s);
        QVERIFY(!child<QLabel>(desk, u"photoBox"_s)->pixmap().isNull());

        // The cloth button updates both the shown field and GoMast for the current member.
        QTest::mouseClick(child<QPushButton>(desk, u"btnCloth"_s), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(desk, u"edCloth"_s)->text(), u"대여"_s);
        QCOMPARE(f->scalar(u"SELECT Cloth FROM GoMast WHERE Gono = '000003'"_s).toString(), u"대여"_s);

        desk.mnuSortNameClick();
        QCOMPARE(members->model()->index(0, 0).data().toString(), u"000002"_s); // 김민준 comes first by name
        QCOMPARE(child<QLineEdit>(desk, u"edName"_s)->text(), u"이서연"_s);     // the member stays current
    }

    void layoutAndResize()
    {
        threeMembers();
        // Resetting VWidth to 0 makes the visit splitter start at 300, as checked below.
        TIniFile(ProgramFolder::drivanaIni()).writeInteger(u"VWidth"_s, u"0"_s, 0);
        {
            TFrmCustomer desk(recordingHooks());
            desk.setWindowState(Qt::WindowNoState);
            QVERIFY(showActive(desk));
            // The member list has most of the height, and keeps it as the window grows.
            auto* split = child<QSplitter>(desk, u"DeskSplitter"_s);
            // The history pane gets at least 120 pixels, and the member pane more than twice that
            // less 10. For example, 120 below needs over 230 above.
            QTRY_VERIFY(split->sizes().value(1) >= 120);
            QVERIFY2(split->sizes().value(0) > 2 * split->sizes().value(1) - 10,
                     qPrintable(u"%1 over %2"_s.arg(split->sizes().value(0)).arg(split->sizes().value(1))));
            const int histories = split->sizes().value(1);
            const int before = split->height();
            desk.resize(desk.width(), desk.height() + 100);
            QTRY_VERIFY(split->height() > before);
            // The extra 100 pixels all go to the member list; the history pane keeps its height.
            QCOMPARE(split->sizes().value(1), histories);
            QCOMPARE(child<QSplitter>(desk, u"VisitSplitter"_s)->sizes().value(0), 300);
            // Changes a column width, the visit split and the history height, then rejects. The
            // ini then holds 260, 250 and a section per grid, and a new desk restores 222, 260 and
            // 250.
            grid(desk, u"DBGridCust"_s)->horizontalHeader()->resizeSection(1, 222);
            child<QSplitter>(desk, u"VisitSplitter"_s)->setSizes({260, 600});
            split->setSizes({split->height() - 250, 250});
            desk.reject();
        }
        TIniFile ini(ProgramFolder::drivanaIni());
        QCOMPARE(ini.readInteger(u"VWidth"_s, u"0"_s), 260);
        QCOMPARE(ini.readInteger(u"HHeight"_s, u"0"_s), 250);
        for (const QString& s : {u"CUST"_s, u"PROREG"_s, u"SALES"_s, u"COUPONE"_s, u"TICKET"_s, u"LOCKER"_s})
            QVERIFY2(ini.sectionExists(s), qPrintable(s));
        TFrmCustomer desk(recordingHooks());
        QVERIFY(showActive(desk));
        QCOMPARE(grid(desk, u"DBGridCust"_s)->horizontalHeader()->sectionSize(1), 222);
        QCOMPARE(child<QSplitter>(desk, u"VisitSplitter"_s)->sizes().value(0), 260);
        QTRY_COMPARE(child<QSplitter>(desk, u"DeskSplitter"_s)->sizes().value(1), 250);
    }

    void lockerTabsShowTheBanks()
    {
        threeMembers();
        // 300 personal lockers, of which only number 280 is taken, by 000001.
        for (int n = 1; n <= 300; ++n)
            f->insert(u"Raca1"_s, {{u"RacaNo"_s, n},
                                   {u"Gono"_s, n == 280 ? QVariant(u"000001"_s) : QVariant()},
                                   {u"Name"_s, n == 280 ? QVariant(u"홍길동"_s) : QVariant()},
                                   {u"Status"_s, n == 280}});
        f->reload();
        TFrmCustomer desk(recordingHooks());
        QVERIFY(showActive(desk));
        auto* tabs = child<QTabWidget>(desk, u"PageControl"_s);
        QCOMPARE(tabs->tabText(1), u"개인 라카 관리 "_s);
        QCOMPARE(tabs->tabText(2), u"클럽 라카 관리"_s);
        QTRY_COMPARE(QApplication::focusWidget(), grid(desk, u"DBGridCust"_s));
        tabs->setCurrentIndex(1);
        auto* personal = child<QTableWidget>(desk, u"Raca1Grid"_s);
        // The keyboard lands in the grid: one Enter must not reach "초기화".
        QTRY_COMPARE(QApplication::focusWidget(), personal);
        // Lockers run ten to a row. 0270 at row 26, column 9 means the first page holds 27 rows,
        // numbers 1 to 270.
        QCOMPARE(personal->item(0, 0)->text(), u"0001 "_s);
        QCOMPARE(personal->item(26, 9)->text(), u"0270 "_s);
        QTest::mouseClick(child<QPushButton>(desk, u"Raca1Next"_s), Qt::LeftButton);
        // Next shows 271–300. Locker 280 is the tenth cell of row 0, and the 30 lockers fill rows
        // 0 to 2, leaving row 3 empty.
        QCOMPARE(personal->item(0, 9)->text(), u"0280 홍길동"_s);
        QCOMPARE(personal->item(3, 0)->text(), QString()); // past the last locker row
        QTest::mouseClick(child<QPushButton>(desk, u"Raca1First"_s), Qt::LeftButton);
        QCOMPARE(personal->item(0, 0)->text(), u"0001 "_s);
        QVERIFY(!child<QPushButton>(desk, u"Raca1Create"_s)->isEnabled());
        QVERIFY(!child<QPushButton>(desk, u"Raca2First"_s)->isEnabled());
        // Closing the locker page returns to the member tab with the focus on the member grid.
        QTest::mouseClick(child<QPushButton>(desk, u"Raca1Close"_s), Qt::LeftButton);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), grid(desk, u"DBGridCust"_s));
    }
};

// QTEST_MAIN creates the QApplication that the shown widgets need.
QTEST_MAIN(TestFrmCustomer)
#include "tst_frmcustomer.moc"

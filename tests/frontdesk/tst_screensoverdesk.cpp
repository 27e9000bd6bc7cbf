#include "CardReader.h"
#include "CheckInFixture.h"
#include "DateEdit.h"
#include "Dialogs.h"
#include "DialogsPresenter.h"
#include "FedLine.h"
#include "GuiTest.h"
#include "JoinedRow.h"
#include "ProgramRegistration.h"
#include "ScreenKeys.h"
#include "TFrmCustomer.h"
#include "TFrmDansunPay.h"
#include "TFrmInpay.h"
#include "TFrmProRegistry.h"
#include "TFrmVisit.h"
#include "TFrmVisit2.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Closes every check-in popup that comes up while it lives, and counts them: a check-in that should not
// have happened must not leave the test waiting on its popup.
class PopupCloser
{
public:
    PopupCloser()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* popup = qobject_cast<TFrmVisit*>(QApplication::activeModalWidget())) {
                ++m_closed;
                popup->reject();
            }
        });
        m_timer.start();
    }
    int closed() const { return m_closed; }

private:
    QTimer m_timer;
    int m_closed = 0;
};

} // namespace

// What reaches the member desk while a screen or a message sits over it: card swipes, which wait until the
// screen opened for a member has closed, and the keys that close a screen, which never start a check-in.
class TestScreensOverDesk : public QObject
{
    Q_OBJECT

    std::unique_ptr<CheckInFixture> f;
    std::unique_ptr<TFrmCustomer> desk;
    FedLine* line = nullptr;
    QTableView* grid = nullptr;

    // The desk as the main window wires it, on a fed serial line (or a keyboard reader).
    void openDesk(const QString& reader)
    {
        f->setup({{u"Reader"_s, reader},
                  {u"Port"_s, u"COM3"_s},
                  {u"ReadStart"_s, 1},
                  {u"ReadEnd"_s, 6},
                  {u"PrinterUse"_s, true},
                  {u"BirthChk"_s, 0}});
        f->reload();
        line = new FedLine;
        auto card = std::make_shared<CardReader>(*f->dm, std::unique_ptr<CardReaderLine>(line));
        CustomerHooks h;
        h.sellGoods = [] { TFrmDansunPay::sell(QApplication::activeWindow()); };
        h.takePayment = [] { TFrmInpay::take(QApplication::activeWindow()); };
        h.registerProgram = [] {
            ProgramRegistration::appendNew(*Dm);
            TFrmProRegistry frm(QApplication::activeWindow());
            frm.exec();
        };
        h.checkIn = [sell = h.sellGoods] { TFrmVisit::RunCheckIn(QApplication::activeWindow(), sell); };
        h.readerActivated = [card](const CustomerHooks::ReaderDesk& d) {
            card->activate({d.bringToFront, d.checkIn, {}, d.covered});
        };
        h.readerClosed = [card] { card->close(); };
        h.readerKey = [card](int key, const QString& text) { return card->gridKey(key, text); };
        desk = std::make_unique<TFrmCustomer>(h);
        QVERIFY(showActive(desk.get()));
        grid = child<QTableView>(desk.get(), u"DBGridCust"_s);
        QTRY_COMPARE(QApplication::focusWidget(), grid);
    }

    QString inout(const QString& gono)
    {
        return joinedRowList(f->dm->Database,
                             u"Gjong || ' ' || CAST(OutPay AS INTEGER) || ' ' || CAST(InPay AS INTEGER)"_s,
                             u"FROM Inout WHERE Gono = ? ORDER BY No"_s, {gono})
            .join(u',');
    }
    double memberMoney(const QString& gono, const QString& field)
    {
        return f->scalar(u"SELECT "_s + field + u" FROM GoMast WHERE Gono = ?"_s, {gono}).toDouble();
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<CheckInFixture>();
        QVERIFY(f->dm);
        f->member(u"000001"_s, u"홍길동"_s, u"일반회원"_s, {{u"MiPay"_s, 30000}, {u"OutPay"_s, 30000}});
        f->member(u"000002"_s, u"김민준"_s, u"기간회원"_s);
        f->member(u"000123"_s, u"이서연"_s, u"쿠폰회원"_s, {{u"Jancount"_s, 5}});
        f->insert(u"Sangmast"_s,
                  {{u"SangCode"_s, u"0001"_s}, {u"SangPumName"_s, u"장갑"_s}, {u"Pay"_s, 3000}});
        Dialogs::clearShown();
    }
    void cleanup()
    {
        desk.reset();
        f.reset();
        Dialogs::setTestMode(true);
    }

    // A swipe while a screen opened for a member is up waits for it: the screen stores its row for its own
    // member, and the swiped member is checked in once it has closed.
    void swipeWaitsForTheMembersScreen_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("stored"); // what the screen's member holds afterwards
        QTest::newRow("goods sale") << u"000001"_s << int(Qt::Key_F4) << u"매출 3000 3000"_s;
        QTest::newRow("payment") << u"000001"_s << int(Qt::Key_F5) << u"입금 0 10000"_s;
        QTest::newRow("registration") << u"000002"_s << int(Qt::Key_F3) << u"2024-05-01 2024-05-31"_s;
    }
    void swipeWaitsForTheMembersScreen()
    {
        QFETCH(QString, member);
        QFETCH(int, key);
        QFETCH(QString, stored);
        openDesk(u"MST1222"_s);
        QVERIFY(f->go(member));

        int visitsWhileOpen = -1;
        bool screenInFront = false;
        QStringList checkedIn;
        const auto popup = whenModalShown<TFrmVisit2>([&](TFrmVisit2* v) {
            checkedIn << child<QLabel>(v, u"lblName"_s)->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        const auto screen = whenModalShown<QDialog>([&](QDialog* d) {
            if (auto* sale = qobject_cast<TFrmDansunPay*>(d)) {
                QTest::keyClick(sale->grid(), Qt::Key_Return); // the goods of the row
            } else if (qobject_cast<TFrmInpay*>(d)) {
                auto* amount = child<QLineEdit>(d, u"InPay"_s);
                amount->setFocus();
                amount->selectAll();
                QTest::keyClicks(amount, u"10000"_s);
            } else {
                child<TDateEdit>(d, u"StartDate"_s)->setText(u"2024-05-01"_s);
                child<TDateEdit>(d, u"EndDate"_s)->setText(u"2024-05-31"_s);
            }
            line->swipe("000123\r");
            QCoreApplication::processEvents();
            visitsWhileOpen = f->visits(u"000123"_s);
            screenInFront = QApplication::activeModalWidget() == d;
            child<QPushButton>(d, u"btnOk"_s)->click();
            if (d->isVisible()) // refused: the test must not hang on it
                d->reject();
        });
        QTest::keyClick(grid, Qt::Key(key));
        QCOMPARE(visitsWhileOpen, 0);
        QVERIFY(screenInFront);
        QCOMPARE(Dialogs::shownTexts(), QStringList());

        QTRY_COMPARE(f->visits(u"000123"_s), 1);
        QCOMPARE(checkedIn, QStringList{u"이서연 회원님 환영합니다."_s});
        if (member == u"000002"_s) {
            QCOMPARE(f->scalar(u"SELECT StartDate || ' ' || EndDate FROM GoMast WHERE Gono = '000002'"_s)
                         .toString(),
                     stored);
            QCOMPARE(f->scalar(u"SELECT COUNT(*) FROM Registry WHERE Gono = '000002'"_s).toInt(), 1);
        } else {
            QCOMPARE(inout(member), stored);
            QCOMPARE(memberMoney(member, u"MiPay"_s), key == Qt::Key_F4 ? 30000.0 : 20000.0);
            QCOMPARE(memberMoney(member, u"OutPay"_s), key == Qt::Key_F4 ? 33000.0 : 30000.0);
        }
        QCOMPARE(f->scalar(u"SELECT COUNT(*) FROM Registry WHERE Gono = '000123'"_s).toInt(), 0);
        QCOMPARE(inout(u"000123"_s), QString());
        QCOMPARE(memberMoney(u"000123"_s, u"OutPay"_s), 0.0);
    }

    // A keyboard reader types like a keyboard: over a screen its digits and Enter are typing in that screen,
    // which keeps its member, and no card is read from them afterwards.
    void keyboardReaderOverAScreenIsTypingInIt()
    {
        openDesk(u"KBTYPE"_s);
        typeText(grid, u"0001"_s); // a card begun on the desk, cut short by F5
        QVERIFY(f->go(u"000001"_s));
        QString content;
        const auto screen = whenModalShown<TFrmInpay>([&](TFrmInpay* d) {
            auto* field = child<QLineEdit>(d, u"SangPumName"_s);
            typeText(field, u"000123"_s);
            QTest::keyClick(field, Qt::Key_Return);
            content = field->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QTest::keyClick(grid, Qt::Key_F5);
        QCOMPARE(content, u"000123"_s);
        QCOMPARE(inout(u"000001"_s), QString());
        // The digits before the screen are forgotten: these two and Enter are no card "000123".
        const PopupCloser popups;
        typeText(grid, u"23"_s);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(popups.closed(), 0);
        QCOMPARE(f->visits(u"000123"_s), 0);
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{u"등록되어 있지  않은 번호입니다.\r\r신규로 등록할 까요?.."_s});
    }

    // The Enter that answers a question, pressed down and held, repeats into the member grid once the box
    // has gone; its release reaches the grid too. Neither checks the member in.
    void enterThatClosesAMessageChecksNoOneIn()
    {
        openDesk(u"MST1222"_s);
        QVERIFY(f->go(u"000123"_s));
        installDialogsPresenter();
        Dialogs::setTestMode(false);
        QString question;
        const auto box = whenModalShown<QMessageBox>([&](QMessageBox* b) {
            question = b->text();
            pressKey(QApplication::focusWidget(), Qt::Key_Return); // No, the default
        });
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(question, u"고객의 모든 자료가 삭제됩니다.\r\r삭제 할까요?"_s);
        QVERIFY(showActive(desk.get())); // as the window system does once the box is gone
        const PopupCloser popups;
        for (int i = 0; i < 4; ++i)
            repeatKey(grid, Qt::Key_Return, i % 2 == 0);
        releaseKey(grid, Qt::Key_Return);
        QCOMPARE(popups.closed(), 0);
        QCOMPARE(f->visits(u"000123"_s), 0);
        QCOMPARE(f->scalar(u"SELECT COUNT(*) FROM GoMast WHERE Gono = '000123'"_s).toInt(), 1);
    }

    // The check-in popup comes up while the Enter that asked for it is still down: the key's repeats neither
    // close the popup nor, after the Enter that does close it, check the member in again.
    void heldEnterChecksInOnce()
    {
        openDesk(u"MST1222"_s);
        QVERIFY(f->go(u"000123"_s));
        bool openAfterRepeats = false;
        const auto popup = whenModalShown<TFrmVisit2>([&](TFrmVisit2* v) {
            QWidget* field = QApplication::focusWidget();
            for (int i = 0; i < 4; ++i)
                repeatKey(field, Qt::Key_Return, i % 2 == 0);
            openAfterRepeats = v->isVisible();
            releaseKey(field, Qt::Key_Return);
            pressKey(field, Qt::Key_Return); // a person's Enter closes it
        });
        pressKey(grid, Qt::Key_Return);
        QVERIFY(openAfterRepeats);
        QCOMPARE(f->visits(u"000123"_s), 1);
        QVERIFY(showActive(desk.get()));
        const PopupCloser popups;
        for (int i = 0; i < 4; ++i)
            repeatKey(grid, Qt::Key_Return, i % 2 == 0);
        releaseKey(grid, Qt::Key_Return);
        QCOMPARE(popups.closed(), 0);
        QCOMPARE(f->visits(u"000123"_s), 1);
        // Enter pressed again is a person's: a second visit (several a day are allowed here).
        {
            const auto again = whenModalShown<TFrmVisit2>([](TFrmVisit2* v) { v->accept(); });
            pressKey(grid, Qt::Key_Return);
        }
        QCOMPARE(f->visits(u"000123"_s), 2);
    }
};

QTEST_MAIN(TestScreensOverDesk)
#include "tst_screensoverdesk.moc"

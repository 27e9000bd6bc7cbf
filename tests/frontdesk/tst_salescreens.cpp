/*
 * Drives the front-desk sale screens as a user would, with key presses, button clicks and field
 * edits. The SalesFixture holds one member owing 2000, one ticket kind, one goods item and a
 * receipt printer that writes a PDF. Modal screens block the test, so onModal arms a polling timer
 * before the call that opens them and acts on the screen once it is up. Results are then checked
 * in the database and in the dialog texts Dialogs recorded. For the ticket receipt, they are also
 * checked in the text pdftotext pulls from the PDF.
 */
#include "AmountEdit.h"
#include "DateEdit.h"
#include "Dialogs.h"
#include "DialogsPresenter.h"
#include "GoodsSale.h"
#include "GuiTest.h"
#include "LockerBank.h"
#include "Payment.h"
#include "ReceiptPrinter.h"
#include "SaleCatalogue.h"
#include "SalesFixture.h"
#include "TFrmDansunPay.h"
#include "TFrmDayIn.h"
#include "TFrmInpay.h"
#include "TFrmManRaca.h"
#include "TFrmSangpumInput.h"
#include "TFrmTicketInput.h"
#include "TicketSale.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs `act` on the modal screen of this caption once it is open.
void onModal(const QString& caption, std::function<void(QWidget*)> act)
{
    // Polls every 10 ms because the modal screen's exec() blocks the caller, so onModal must be
    // called before the call that opens the screen. The timer has no parent and deletes itself
    // after acting once; until a matching screen appears, it keeps polling.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, caption, act] {
        // Other modal widgets, such as a message box over the screen, are passed over until the
        // screen with this caption is on top.
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->windowTitle() != caption)
            return;
        timer->stop();
        timer->deleteLater();
        // QTest keys go to the focus widget, which needs its window active; if activation times
        // out, the action still runs, with only a warning.
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the modal screen %s did not become active", qPrintable(caption));
        act(w);
    });
    timer->start();
}

void retype(QLineEdit* edit, const QString& text)
{
    // Selecting all first makes the typed text replace the field's content instead of adding to
    // it.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

// The sale screens as the desk uses them: keys through the fields, the confirmation, the receipt.
class TestSaleScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<SalesFixture> f;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<SalesFixture>();
        QVERIFY(f->dm);
        // Member 0001 starts with OutPay 10000 and MiPay 2000; the goods sale test adds to both.
        f->member(u"0001"_s, u"김철수"_s, {{u"OutPay"_s, 10000}, {u"MiPay"_s, 2000}});
        // Ticket kind 0001 at 5000 a person is the one row the day-in grid offers.
        f->insert(u"Program2"_s,
                  {{u"ProgramCode"_s, u"0001"_s}, {u"ProgramName"_s, u"1일 입장"_s}, {u"Pay"_s, 5000}});
        f->insert(u"Sangmast"_s,
                  {{u"SangCode"_s, u"0001"_s}, {u"SangPumName"_s, u"장갑"_s}, {u"Pay"_s, 3000}});
        f->dm->Database.exec(u"UPDATE Setup SET Printer = 'SRP-350'"_s);
        // The User table's name goes through the dialect; the shop name inserted next is printed
        // on the receipt, as the ticket test checks.
        f->dm->Database.exec(u"DELETE FROM "_s + f->dm->Database.dialect().name(u"User"_s));
        f->insert(u"User"_s, {{u"Sangho"_s, u"푸른골프"_s}});
        f->reload(u"0001"_s);
    }
    void cleanup() { f.reset(); }

    // The goods and ticket-kind input screens are confirmed by F9 from any field, as every input screen is.
    void catalogueInputsConfirmedByF9()
    {
        struct Case
        {
            TTable* table;
            QString codeField;
            QString nameField;
            std::function<std::unique_ptr<QDialog>()> make;
        };
        const QList<Case> cases{{f->dm->DbSangMast, u"SangCode"_s, u"SangPumName"_s,
                                 [] { return std::make_unique<TFrmSangpumInput>(); }},
                                {f->dm->DbTicket, u"ProgramCode"_s, u"ProgramName"_s,
                                 [] { return std::make_unique<TFrmTicketInput>(); }}};
        for (const Case& c : cases) {
            // appendNew needs the catalogue table open.
            if (!c.table->active())
                c.table->open();
            // appendNew starts the new row that the input screen edits, given the field that holds
            // its code.
            QVERIFY(SaleCatalogue::appendNew(*c.table, c.codeField));
            const auto input = c.make();
            QVERIFY(showActive(input.get()));
            input->findChild<QLineEdit*>(c.nameField)->setText(u"새 품목"_s);
            auto* pay = input->findChild<TAmountEdit*>(u"Pay"_s);
            pay->setFocus();
            QTRY_VERIFY(pay->hasFocus());
            // Focus is in Pay, not the last field, so this checks that F9 accepts from a middle
            // field and that the typed 7000 is stored.
            QTest::keyClicks(pay, u"7000"_s);
            QTest::keyClick(pay, Qt::Key_F9);
            QCOMPARE(input->result(), int(QDialog::Accepted));
            // The stored row is looked up by its new name through the database, not through the
            // dataset.
            QCOMPARE(f->dm->Database
                         .scalar(u"SELECT Pay FROM "_s + c.table->tableName() + u" WHERE "_s + c.nameField +
                                     u" = ?"_s,
                                 {u"새 품목"_s})
                         .toDouble(),
                     7000.0);
        }
    }

    void ticketSoldForThreeAndPrinted()
    {
        const QString pdf = f->folder->file(u"ticket.pdf"_s);
        PdfReceiptPrinter printer(pdf);
        // Built with the PDF printer, so the receipt lands in the fixture's folder.
        TFrmDayIn frm(nullptr, &printer);
        QVERIFY(showActive(&frm));
        QString focused;
        double total = 0;
        // The persons field must have focus when the screen opens; 3 persons at 5000 gives a total
        // of 15000 before OK.
        onModal(u"입장권 출력"_s, [&](QWidget* w) {
            focused = w->focusWidget() ? w->focusWidget()->objectName() : QString();
            auto* persons = child<QLineEdit>(w, u"su"_s);
            retype(persons, u"3"_s);
            QTest::keyClick(persons, Qt::Key_Return);
            total = child<TAmountEdit>(w, u"OutPay"_s)->value();
            child<QPushButton>(w, u"btnOk"_s)->click();
        });
        // Enter on the grid opens the modal ticket screen for the selected ticket kind and returns
        // once the callback has pressed OK.
        QTest::keyClick(frm.grid(), Qt::Key_Return);
        QCOMPARE(focused, u"su"_s);
        QCOMPARE(total, 15000.0);
        // A completed sale also closes the day-in screen.
        QVERIFY(!frm.isVisible());
        QCOMPARE(f->joined(u"su || ' ' || OutPay"_s, u"FROM Inout2"_s), u"3.0 15000.0"_s);
        QProcess text;
        // Needs pdftotext on the PATH; the "-" argument sends the text to standard output.
        text.start(u"pdftotext"_s, {pdf, u"-"_s});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        // The total prints with a thousands separator.
        QVERIFY2(printed.contains(u"합 계: 15,000 원"_s), qPrintable(printed));
        QVERIFY(printed.contains(u"저희 푸른골프를"_s));
    }

    // No persons or fewer is refused when the field is left and at "적용"; the field stays for correction.
    void ticketForNoPersonsRefused()
    {
        const QString pdf = f->folder->file(u"ticket.pdf"_s);
        PdfReceiptPrinter printer(pdf);
        TFrmDayIn frm(nullptr, &printer);
        QVERIFY(showActive(&frm));
        bool keptAfterEnter = false;
        bool keptAfterF9 = false;
        int storedMeanwhile = -1;
        onModal(u"입장권 출력"_s, [&](QWidget* w) {
            auto* persons = child<QLineEdit>(w, u"su"_s);
            // Persons 0 with Enter is refused: focus stays in the field, with 0 still in it.
            retype(persons, u"0"_s);
            QTest::keyClick(persons, Qt::Key_Return);
            keptAfterEnter = persons->hasFocus() && persons->text() == u"0"_s;
            // Persons -2 with F9 is refused too: the screen stays open and nothing reaches Inout2
            // yet.
            retype(persons, u"-2"_s);
            QTest::keyClick(persons, Qt::Key_F9);
            keptAfterF9 = w->isVisible() && persons->hasFocus();
            storedMeanwhile = f->count(u"Inout2"_s);
            // 2 persons are accepted, and 2 × 5000 = 10000 is stored.
            retype(persons, u"2"_s);
            QTest::keyClick(persons, Qt::Key_F9);
        });
        QTest::keyClick(frm.grid(), Qt::Key_Return);
        QVERIFY(keptAfterEnter);
        QVERIFY(keptAfterF9);
        QCOMPARE(storedMeanwhile, 0);
        // One refusal message per rejected attempt, two in all.
        QCOMPARE(Dialogs::shownTexts(), (QStringList{TicketSale::PersonsText, TicketSale::PersonsText}));
        QCOMPARE(f->joined(u"su || ' ' || OutPay"_s, u"FROM Inout2"_s), u"2.0 10000.0"_s);
    }

    // F9 over a refused persons field tells it once, though the message box takes the focus from the field;
    // Esc then gives the sale up without another word.
    void refusedPersonsToldOnce()
    {
        PdfReceiptPrinter printer(f->folder->file(u"ticket.pdf"_s));
        TFrmDayIn frm(nullptr, &printer);
        QVERIFY(showActive(&frm));
        // Real message boxes replace recorded texts here, so the focus really leaves the field
        // when a box opens; lines below restore both settings.
        installDialogsPresenter();
        Dialogs::setTestMode(false);
        QStringList boxes;
        QTimer closer;
        closer.setInterval(5);
        // Records the text of each message box and presses Return on it, but only once the box is
        // the active window, activating it first if needed.
        connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (!box->isActiveWindow()) {
                QApplication::setActiveWindow(box);
                return;
            }
            boxes << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        onModal(u"입장권 출력"_s, [&](QWidget* w) {
            auto* persons = child<QLineEdit>(w, u"su"_s);
            retype(persons, u"0"_s);
            closer.start();
            // F9 over the refused 0 opens the box, which takes focus from the field; that
            // focus-out must not raise a second box.
            QTest::keyClick(persons, Qt::Key_F9);
            // Esc leaves the refused field too, but to give the sale up: nothing more to tell.
            QTest::keyClick(persons, Qt::Key_Escape);
            // A window system takes the focus from the field as the screen goes.
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(persons, &out);
            closer.stop();
        });
        QTest::keyClick(frm.grid(), Qt::Key_Return);
        // Restored before the assertions, because a failing QCOMPARE returns early and would leave
        // real dialogs on for later tests.
        Dialogs::setTestMode(true);
        Dialogs::setPresenter({});
        // Exactly one box, the persons message, and no sale stored.
        QCOMPARE(boxes, QStringList{TicketSale::PersonsText});
        QCOMPARE(f->count(u"Inout2"_s), 0);
    }

    void cancelledConfirmationKeepsTheSaleScreen()
    {
        const QString pdf = f->folder->file(u"ticket.pdf"_s);
        PdfReceiptPrinter printer(pdf);
        TFrmDayIn frm(nullptr, &printer);
        QVERIFY(showActive(&frm));
        // Cancel on the confirmation screen: the day-in screen stays, nothing is stored and no PDF
        // file is created.
        onModal(u"입장권 출력"_s, [](QWidget* w) { child<QPushButton>(w, u"btnCancel"_s)->click(); });
        // btnSaleClick reaches the same confirmation screen that Enter on the grid opens in the
        // tests above.
        frm.btnSaleClick();
        QVERIFY(frm.isVisible());
        QCOMPARE(f->count(u"Inout2"_s), 0);
        QVERIFY(!QFile::exists(pdf));
    }

    void goodsSaleThroughTheKeys()
    {
        // begin must succeed before the goods screen is built, as in every goods-sale test here.
        QVERIFY(GoodsSale::begin(*f->dm));
        TFrmDansunPay frm;
        QVERIFY(showActive(&frm));
        // Enter on the goods grid takes the row's item at 3000 and moves on to the quantity.
        QTest::keyClick(frm.grid(), Qt::Key_Return);
        auto* quantity = child<QLineEdit>(&frm, u"su"_s);
        QTRY_VERIFY(quantity->hasFocus());
        retype(quantity, u"2"_s);
        // Enter passes over the total, worked out from the quantity, to the amount paid.
        QTest::keyClick(quantity, Qt::Key_Return);
        auto* paid = child<QLineEdit>(&frm, u"InPay"_s);
        QVERIFY(paid->hasFocus());
        // 2 × 3000 = 6000 is offered as the amount paid.
        QCOMPARE(paid->text(), u"6000"_s);
        // The typed 5000 replaces the offered 6000, as the 1000 left owing below shows.
        QTest::keyClicks(paid, u"5000"_s);
        QTest::keyClick(paid, Qt::Key_Return);
        // The total shows grouped, and the unpaid part is 6000 − 5000 = 1000.
        QCOMPARE(child<QLineEdit>(&frm, u"OutPay"_s)->text(), u"6,000"_s);
        QCOMPARE(child<TAmountEdit>(&frm, u"MiPay"_s)->value(), 1000.0);
        // Up still reaches the total.
        paid->setFocus();
        QTest::keyClick(paid, Qt::Key_Up);
        QVERIFY(child<QLineEdit>(&frm, u"OutPay"_s)->hasFocus());
        child<QPushButton>(&frm, u"btnOk"_s)->click();
        QVERIFY(!frm.isVisible());
        // The member's totals grow by the sale: OutPay 10000 + 6000 = 16000, and MiPay 2000 + 1000
        // = 3000.
        QCOMPARE(f->joined(u"OutPay || ' ' || MiPay"_s, u"FROM GoMast"_s), u"16000.0 3000.0"_s);
        QCOMPARE(f->joined(u"SangPumName || ' ' || su || ' ' || MiPay"_s, u"FROM Inout"_s),
                 u"장갑 2.0 1000.0"_s);
    }

    // Both screens name the member they were opened for; the payment also what he owes. None of it is typed.
    void saleAndPaymentNameTheirMember()
    {
        // Lists the member fields a screen has, marking any the user could type into or tab to; a
        // screen without MemberMiPay simply lists fewer.
        const auto shown = [](QWidget* w) {
            QStringList out;
            for (const QString& name : {u"Gono"_s, u"Name"_s, u"MemberMiPay"_s}) {
                auto* e = w->findChild<QLineEdit*>(name);
                if (e)
                    out << e->text() +
                               (e->isReadOnly() && e->focusPolicy() == Qt::NoFocus ? u""_s : u" typed"_s);
            }
            return out;
        };
        QVERIFY(GoodsSale::begin(*f->dm));
        TFrmDansunPay sale;
        QCOMPARE(shown(&sale), (QStringList{u"0001"_s, u"김철수"_s}));
        // The sale screen is dismissed before the payment is begun.
        sale.reject();
        QVERIFY(Payment::begin(*f->dm));
        TFrmInpay payment;
        // The payment screen also shows what the member owes, 2000 grouped as 2,000.
        QCOMPARE(shown(&payment), (QStringList{u"0001"_s, u"김철수"_s, u"2,000"_s}));
    }

    void closingTheGoodsSaleWritesNothing()
    {
        QVERIFY(GoodsSale::begin(*f->dm));
        {
            TFrmDansunPay frm;
            QVERIFY(showActive(&frm));
            QTest::keyClick(frm.grid(), Qt::Key_Return);
            frm.close();
        }
        // The item taken from the grid must not leave an Inout row pending in insert.
        QCOMPARE(f->dm->DbInout->state(), TDataSet::State::Browse);
        QCOMPARE(f->count(u"Inout"_s), 0);
    }

    void lockerAssignedCancelledAndReturned()
    {
        // Only the personal bank is created; its locker screen's caption is the one matched below.
        LockerBank::create(*f->dm, LockerBank::Bank::Personal);
        // On a free locker btnRight is 취소: the screen closes and locker 7 stays free.
        onModal(u"개인 라카"_s, [](QWidget* w) { child<QPushButton>(w, u"btnRight"_s)->click(); });
        // openLocker runs the locker screen modally and returns once it closes.
        TFrmManRaca::openLocker(1, 7, nullptr);
        QCOMPARE(f->scalar(u"SELECT Status FROM Raca1 WHERE RacaNo = 7"_s).toInt(), 0);

        QStringList captions;
        onModal(u"개인 라카"_s, [&](QWidget* w) {
            captions << child<QPushButton>(w, u"btnLeft"_s)->text()
                     << child<QPushButton>(w, u"btnRight"_s)->text();
            // On the free locker, btnLeft assigns locker 7 to the desk member with a 10000
            // deposit.
            retype(child<QLineEdit>(w, u"prePay"_s), u"10000"_s);
            child<QPushButton>(w, u"btnLeft"_s)->click();
        });
        TFrmManRaca::openLocker(1, 7, nullptr);
        bool stayedOnNo = false;
        onModal(u"개인 라카"_s, [&](QWidget* w) {
            captions << child<QPushButton>(w, u"btnLeft"_s)->text()
                     << child<QPushButton>(w, u"btnRight"_s)->text();
            // No to the return question keeps the screen and writes nothing; the Yes that follows
            // returns the locker.
            Dialogs::queueConfirm(false);
            child<QPushButton>(w, u"btnLeft"_s)->click();
            stayedOnNo = w->isVisible() && f->count(u"RacaUsed"_s) == 1;
            Dialogs::queueConfirm(true);
            child<QPushButton>(w, u"btnLeft"_s)->click();
        });
        TFrmManRaca::openLocker(1, 7, nullptr);
        // Free lockers offer 부여 and 취소; rented ones offer 회수 and 변경.
        QCOMPARE(captions, (QStringList{u"부여"_s, u"취소"_s, u"회수"_s, u"변경"_s}));
        // "회수" asks first, and Enter on the question answers No.
        QVERIFY(stayedOnNo);
        QCOMPARE(Dialogs::shownTexts().last(), u"0007번 라카를 회수합니다.\r\r회수 할까요?"_s);
        QVERIFY(Dialogs::shown().last().defaultNo);
        // The sale and refund rows carry the deposit, +10000 then −10000, and the locker ends
        // free.
        QCOMPARE(joinedRowList(f->dm->Database, u"Gubun || '' || PrePay"_s, u"FROM RacaUsed ORDER BY No"_s),
                 (QStringList{u"판매10000.0"_s, u"환불-10000.0"_s}));
        QCOMPARE(f->scalar(u"SELECT Status FROM Raca1 WHERE RacaNo = 7"_s).toInt(), 0);
    }

    // Enter through a rented locker's fields ends on "변경", and one more Enter keeps the dates typed and
    // the locker rented: it never returns the locker.
    void enterThroughARentedLockerEndsOnChange()
    {
        LockerBank::create(*f->dm, LockerBank::Bank::Personal);
        // Locker 7 is rented to 0001 from 2024-05-01 to 2024-05-31, for 30000 with a 10000
        // deposit, before the screen opens.
        LockerBank::assign(*f->dm, LockerBank::Bank::Personal,
                           {7, u"0001"_s, u"김철수"_s, u"2024-05-01"_s, u"2024-05-31"_s, 30000, 10000});
        QStringList trail;
        onModal(u"개인 라카"_s, [&](QWidget* w) {
            // The new end date is set directly rather than typed, so only the Enter chain is under
            // test.
            child<TDateEdit>(w, u"eDate"_s)->setText(u"2024-06-30"_s);
            // Four Enters from the first focused field walk through sDate, eDate, Pay and prePay
            // to btnRight; the fifth presses it.
            for (int i = 0; i < 4; ++i) {
                trail << w->focusWidget()->objectName();
                QTest::keyClick(w->focusWidget(), Qt::Key_Return);
            }
            trail << w->focusWidget()->objectName();
            QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        });
        TFrmManRaca::openLocker(1, 7, nullptr);
        QCOMPARE(trail, (QStringList{u"sDate"_s, u"eDate"_s, u"Pay"_s, u"prePay"_s, u"btnRight"_s}));
        // The locker is still rented to 0001 with the new end date, the log has only the sale row,
        // and no dialog was shown.
        QCOMPARE(f->joined(u"Status || ' ' || Gono || ' ' || eDate"_s, u"FROM Raca1 WHERE RacaNo = 7"_s),
                 u"1 0001 2024-06-30"_s);
        QCOMPARE(joinedRowList(f->dm->Database, u"Gubun"_s, u"FROM RacaUsed"_s), QStringList{u"판매"_s});
        QCOMPARE(Dialogs::shown().size(), 0);
    }
};

// Builds the test executable's main, which runs every private slot between init and cleanup.
QTEST_MAIN(TestSaleScreens)
#include "tst_salescreens.moc"

/*
 * Drives the cash-book screens in a GUI test, mostly with key presses on the focused widget. The
 * ledger form hands each dialog it opens to runSubScreen, and the tests replace it with a lambda
 * that fills the dialog and closes it, so every flow runs inside the test. Confirmation answers
 * are queued ahead with Dialogs::queueConfirm, and shown messages are read back with
 * Dialogs::shownTexts. The print preview presenter is swapped for one that writes a PDF. The
 * results are then checked against the stored book, its balances and the ledger's list and footer.
 */
#include "CashBookFixture.h"
#include "GridColumns.h"
#include "GuiTest.h"
#include "PdfText.h"

#include "AmountEdit.h"
#include "BandLayout.h"
#include "BandPreview.h"
#include "DateEdit.h"
#include "Dialogs.h"
#include "TFrmAcDelete.h"
#include "TFrmAccount.h"
#include "TFrmAccountEdit.h"
#include "TFrmAccountInPut.h"
#include "TFrmAccountPrint.h"
#include "TFrmGaejung.h"
#include "TFrmGaejungInput.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

// The cash book's screens driven with keys as the desk works them.
class TestAccountScreens : public QObject
{
    Q_OBJECT
    CashBookFixture f;

    void chart()
    {
        // On the entry screen, codes typed as "1" and "2" find these two accounts.
        f.addAccount(u"0001"_s, u"회비"_s, u"수입"_s);
        f.addAccount(u"0002"_s, u"전기료"_s, u"지출"_s);
    }

    // Keys go to whichever widget has focus, so each step depends on the screen having moved focus
    // as expected.
    static void key(int k) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); }
    static void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    // On the entry screen: an account by its typed code, a description and an amount.
    static void enterEntry(TFrmAccountInPut& d, const QString& code, const QString& text,
                           const QString& amount, const QString& amountField)
    {
        // Checks the focus path at each step: code, then description, then the amount field, then
        // the continue button. The caller names the amount field because the account's kind
        // decides whether Enter goes to edIn or edOut.
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&d, u"edCode"_s));
        type(code);
        key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&d, u"edText"_s));
        child<QLineEdit>(&d, u"edText"_s)->setText(text); // Hangul comes through the input method
        key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), amountField);
        type(amount);
        key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(&d, u"btnContinue"_s));
    }

private Q_SLOTS:
    void init()
    {
        f.open();
        // Clears the recorded messages so that each test's shownTexts comparison sees only its own
        // messages.
        Dialogs::clearShown();
    }
    void cleanup()
    {
        // Drops the preview presenter, which may capture a finished test's locals by reference.
        BandPreview::setPresenter({});
        f.close();
    }

    void ledgerShowsThisWeekWithItsTotals()
    {
        // The 10th is the Sunday before the week of 2024-03-11 and the 18th the Monday after, so
        // the form opens on 2 rows: in 5,000, out 1,500, difference 3,500.
        f.add(u"2024-03-10"_s, 999, 0);
        f.add(u"2024-03-11"_s, 5000, 0);
        f.add(u"2024-03-17"_s, 0, 1500);
        f.add(u"2024-03-18"_s, 0, 777);
        TFrmAccount frm;
        QCOMPARE(frm.fromEdit()->text(), u"2024-03-11"_s);
        QCOMPARE(frm.toEdit()->text(), u"2024-03-17"_s);
        QCOMPARE(frm.grid()->model()->rowCount(), 2);
        QCOMPARE(frm.grid()->model()->headerData(0, Qt::Horizontal).toString(), u"월일"_s);
        QCOMPARE(frm.grid()->model()->headerData(6, Qt::Horizontal).toString(), u"잔 액"_s);
        QCOMPARE(frm.footerText(), u"수입 5,000 지출 1,500 차액 3,500"_s);

        // Another "to" date lists its period; a sub-screen closing brings the week back.
        frm.fromEdit()->setText(u"2024-03-01"_s);
        // Changing the "to" date alone reloads the list. The whole month gives 999 + 5,000 = 5,999
        // in, 1,500 + 777 = 2,277 out, and 5,999 - 2,277 = 3,722.
        frm.toEdit()->setText(u"2024-03-31"_s);
        QCOMPARE(frm.grid()->model()->rowCount(), 4);
        QCOMPARE(frm.footerText(), u"수입 5,999 지출 2,277 차액 3,722"_s);
        // The replacement lambda closes the dialog at once. After it returns, the form is back on
        // the week's dates and rows.
        frm.runSubScreen = [](QDialog&) {};
        frm.btnGaejungClick();
        QCOMPARE(frm.fromEdit()->text(), u"2024-03-11"_s);
        QCOMPARE(frm.grid()->model()->rowCount(), 2);
    }

    // The amounts and the balance show whole without scrolling, however large, the description giving way
    // where the window is short (the test screen is 800 pixels wide).
    void ledgerShowsItsAmountsWhole()
    {
        f.add(u"2024-03-11"_s, 1'250'000'000, 0, u"0001"_s, u"회원권 매출"_s,
              u"12월 정기 레슨비 일괄 입금 (카드 정산분 포함)"_s);
        f.add(u"2024-03-12"_s, 0, 98'765'432, u"0002"_s, u"임대료"_s, u"연습장 건물 임대료 12월분"_s);
        // Gives every row a stored balance of -12,345,678,901 minus its Num, so the grid shows
        // eleven-digit negative amounts.
        f.dm->Database.exec(u"UPDATE Account SET Janpay = -12345678901 - Num"_s);
        TFrmAccount frm;
        QVERIFY(showActive(&frm));
        QCOMPARE(frm.grid()->model()->index(1, 6).data().toString(), u"-12,345,678,903"_s);
        QCOMPARE(cutColumns(frm.grid(), {u"출납 내용"_s}, true), QStringList());
    }

    // "계속F8" twice, then "저장F9": three entries, each with its right balance; the description's Enter
    // goes to the amount the account's kind asks for.
    void entriesByKeysGetTheirBalances()
    {
        chart();
        f.add(u"2024-03-12"_s, 10000, 0);
        CashBook::recomputeAll(*f.dm);
        TFrmAccount frm;
        frm.runSubScreen = [](QDialog& d) {
            auto& input = static_cast<TFrmAccountInPut&>(d);
            QVERIFY(showActive(&input));
            // The dialog opens dated 2024-03-13.
            QCOMPARE(child<TDateEdit>(&input, u"edDate"_s)->text(), u"2024-03-13"_s);
            // Typing "2" picks 0002, which fills the account name with its stored name and sends
            // Enter from the description to edOut.
            enterEntry(input, u"2"_s, u"전기요금"_s, u"3000"_s, u"edOut"_s);
            QCOMPARE(child<QLineEdit>(&input, u"edName"_s)->text(), u"전기료"_s);
            key(Qt::Key_F8);
            enterEntry(input, u"1"_s, u"3월 회비"_s, u"50000"_s, u"edIn"_s);
            key(Qt::Key_F8);
            // The third entry is back-dated to before the existing 03-12 entry.
            child<TDateEdit>(&input, u"edDate"_s)->setText(u"2024-03-11"_s);
            enterEntry(input, u"2"_s, u"수도요금"_s, u"700"_s, u"edOut"_s);
            key(Qt::Key_F9);
            QVERIFY(!input.isVisible());
        };
        frm.btnAddClick();
        const auto book = f.book();
        // Book order by date: 03-11 gives -700, 03-12 gives -700 + 10,000 = 9,300, 03-13 gives
        // 9,300 - 3,000 = 6,300, and the second 03-13 entry gives 6,300 + 50,000 = 56,300.
        // f.wrongBalances() checks all of these.
        QCOMPARE(book.size(), 4);
        QCOMPARE(book[0].text, u"수도요금"_s); // dated the 11th: first in the book
        QCOMPARE(book[0].balance, -700.0);
        QCOMPARE(book[2].code, u"0002"_s);
        QCOMPARE(book[2].out, 3000.0);
        QCOMPARE(book[3].name, u"회비"_s);
        QCOMPARE(book[3].in, 50000.0);
        QCOMPARE(f.wrongBalances(), QString());
        // All four entries fall in the week of 03-11 to 03-17, so the ledger reloads to four rows.
        QCOMPARE(frm.grid()->model()->rowCount(), 4);
    }

    // Entries dated before the week the ledger shows: the ledger's list does not hold them, and every
    // balance of the book must still come out right after "계속F8", "저장F9", an edit and a deletion.
    void backDatedEntriesKeepTheBookBalanced()
    {
        chart();
        f.add(u"2024-03-01"_s, 10000, 0);
        const int inWeek = f.add(u"2024-03-12"_s, 0, 2000, u"0002"_s, u"전기료"_s);
        const int last = f.add(u"2024-03-15"_s, 5000, 0);
        CashBook::recomputeAll(*f.dm);
        TFrmAccount frm;
        frm.runSubScreen = [](QDialog& d) {
            auto& input = static_cast<TFrmAccountInPut&>(d);
            QVERIFY(showActive(&input));
            const auto typeDate = [&](const QString& date) {
                child<TDateEdit>(&input, u"edDate"_s)->setFocus();
                // Ctrl+A selects the whole date so the typed text replaces it.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                type(date);
                // Back to the code, which leaving it has filled with the account the grid stands on.
                child<QLineEdit>(&input, u"edCode"_s)->setFocus();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                key(Qt::Key_Delete);
            };
            typeDate(u"2024-03-05"_s);
            enterEntry(input, u"1"_s, u"회비"_s, u"3000"_s, u"edIn"_s);
            key(Qt::Key_F8);
            // The date is typed without separators and still lands as 2024-03-06.
            typeDate(u"20240306"_s);
            enterEntry(input, u"2"_s, u"전기요금"_s, u"700"_s, u"edOut"_s);
            key(Qt::Key_F9);
            QVERIFY(!input.isVisible());
        };
        frm.btnAddClick();
        QCOMPARE(f.book().size(), 5);
        QCOMPARE(f.book().at(1).date, u"2024-03-05"_s);
        QCOMPARE(f.book().at(2).date, u"2024-03-06"_s);
        QCOMPARE(f.wrongBalances(), QString());
        // 10,000 + 3,000 - 700 - 2,000 + 5,000 = 15,300, even though the two new entries lie
        // outside the ledger's listed week.
        QCOMPARE(f.balanceOf(last), 15300.0);

        // An entry of the week moved back before the others, then another one deleted.
        QVERIFY(f.dm->DbAccount->locate(u"Num"_s, inWeek));
        frm.runSubScreen = [](QDialog& d) {
            QVERIFY(showActive(&d));
            child<TDateEdit>(&d, u"edDate"_s)->setText(u"2024-03-02"_s);
            child<TAmountEdit>(&d, u"edOut"_s)->setValue(2500);
            child<QPushButton>(&d, u"btnSave"_s)->click();
        };
        // inWeek is now dated 03-02, so it becomes the second entry, right after 03-01.
        frm.btnEditClick();
        QCOMPARE(f.book().at(1).num, inWeek);
        QCOMPARE(f.wrongBalances(), QString());
        const int unbalanced = f.add(u"2024-03-13"_s, 100, 0); // as "계속F8" leaves it
        // Marks the 03-13 entry as still unbalanced, so the deletion's recomputation has to reach
        // it as well.
        CashBook::leftUnbalanced(*f.dm, {u"2024-03-13"_s, unbalanced});
        frm.btnSearchClick();
        QVERIFY(f.dm->DbAccount->locate(u"Num"_s, last));
        Dialogs::queueConfirm(true);
        frm.btnDeleteClick();
        QCOMPARE(f.book().size(), 5);
        QCOMPARE(f.wrongBalances(), QString());
        // Book after the deletion: 03-01, 03-02, 03-05, 03-06, 03-13, so 10,000 - 2,500 + 3,000 -
        // 700 + 100 = 9,900.
        QCOMPARE(f.book().last().balance, 9900.0);
    }

    // After a sub-screen opened by its button, the list has the keyboard again: Insert adds at once.
    void keysReturnToTheListAfterASubScreen()
    {
        TFrmAccount frm;
        QVERIFY(showActive(&frm));
        QStringList opened;
        frm.runSubScreen = [&opened](QDialog& d) { opened << d.windowTitle(); };
        for (const QString& name : {u"btnGaejung"_s, u"btnPrint"_s}) {
            auto* button = child<QPushButton>(&frm, name);
            button->setFocus();
            button->click();
            // QTRY_COMPARE waits, because focus may return to the grid only after the event loop
            // runs.
            QTRY_COMPARE(QApplication::focusWidget(), frm.grid());
            key(Qt::Key_Insert);
        }
        // Four dialogs: one per button and one per Insert. Each Insert opens the entry dialog
        // titled "출납".
        QCOMPARE(opened.size(), 4);
        QCOMPARE(opened.at(1), u"출납"_s);
        QCOMPARE(opened.at(3), u"출납"_s);
    }

    void continuedThenCancelledWaitsForRecompute()
    {
        chart();
        f.add(u"2024-03-12"_s, 10000, 0);
        CashBook::recomputeAll(*f.dm);
        TFrmAccount frm;
        frm.runSubScreen = [](QDialog& d) {
            auto& input = static_cast<TFrmAccountInPut&>(d);
            QVERIFY(showActive(&input));
            enterEntry(input, u"1"_s, u"회비"_s, u"2000"_s, u"edIn"_s);
            // F8 stores the 2,000 entry without its balance. Escape then abandons the next,
            // half-typed entry.
            key(Qt::Key_F8);
            type(u"2"_s);
            key(Qt::Key_Escape);
            QVERIFY(!input.isVisible());
        };
        frm.btnAddClick();
        QCOMPARE(f.book().size(), 2);
        // The saved entry still has balance 0 until the recompute button gives 10,000 + 2,000 =
        // 12,000.
        QCOMPARE(f.book().last().balance, 0.0);
        frm.btnRecomputeClick();
        QCOMPARE(f.book().last().balance, 12000.0);
    }

    void editingReturnsToTheSameEntry()
    {
        chart();
        f.add(u"2024-03-11"_s, 1000, 0, u"0001"_s, u"회비"_s);
        const int second = f.add(u"2024-03-12"_s, 0, 300, u"0002"_s, u"전기료"_s);
        f.add(u"2024-03-13"_s, 0, 100, u"0002"_s, u"전기료"_s);
        CashBook::recomputeAll(*f.dm);
        TFrmAccount frm;
        QVERIFY(f.dm->DbAccount->locate(u"Num"_s, second));
        frm.runSubScreen = [](QDialog& d) {
            QVERIFY(showActive(&d));
            // The description accepts at most 50 characters.
            QCOMPARE(child<QLineEdit>(&d, u"edText"_s)->maxLength(), 50);
            child<TAmountEdit>(&d, u"edOut"_s)->setValue(800);
            child<QPushButton>(&d, u"btnSave"_s)->click();
        };
        frm.btnEditClick();
        // After saving, the table cursor is back on the edited entry.
        QCOMPARE(f.dm->DbAccount->field(u"Num"_s).asInteger(), second);
        // 1,000 - 800 = 200 with the new expense.
        QCOMPARE(f.balanceOf(second), 200.0);
        QCOMPARE(f.wrongBalances(), QString());
    }

    void deletingAsksFirst()
    {
        f.add(u"2024-03-11"_s, 1000, 0);
        const int gone = f.add(u"2024-03-12"_s, 0, 300);
        const int last = f.add(u"2024-03-13"_s, 0, 100);
        CashBook::recomputeAll(*f.dm);
        TFrmAccount frm;
        QVERIFY(f.dm->DbAccount->locate(u"Num"_s, gone));
        Dialogs::queueConfirm(false);
        frm.btnDeleteClick();
        // A declined confirmation deletes nothing but still records its message.
        QCOMPARE(f.book().size(), 3);
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"출납내용을 삭제합니다.\r\r정말로 삭제 할까요?"_s});
        Dialogs::queueConfirm(true);
        frm.btnDeleteClick();
        QCOMPARE(f.book().size(), 2);
        // The 300 is gone: 1,000 - 100 = 900. The footer reflects the deletion as well.
        QCOMPARE(f.balanceOf(last), 900.0);
        QCOMPARE(frm.footerText(), u"수입 1,000 지출 100 차액 900"_s);
    }

    void periodDeletionRefusesAnInvalidPeriod()
    {
        f.add(u"2024-01-10"_s, 1000, 0);
        f.add(u"2024-03-11"_s, 0, 300);
        TFrmAccount frm;
        frm.runSubScreen = [](QDialog& d) {
            auto& del = static_cast<TFrmAcDelete&>(d);
            del.fromEdit()->setText(u"2024-01-01"_s);
            del.btnDeleteClick();
            // With only the start date changed, the dialog refuses with one message and stays
            // open, its result still 0.
            QCOMPARE(Dialogs::shownTexts(), QStringList{u"기간을 정확히 선택하세요"_s});
            QCOMPARE(del.result(), 0);
            del.toEdit()->setText(u"2024-01-31"_s);
            Dialogs::queueConfirm(true);
            del.btnDeleteClick();
            QVERIFY(del.deleted());
        };
        frm.btnPeriodDeleteClick();
        QCOMPARE(Dialogs::shownTexts().last(), u"선택한 기간의 자료를 삭제합니다.\r\r삭제 할까요?."_s);
        // The confirmation is a warning whose default answer is No.
        QVERIFY(Dialogs::shown().last().defaultNo);
        QCOMPARE(Dialogs::shown().last().kind, Dialogs::Kind::Warning);
        const auto book = f.book();
        QCOMPARE(book.size(), 2);
        QCOMPARE(book.last().name, u"자료삭제"_s);
        // The January entry is replaced by the "자료삭제" summary, which comes last in the book. Its
        // balance keeps the final 1,000 - 300 = 700.
        QCOMPARE(book.last().balance, 700.0);
    }

    void printNeedsAPeriodAndShowsThePreview()
    {
        f.add(u"2024-03-11"_s, 1000, 0, u"0001"_s, u"회비"_s, u"3월"_s);
        TFrmAccount frm;
        QString shownTitle;
        QString file = f.t->folder.file(u"preview.pdf"_s);
        BandPreview::setPresenter([&](const TBandLayout& layout, TRowSource& rows, const QString& title) {
            shownTitle = title;
            // Captures shownTitle and file by reference. cleanup() resets the presenter before
            // they go out of scope.
            layout.printToPdf(file, rows);
        });
        frm.runSubScreen = [](QDialog& d) {
            auto& print = static_cast<TFrmAccountPrint&>(d);
            QCOMPARE(print.fromEdit()->text(), u"2024-03-11"_s);
            QCOMPARE(print.toEdit()->text(), u"2024-03-17"_s);
            QCOMPARE(print.chosen(), AccountReports::Kind::CashBook);
            // An empty "to" date refuses to print and leaves the dialog open.
            print.toEdit()->setEmpty();
            print.btnPrintClick();
            QCOMPARE(Dialogs::shownTexts(), QStringList{u"기간을 설정하세요..."_s});
            QCOMPARE(print.result(), 0);
            print.toEdit()->setText(u"2024-03-31"_s);
            print.choose(AccountReports::Kind::TotalsByAccount);
            print.btnPrintClick();
            // The dialog closes accepted only after a complete period and a report kind are set.
            QCOMPARE(print.result(), int(QDialog::Accepted));
        };
        frm.btnPrintClick();
        QCOMPARE(shownTitle, u"계정별 합계"_s);
        QVERIFY(pdfLines(pdfWords(file), 1).contains(u"0001 회비 1,000 0 1,000"_s));
    }

    void exportWritesTheListWithItsCaptions()
    {
        f.add(u"2024-03-11"_s, 1000, 0, u"0001"_s, u"회비"_s, u"3월"_s);
        f.add(u"2024-02-11"_s, 1, 0); // outside the week: not listed
        CashBook::recomputeAll(*f.dm);
        TFrmAccount frm;
        // The export appends ".csv" to the given name.
        QVERIFY(frm.exportTo(f.t->folder.file(u"장부"_s), Exporter::Type::Csv));
        QFile file(f.t->folder.file(u"장부.csv"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        // The file starts with a UTF-8 byte order mark.
        QVERIFY(raw.startsWith("\xEF\xBB\xBF"));
        // Amounts containing grouping commas are quoted, and lines end in CRLF. The balance is
        // 1,001 because the unlisted February 1 is carried in.
        QCOMPARE(QString::fromUtf8(raw.mid(3)), u"월일,코드,계정명,출납 내용,수입 금액,지출 금액,잔 액\r\n"
                                                u"2024-03-11,0001,회비,3월,\"1,000\",0,\"1,001\"\r\n"_s);
    }

    void accountCodesAreNumberedAndAskBeforeDeleting()
    {
        TFrmGaejung frm;
        frm.runSubScreen = [](QDialog& d) {
            auto& input = static_cast<TFrmGaejungInput&>(d);
            // On an empty chart the proposed code is 0001 and the kind defaults to "지출".
            QCOMPARE(child<QLineEdit>(&input, u"edCode"_s)->text(), u"0001"_s);
            QCOMPARE(input.kindBox()->currentText(), u"지출"_s);
            input.nameEdit()->setText(u"회비"_s);
            input.kindBox()->setCurrentText(u"수입"_s);
            input.btnOkClick();
        };
        frm.btnAddClick();
        frm.runSubScreen = [](QDialog& d) {
            auto& input = static_cast<TFrmGaejungInput&>(d);
            // The proposed code is now 0002. Closing without OK saves nothing, so the count stays
            // at 1.
            QCOMPARE(child<QLineEdit>(&input, u"edCode"_s)->text(), u"0002"_s);
            input.nameEdit()->setText(u"취소될 계정"_s);
        };
        frm.btnAddClick();
        TTable* g = f.dm->DbGaejung;
        QCOMPARE(g->recordCount(), 1);
        QCOMPARE(g->field(u"InorOut"_s).asString(), u"수입"_s);
        Dialogs::queueConfirm(false);
        frm.btnDeleteClick();
        // Declining keeps the account. The prompt is recorded either way.
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"계정코드를 삭제하시겠습니까?"_s});
        QCOMPARE(g->recordCount(), 1);
        Dialogs::queueConfirm(true);
        frm.btnDeleteClick();
        QCOMPARE(g->recordCount(), 0);
    }
};

QTEST_MAIN(TestAccountScreens)
#include "tst_accountscreens.moc"

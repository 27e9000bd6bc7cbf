/*
 * Drives the member input screen with simulated keys, then checks both the widgets and the rows
 * the fixture's database ends up holding. Each test gets a freshly opened fixture from init and
 * shapes the member table. It then opens the form through showForm or one of the static openers,
 * types, and confirms with F9 or leaves with Esc. Modal boxes are answered in one of two ways: by
 * queueing confirm answers in Dialogs before the key that raises them, or by whenModalShown
 * watchers that act inside the dialog once it is shown. Stored values are read back with plain SQL
 * through the fixture.
 */
#include "MemberFixture.h"
#include "ScreenKeys.h"

#include "DateEdit.h"
#include "Dialogs.h"
#include "Helpers.h"
#include "MemberRecord.h"
#include "ResidentNoEdit.h"
#include "ResidentSeal.h"
#include "TFrmGoInput.h"
#include "TFrmGonoEdit.h"
#include "TFrmPostFind.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Returns empty when no widget has focus, so a QTRY_COMPARE against a field name keeps waiting
// while focus is moving.
QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// A resident number of 12 digits completed by its check digit, with the hyphen after six.
QString residentNo(const QString& twelve)
{
    // Each of the first twelve digits is multiplied by its weight and the products are summed; the
    // check digit is (11 - sum % 11) % 10. For 900101123456 the products add to 124, 124 % 11 is 3
    // and 11 - 3 is 8, giving 900101-1234568. A remainder of 0 gives 11 % 10 = 1 and a remainder
    // of 1 gives 0, so the digit stays in 0..9.
    static constexpr int weights[12] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += weights[i] * twelve.at(i).digitValue();
    return twelve.left(6) + u'-' + twelve.mid(6) + QString::number((11 - sum % 11) % 10);
}

} // namespace

// The member input screen driven by keys: Enter through the fields, the resident number, the solar and lunar
// birthday, the postcode choice, F9 and Esc, the number change from its button.
class TestMemberInput : public QObject
{
    Q_OBJECT
    MemberFixture f;
    // Recreated by each showForm call; any previous screen is destroyed when the pointer is
    // reassigned.
    std::unique_ptr<TFrmGoInput> form;

    // Finds a named child of the current form, cast to W; null when no child has that name and
    // type.
    template <typename W = QWidget> W* w(const QString& name) { return form->findChild<W*>(name); }

    // The form must be active because key clicks go through the focus widget. Returns false if the
    // window does not become active in time, and callers turn that into a failure.
    bool showForm()
    {
        form = std::make_unique<TFrmGoInput>();
        form->show();
        QApplication::setActiveWindow(form.get());
        return QTest::qWaitForWindowActive(form.get());
    }

    // Enter on a closed list opens it; Enter in the list takes the highlighted entry.
    void chooseInList(QComboBox* combo, int downs)
    {
        QTest::keyClick(combo, Qt::Key_Return);
        // The popup appears through the event loop, so the test waits for it before sending keys
        // to the list.
        QTRY_VERIFY(combo->view()->isVisible());
        // Downs count from the entry highlighted when the list opens; zero takes that entry as it
        // is.
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QTRY_VERIFY(!combo->view()->isVisible());
    }

    void typeInto(const QString& field, const QString& text)
    {
        // The Enter of the previous field moves focus asynchronously, so the test waits for it
        // first, then types into whatever has focus and presses Enter to go on.
        QTRY_COMPARE(focusName(), field);
        typeText(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    QString stored(const QString& field, const QString& gono)
    {
        // The number is a bound parameter; a missing row or null column comes back as an empty
        // string, which confirmation uses to see that nothing was stored.
        return f.scalar(u"SELECT "_s + field + u" FROM GoMast WHERE Gono = :G"_s, gono).toString();
    }

    void addPostcodes()
    {
        // Three postcodes, 135-080, 135-081 and 135-082, with the same region and building text;
        // only the first two share the place text searched in postcodeLookup, so that search lists
        // two rows.
        TTable zip(f.dm->Database, u"Zipcode"_s);
        zip.open();
        const QStringList dongs{u"역삼1동"_s, u"역삼2동"_s, u"청담동"_s};
        for (int i = 0; i < dongs.size(); ++i) {
            zip.append();
            zip.field(u"Zipcode"_s).setAsString(u"135-08%1"_s.arg(i));
            zip.field(u"Sido"_s).setAsString(u"서울"_s);
            zip.field(u"Gugun"_s).setAsString(u"강남구"_s);
            zip.field(u"Dong"_s).setAsString(dongs[i]);
            zip.field(u"abulk"_s).setAsString(u"동아빌딩"_s);
            zip.post();
        }
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(f.open());
        f.setReadEnd(6);
    }
    void cleanup()
    {
        // The form is destroyed first, while the data it was opened on is still open.
        form.reset();
        f.close();
    }

    void typingThroughTheScreen()
    {
        // A staff row is added before the form opens, so its name becomes the first item of the
        // DamdangName list.
        f.dm->DbDamdang->append();
        f.dm->DbDamdang->field(u"DamdangName"_s).setAsString(u"박코치"_s);
        f.dm->DbDamdang->post();
        f.addMember(u"000001"_s, u"옛이름"_s);
        // A Visit row under the old name lets the end of the test show that saving renames the
        // member there too.
        f.addRow(u"Visit"_s, u"000001"_s, u"옛이름"_s);
        QVERIFY(f.dm->DbGomast->locate(u"Gono"_s, u"000001"_s));
        f.dm->DbGomast->edit();
        QVERIFY(showForm());
        QCOMPARE(w<QComboBox>(u"DamdangName"_s)->itemText(0), u"박코치"_s);

        QTRY_COMPARE(focusName(), u"Gubun"_s);
        // Two Downs from the first entry take the third item of the kind list.
        chooseInList(w<QComboBox>(u"Gubun"_s), 2);
        QCOMPARE(w<QComboBox>(u"Gubun"_s)->currentText(), u"쿠폰회원"_s);
        auto* name = w<QLineEdit>(u"Name"_s);
        QTRY_COMPARE(focusName(), u"Name"_s);
        // The old name is selected so the typed name replaces it instead of being appended.
        name->selectAll();
        typeInto(u"Name"_s, u"홍길동"_s);
        typeInto(u"NameEng"_s, u"Hong"_s);
        typeInto(u"Tel1"_s, u"02-111-2222"_s);
        // Arrow keys move between fields like Enter does: Up returns to Tel1, and Down goes on to
        // HandPhone.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up); // back up one field and down again
        QTRY_COMPARE(focusName(), u"Tel1"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        typeInto(u"HandPhone"_s, u"010-1234-5678"_s);

        // Gives 900101-1234568, by the check digit worked out in residentNo.
        const QString juno = residentNo(u"900101123456"_s);
        QTRY_COMPARE(focusName(), u"Juno"_s);
        QTest::keyClicks(w(u"Juno"_s), u"900101"_s);
        // After six digits the edit inserts the hyphen itself; the remaining seven digits are
        // taken from after the hyphen in the finished number.
        QCOMPARE(w<QLineEdit>(u"Juno"_s)->text(), u"900101-"_s);
        QTest::keyClicks(w(u"Juno"_s), juno.mid(7));
        QTest::keyClick(w(u"Juno"_s), Qt::Key_Return);
        // Leaving a passing number fills sex, birth date and age and goes on to the calendar mark.
        QTRY_COMPARE(focusName(), u"bEm"_s);
        QCOMPARE(w<QComboBox>(u"Sex"_s)->currentText(), u"남"_s);
        QCOMPARE(w<TDateEdit>(u"BirthDay"_s)->text(), u"1990-01-01"_s);
        // With zero Downs, Enter accepts the entry already current.
        chooseInList(w<QComboBox>(u"bEm"_s), 0);
        QCOMPARE(w<QComboBox>(u"bEm"_s)->currentText(), u"양"_s);
        // With the solar mark, the yearly birthday is the birth month and day in 2024.
        QCOMPARE(w<QLineEdit>(u"yBirthDay"_s)->text(), u"2024-01-01"_s);
        QTRY_COMPARE(focusName(), u"yBirthDay"_s);

        // F9 confirms from any field; the form closes as accepted and the member row is posted,
        // leaving the data set in Browse.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QCOMPARE(f.dm->DbGomast->state(), TDataSet::State::Browse);
        QCOMPARE(stored(u"Name"_s, u"000001"_s), u"홍길동"_s);
        QCOMPARE(stored(u"Gubun"_s, u"000001"_s), u"쿠폰회원"_s);
        QCOMPARE(stored(u"Status"_s, u"000001"_s), u"False"_s); // no coupon uses yet
        // Stored masked beside its sealed whole, which the screen shows again on the next opening.
        QCOMPARE(stored(u"Juno"_s, u"000001"_s), juno.left(8) + u"******"_s);
        QCOMPARE(ResidentSeal::open(stored(u"JunoSeal"_s, u"000001"_s)), std::optional<QString>(juno));
        QCOMPARE(stored(u"Sex"_s, u"000001"_s), u"남"_s);
        QCOMPARE(stored(u"BirthDay"_s, u"000001"_s), u"1990-01-01"_s);
        QCOMPARE(stored(u"bEm"_s, u"000001"_s), u"양"_s);
        QCOMPARE(stored(u"yBirthDay"_s, u"000001"_s), u"2024-01-01"_s);
        // Age is counted inclusively: 2024 - 1990 + 1 = 35.
        QCOMPARE(stored(u"Nai"_s, u"000001"_s).toInt(), 35);
        QCOMPARE(stored(u"HandPhone"_s, u"000001"_s), u"010-1234-5678"_s);
        QCOMPARE(f.scalar(u"SELECT Name FROM Visit"_s).toString(), u"홍길동"_s);

        // Reopening on the same row shows the full number from the seal, and the field stays
        // editable.
        f.dm->DbGomast->edit();
        QVERIFY(showForm());
        QCOMPARE(w<QLineEdit>(u"Juno"_s)->text(), juno);
        QVERIFY(!w<QLineEdit>(u"Juno"_s)->isReadOnly());
    }

    void residentNumber_data()
    {
        // Each row gives a finished number and what leaving the field should produce: filled sex
        // and birth date, a message, and the answer queued for a question.
        QTest::addColumn<QString>("juno");
        QTest::addColumn<QString>("sex"); // empty: nothing filled
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("keep"); // the answer to a question
        // The digit after the hyphen is 2 here: a woman born in the 1900s, so 851231 reads as
        // 1985-12-31.
        QTest::newRow("woman, 1900s")
            << residentNo(u"851231212345"_s) << u"여"_s << u"1985-12-31"_s << QString() << false;
        QTest::newRow("eighth 3: 2000s, man")
            << residentNo(u"050505312345"_s) << u"남"_s << u"2005-05-05"_s << QString() << false;
        // The check digit passes, but 5 names no century or sex: nothing is filled in.
        QTest::newRow("eighth 5") << residentNo(u"900101512345"_s) << QString() << QString() << QString()
                                  << false;
        // A wrong check digit is said; kept when the operator insists, else back for correction.
        QString wrong = residentNo(u"900101123456"_s);
        // Raises the last digit by one, wrapping 9 to 0, so the result always differs from the
        // correct check digit: 900101-1234568 becomes 900101-1234569.
        wrong.back() = QChar(u'0' + (wrong.back().digitValue() + 1) % 10);
        QTest::newRow("wrong check digit, kept")
            << wrong << QString() << QString() << TResidentNoEdit::wrongCheckDigitQuestion() << true;
        QTest::newRow("wrong check digit, corrected")
            << wrong << QString() << QString() << TResidentNoEdit::wrongCheckDigitQuestion() << false;
        // A letter in the date part; the expected message is the conversion error for that letter.
        QTest::newRow("letter where a digit is read")
            << u"9001A1-1234567"_s << QString() << QString() << ConversionErrorText(u"A"_s) << false;
    }
    void residentNumber()
    {
        QFETCH(QString, juno);
        QFETCH(QString, sex);
        QFETCH(QString, birth);
        QFETCH(QString, message);
        QFETCH(bool, keep);
        // appendNew leaves a new member row for the form to open on.
        MemberRecord::appendNew(*f.dm, u"000001"_s, u"회원"_s);
        QVERIFY(showForm());
        auto* edit = w<QLineEdit>(u"Juno"_s);
        // Focus is put straight on the number instead of walking the fields from the first one.
        edit->setFocus();
        QTRY_COMPARE(focusName(), u"Juno"_s);
        // The edit adds the hyphen after the six date digits, and the seven digits after the
        // hyphen are typed next.
        QTest::keyClicks(edit, juno.left(6));
        QCOMPARE(edit->text(), juno.left(6) + u'-');
        QTest::keyClicks(edit, juno.mid(7));
        QCOMPARE(edit->text(), juno);
        // The answer is queued before Enter because the question is asked modally while the key is
        // handled.
        if (message == TResidentNoEdit::wrongCheckDigitQuestion())
            Dialogs::queueConfirm(keep);
        QTest::keyClick(edit, Qt::Key_Return);
        // Leaving the field never rewrites the text, whatever the outcome.
        QCOMPARE(edit->text(), juno);
        // Exactly one box is shown for rows with a message, and none otherwise.
        QCOMPARE(Dialogs::shownTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        // Refusing a wrong check digit sends focus back to the number with all of it selected for
        // retyping.
        if (!message.isEmpty() && !keep && message == TResidentNoEdit::wrongCheckDigitQuestion()) {
            QTRY_COMPARE(focusName(), u"Juno"_s);
            QCOMPARE(edit->selectedText(), juno);
        } else if (sex.isEmpty()) {
            QCOMPARE(w<QComboBox>(u"Sex"_s)->currentIndex(), -1);
            QVERIFY(w<TDateEdit>(u"BirthDay"_s)->isEmpty());
            QTRY_COMPARE(focusName(), u"BirthDay"_s); // Enter simply moved on
        } else {
            QCOMPARE(w<QComboBox>(u"Sex"_s)->currentText(), sex);
            QCOMPARE(w<TDateEdit>(u"BirthDay"_s)->text(), birth);
            // Age is counted inclusively: 1985 gives 2024 - 1985 + 1 = 40, and 2005 gives 20.
            QCOMPARE(w<QLineEdit>(u"Nai"_s)->text().toInt(), 2024 - birth.left(4).toInt() + 1);
            // A filled-in number skips past BirthDay to the calendar mark, as in
            // typingThroughTheScreen.
            QTRY_COMPARE(focusName(), u"bEm"_s);
        }
    }

    void lunarBirthdayStaysInThisYear()
    {
        MemberRecord::appendNew(*f.dm, u"000001"_s, u"회원"_s);
        QVERIFY(showForm());
        // Setting the text and the mark directly triggers the recalculation without any key
        // presses.
        w<TDateEdit>(u"BirthDay"_s)->setText(u"1960-12-20"_s);
        w<QComboBox>(u"bEm"_s)->setCurrentText(u"음"_s);
        // Lunar 2024-12-20 falls in January 2025: last year's lunar date is taken.
        QCOMPARE(w<QLineEdit>(u"yBirthDay"_s)->text(), u"2024-01-30"_s);
        // 2024 - 1960 + 1 = 65, the same inclusive count.
        QCOMPARE(w<QLineEdit>(u"Nai"_s)->text().toInt(), 65);
        // Switching back to solar gives the birth month and day in 2024 as they are.
        w<QComboBox>(u"bEm"_s)->setCurrentText(u"양"_s);
        QCOMPARE(w<QLineEdit>(u"yBirthDay"_s)->text(), u"2024-12-20"_s);
    }

    void confirmation()
    {
        f.addMember(u"000001"_s, u"회원"_s);
        QVERIFY(f.dm->DbGomast->locate(u"Gono"_s, u"000001"_s));
        f.dm->DbGomast->edit();
        // The kind is set on the row before the form opens, so the screen loads a value its list
        // does not contain.
        f.dm->DbGomast->field(u"Gubun"_s).setAsString(u"VIP"_s);
        QVERIFY(showForm());
        // A kind outside the list: told, nothing stored, the screen stays with what was typed.
        w<QLineEdit>(u"Tel1"_s)->setText(u"02-000-0000"_s);
        // The refusal leaves the row unposted, which is why Tel1 is still empty in the table
        // afterwards.
        QTest::keyClick(w(u"Gubun"_s), Qt::Key_F9);
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"회원구분을 입력하세요"_s});
        QVERIFY(form->isVisible());
        QCOMPARE(stored(u"Tel1"_s, u"000001"_s), QString());
        QCOMPARE(w<QLineEdit>(u"Tel1"_s)->text(), u"02-000-0000"_s);

        // A period member running today.
        w<QComboBox>(u"Gubun"_s)->setCurrentText(u"기간회원"_s);
        // This period is expected to contain the current day, so Status is stored as True.
        w<TDateEdit>(u"StartDate"_s)->setText(u"2024-05-01"_s);
        w<TDateEdit>(u"EndDate"_s)->setText(u"2024-05-15"_s);
        QTest::keyClick(w(u"Gubun"_s), Qt::Key_F9);
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(stored(u"Status"_s, u"000001"_s), u"True"_s);
        QCOMPARE(stored(u"StartDate"_s, u"000001"_s), u"2024-05-01"_s);
        QCOMPARE(stored(u"EndDate"_s, u"000001"_s), u"2024-05-15"_s);
        QCOMPARE(stored(u"Tel1"_s, u"000001"_s), u"02-000-0000"_s);
    }

    void restrictedOperatorKeepsPeriodAndCount()
    {
        f.addMember(u"000001"_s, u"회원"_s);
        QVERIFY(f.dm->DbGomast->locate(u"Gono"_s, u"000001"_s));
        f.dm->DbGomast->edit();
        // The count and period are posted first, and then the row is edited again, so the form
        // opens on stored values.
        f.dm->DbGomast->field(u"Jancount"_s).setAsFloat(3);
        f.dm->DbGomast->field(u"Gubun"_s).setAsString(u"기간회원"_s);
        f.dm->DbGomast->field(u"StartDate"_s).setAsString(u"2024-05-01"_s);
        f.dm->DbGomast->field(u"EndDate"_s).setAsString(u"2024-12-31"_s);
        f.dm->DbGomast->post();
        f.dm->DbGomast->edit();
        QVERIFY(showForm());
        // Set after showing, so the restriction has to take effect on a form already on screen.
        form->setPeriodReadOnly(true);
        auto* count = w<QLineEdit>(u"Jancount"_s);
        QVERIFY(count->isReadOnly());
        count->setFocus();
        // Typing into the read-only count leaves the 3 in place.
        QTest::keyClicks(count, u"9"_s);
        QCOMPARE(count->text(), u"3"_s);
        // The period cannot be emptied nor changed by keys, a paste or the calendar, and F9 keeps it.
        QApplication::clipboard()->setText(u"2000-01-01"_s);
        for (const QString& name : {u"StartDate"_s, u"EndDate"_s}) {
            auto* date = w<TDateEdit>(name);
            QVERIFY(date->isReadOnly());
            date->setFocus();
            QTRY_VERIFY(date->hasFocus());
            // Select-all plus Backspace tries to empty the field, Ctrl+V tries to paste and F4
            // tries to open the calendar.
            QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(date, Qt::Key_Backspace);
            QTest::keyClick(date, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(date, Qt::Key_F4);
            QVERIFY(!date->calendarWidget()->isVisible());
        }
        // F9 saves the form; the stored period and count must be the ones posted earlier.
        QTest::keyClick(w(u"EndDate"_s), Qt::Key_F9);
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(stored(u"StartDate"_s, u"000001"_s), u"2024-05-01"_s);
        QCOMPARE(stored(u"EndDate"_s, u"000001"_s), u"2024-12-31"_s);
        QCOMPARE(stored(u"Jancount"_s, u"000001"_s), u"3"_s);
    }

    void cancelledNewMemberLeavesNoRowAndNoNumberUsed()
    {
        f.addMember(u"000041"_s, u"회원"_s);
        // The watcher presses Esc inside the modal form as soon as it is shown, so OpenNewMember
        // returns false.
        const auto watch = whenModalShown<TFrmGoInput>(
            [](TFrmGoInput* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); });
        QVERIFY(!TFrmGoInput::OpenNewMember(u"홍길동"_s));
        // Only the earlier member 000041 remains, because the cancelled row was never posted.
        QCOMPARE(f.scalar(u"SELECT COUNT(*) FROM GoMast"_s).toInt(), 1);
        QCOMPARE(f.dm->DbGomast->state(), TDataSet::State::Browse);

        QString shownNumber;
        const auto watch2 = whenModalShown<TFrmGoInput>([&shownNumber](TFrmGoInput* d) {
            shownNumber = d->findChild<QLineEdit*>(u"Gono"_s)->text();
            QTest::keyClick(d->focusWidget(), Qt::Key_F9);
        });
        QVERIFY(TFrmGoInput::OpenNewMember(u"홍길동"_s));
        // The new number is one above the highest existing number, 000041; the cancelled attempt
        // did not use up 000042.
        QCOMPARE(shownNumber, u"000042"_s);
        QCOMPARE(stored(u"Name"_s, u"000042"_s), u"홍길동"_s);
        QCOMPARE(stored(u"Status"_s, u"000042"_s), u"False"_s); // a period member without a period
    }

    // A card's new member comes without a name. No way of storing the row takes it so: F9 at once, a name of
    // blanks, the number change (which stores the row first); the screen stays on the name.
    void namelessMemberIsNotStored()
    {
        QStringList shown;
        QString focusAfter;
        // Starts at -1 so that a 0 afterwards proves the count query ran inside the dialog.
        int storedBeforeTheName = -1;
        bool numberChangeOpened = false;
        // If the number-change dialog ever opens, it is rejected at once and the opening is
        // recorded.
        const auto numberChange = whenModalShown<TFrmGonoEdit>([&](TFrmGonoEdit* d) {
            numberChangeOpened = true;
            d->reject();
        });
        const auto input = whenModalShown<TFrmGoInput>([&](TFrmGoInput* d) {
            auto* name = d->findChild<QLineEdit*>(u"Name"_s);
            // F9 before any name is typed.
            QTest::keyClick(d->focusWidget(), Qt::Key_F9);
            focusAfter = focusName();
            // An ideographic space followed by an ordinary space: a name made only of blanks.
            typeText(name, u"\u3000 "_s);
            QTest::keyClick(name, Qt::Key_F9);
            // The number-change button stores the row before opening its dialog, so it has to be
            // refused here as well.
            d->findChild<QPushButton*>(u"btnGonoEdit"_s)->click();
            shown = Dialogs::shownTexts();
            // Counted before any name is accepted; zero means none of the three attempts wrote a
            // row.
            storedBeforeTheName = f.scalar(u"SELECT COUNT(*) FROM GoMast"_s).toInt();
            name->clear();
            typeText(name, u"이서연"_s);
            QTest::keyClick(name, Qt::Key_F9);
        });
        // The card's number CARD77 becomes the new row's number.
        QVERIFY(TFrmGoInput::OpenNewMemberWithNumber(u"CARD77"_s));
        // One blank-name message for each of the three attempts: F9, F9 after blanks, and the
        // number-change button.
        QCOMPARE(shown, QStringList(3, MemberRecord::BlankNameText));
        QCOMPARE(focusAfter, u"Name"_s);
        QCOMPARE(storedBeforeTheName, 0);
        QVERIFY(!numberChangeOpened);
        QCOMPARE(stored(u"Name"_s, u"CARD77"_s), u"이서연"_s);
        QCOMPARE(stored(u"Gubun"_s, u"CARD77"_s), u"기간회원"_s);
    }

    void postcodeLookup()
    {
        addPostcodes();
        MemberRecord::appendNew(*f.dm, u"000001"_s, u"회원"_s);
        QVERIFY(showForm());
        auto* post = w<QLineEdit>(u"Post1"_s);

        // A postcode typed by hand just moves on.
        post->setFocus();
        QTest::keyClicks(post, u"135-999"_s);
        QTest::keyClick(post, Qt::Key_Return);
        // Enter goes on to the first address line without any search.
        QTRY_COMPARE(focusName(), u"Juso11"_s);
        QCOMPARE(post->text(), u"135-999"_s);

        // A place that is not there, also one full of pattern characters.
        for (const QString& place : {u"없는동"_s, u"%"_s}) {
            Dialogs::clearShown();
            post->setText(place);
            post->setFocus();
            // No list opens; a message is shown, focus stays on Post1 and the typed text is kept.
            QTest::keyClick(post, Qt::Key_Return);
            QCOMPARE(Dialogs::shownTexts(), QStringList{u"자료가 없습니다."_s});
            QCOMPARE(focusName(), u"Post1"_s);
            QCOMPARE(post->text(), place);
        }

        post->setText(u"역삼"_s);
        int rows = 0;
        // The watcher reads the row count, moves down one row from the first and takes it with
        // Enter.
        const auto watch = whenModalShown<TFrmPostFind>([&rows](TFrmPostFind* d) {
            rows = d->grid()->model()->rowCount();
            QTest::keyClick(d->grid(), Qt::Key_Down);
            QTest::keyClick(d->grid(), Qt::Key_Return);
        });
        QTest::keyClick(post, Qt::Key_Return);
        // Two places match those from addPostcodes, and Down from the first picks 135-081.
        QCOMPARE(rows, 2);
        QCOMPARE(post->text(), u"135-081"_s);
        // The first address line joins region, district and place with spaces; the second line
        // gets the building, and focus lands there with the cursor at the end for typing on.
        QCOMPARE(w<QLineEdit>(u"Juso11"_s)->text(), u"서울 강남구 역삼2동  "_s);
        auto* line2 = w<QLineEdit>(u"Juso12"_s);
        QCOMPARE(line2->text(), u"동아빌딩"_s);
        QCOMPARE(form->focusWidget(), line2);
        QCOMPARE(line2->cursorPosition(), int(line2->text().size()));

        // Esc in the list chooses nothing.
        post->setText(u"청담"_s);
        // The earlier modal list took activation, so the form is made active again before focus
        // can be set.
        QApplication::setActiveWindow(form.get());
        post->setFocus();
        QTRY_COMPARE(focusName(), u"Post1"_s);
        bool escaped = false;
        const auto watch2 = whenModalShown<TFrmPostFind>([&escaped](TFrmPostFind* d) {
            escaped = true;
            QTest::keyClick(d->grid(), Qt::Key_Escape);
        });
        QTest::keyClick(post, Qt::Key_Return);
        QVERIFY(escaped);
        // Esc leaves the typed text and the address from the earlier choice unchanged.
        QCOMPARE(post->text(), u"청담"_s);
        QCOMPARE(w<QLineEdit>(u"Juso11"_s)->text(), u"서울 강남구 역삼2동  "_s);
    }

    void numberChangeFromTheScreen()
    {
        // 000002 exists so a change to it can be refused, and 000001 has a Registry row that must
        // follow the number.
        f.addMember(u"000002"_s, u"다른회원"_s);
        f.addMember(u"000001"_s, u"회원"_s);
        f.addRow(u"Registry"_s, u"000001"_s, u"회원"_s);
        QVERIFY(f.dm->DbGomast->locate(u"Gono"_s, u"000001"_s));
        f.dm->DbGomast->edit();
        QVERIFY(showForm());
        // Unsaved edits made before the change must survive it and be stored by the final F9.
        w<QLineEdit>(u"Tel1"_s)->setText(u"02-123-4567"_s);
        w<QComboBox>(u"Gubun"_s)->setCurrentText(u"일반회원"_s);

        // A number in use is refused and the screen stays for another.
        QStringList shownWhileOpen;
        const auto watch = whenModalShown<TFrmGonoEdit>([&shownWhileOpen](TFrmGonoEdit* d) {
            auto* edNew = d->findChild<QLineEdit*>(u"edNew"_s);
            QCOMPARE(d->findChild<QLineEdit*>(u"edOld"_s)->text(), u"000001"_s);
            // Enter moves from the new number to the change button, and a second Enter presses it.
            QTest::keyClicks(edNew, u"000002"_s);
            QTest::keyClick(edNew, Qt::Key_Return); // on to "변경"
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            shownWhileOpen = Dialogs::shownTexts();
            QVERIFY(d->isVisible());
            // After the refusal the dialog stays open, and a free number is entered and applied
            // with the button.
            edNew->setText(u"000777"_s);
            d->findChild<QPushButton*>(u"btnChange"_s)->click();
        });
        w<QPushButton>(u"btnGonoEdit"_s)->click();
        QCOMPARE(shownWhileOpen, QStringList{u"이미 있는 번호입니다.\r\r다른 번호를 입력하세요"_s});
        QCOMPARE(w<QLineEdit>(u"Gono"_s)->text(), u"000777"_s);
        QCOMPARE(f.count(u"Registry"_s, u"000777"_s), 1);
        // The member row is still being edited under the new number, and the Registry row has
        // moved with it.
        QCOMPARE(f.dm->DbGomast->state(), TDataSet::State::Edit);

        // The screen goes on editing the same member under its new number.
        QApplication::setActiveWindow(form.get()); // the window system does this once the box is gone
        QTRY_VERIFY(form->isActiveWindow());
        w<QLineEdit>(u"Name"_s)->setText(u"새이름"_s);
        w(u"Name"_s)->setFocus();
        QTRY_COMPARE(focusName(), u"Name"_s);
        QTest::keyClick(w(u"Name"_s), Qt::Key_F9);
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(stored(u"Name"_s, u"000777"_s), u"새이름"_s);
        QCOMPARE(stored(u"Tel1"_s, u"000777"_s), u"02-123-4567"_s);
        QCOMPARE(f.scalar(u"SELECT Name FROM Registry"_s).toString(), u"새이름"_s);
        // No row is left under the old number.
        QCOMPARE(f.count(u"GoMast"_s, u"000001"_s), 0);
    }
};

// QTEST_MAIN creates a full application object, which the widgets under test need.
QTEST_MAIN(TestMemberInput)
#include "tst_memberinput.moc"

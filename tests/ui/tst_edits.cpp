#include "AmountEdit.h"
#include "Clock.h"
#include "DateEdit.h"
#include "InputMode.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A window with the edit under test and a neighbour to move the focus to.
template <typename Edit> struct Host
{
    QWidget window;
    Edit* edit = new Edit(&window);
    QLineEdit* other = new QLineEdit(&window);

    Host()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
    }
    bool show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

class TestEdits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A test that fixes the clock and fails half-way leaves it to the next test otherwise.
    void cleanup() { Clock::reset(); }

    void amountFocusRoundTrip_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("value");

        QTest::newRow("small") << u"950"_s << u"950"_s << 950.0;
        QTest::newRow("thousands") << u"1234567"_s << u"1,234,567"_s << 1234567.0;
        QTest::newRow("exact group") << u"100000"_s << u"100,000"_s << 100000.0;
        QTest::newRow("negative") << u"-45000"_s << u"-45,000"_s << -45000.0;
        QTest::newRow("zero") << u"0"_s << u"0"_s << 0.0;
        QTest::newRow("empty stays empty") << QString() << QString() << 0.0;
        QTest::newRow("lone minus") << u"-"_s << QString() << 0.0;
        QTest::newRow("letters and separators refused") << u"1a2,3-4"_s << u"1,234"_s << 1234.0;
    }

    void amountFocusRoundTrip()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, value);

        Host<TAmountEdit> host;
        QVERIFY(host.show());
        host.edit->setFocus();
        QTRY_VERIFY(host.edit->hasFocus());
        QTest::keyClicks(host.edit, typed);
        QCOMPARE(host.edit->value(), value);

        host.other->setFocus();
        QTRY_VERIFY(!host.edit->hasFocus());
        QCOMPARE(host.edit->text(), shown);
        QCOMPARE(host.edit->value(), value);

        // Back in, the separators are gone so the digits can be edited.
        host.edit->setFocus();
        QTRY_VERIFY(host.edit->hasFocus());
        QCOMPARE(host.edit->text(), QString(shown).remove(u','));
        QCOMPARE(host.edit->value(), value);
    }

    void amountSetValue()
    {
        Host<TAmountEdit> host;
        QVERIFY(host.show());
        host.other->setFocus();
        QTRY_VERIFY(host.other->hasFocus());

        host.edit->setValue(-1234567.5); // whole won, half away from zero
        QCOMPARE(host.edit->text(), u"-1,234,568"_s);
        QCOMPARE(host.edit->value(), -1234568.0);

        host.edit->setFocus();
        QTRY_VERIFY(host.edit->hasFocus());
        host.edit->setValue(2500000);
        QCOMPARE(host.edit->text(), u"2500000"_s);
    }

    void dateTextRoundTrip_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");

        QTest::newRow("date") << u"2024-03-05"_s << u"2024-03-05"_s;
        QTest::newRow("leap day") << u"2024-02-29"_s << u"2024-02-29"_s;
        QTest::newRow("padded") << u" 2023-12-31 "_s << u"2023-12-31"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blanks") << u"    -  -  "_s << QString();
        QTest::newRow("no such day") << u"2023-02-29"_s << QString();
        QTest::newRow("other form") << u"2024/03/05"_s << QString();
    }

    void dateTextRoundTrip()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);

        TDateEdit edit;
        edit.setText(u"2000-01-01"_s); // a value that each case must replace
        edit.setText(in);
        QCOMPARE(edit.text(), out);
        QCOMPARE(edit.isEmpty(), out.isEmpty());
        // What the operator sees: the date, or nothing.
        QCOMPARE(edit.QDateEdit::text().trimmed(), out);
    }

    void dateTypedAndBlanked()
    {
        Host<TDateEdit> host;
        QVERIFY(host.edit->calendarPopup());
        QCOMPARE(host.edit->displayFormat(), u"yyyy-MM-dd"_s);
        QVERIFY(host.edit->isEmpty()); // a new field holds no date
        QVERIFY(host.show());

        host.edit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(host.edit->hasFocus());
        QTest::keyClicks(host.edit, u"20240715"_s);
        QCOMPARE(host.edit->text(), u"2024-07-15"_s);

        // Typed over the whole text selected, the date is replaced (Qt alone refuses every digit there).
        QTest::keyClick(host.edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(host.edit, u"20000101"_s);
        QCOMPARE(host.edit->text(), u"2000-01-01"_s);

        // Delete over the whole text blanks the date.
        QTest::keyClick(host.edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(host.edit, Qt::Key_Delete);
        QCOMPARE(host.edit->text(), QString());
        host.other->setFocus();
        QTRY_VERIFY(!host.edit->hasFocus());
        QCOMPARE(host.edit->text(), QString());

        // And a blanked field takes a new date as typed.
        host.edit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(host.edit->hasFocus());
        QTest::keyClicks(host.edit, u"20231105"_s);
        QCOMPARE(host.edit->text(), u"2023-11-05"_s);
    }

    void blankDateCalendarOpensOnToday()
    {
        Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
        Host<TDateEdit> host;
        QVERIFY(host.show());
        host.edit->setFocus();
        QTRY_VERIFY(host.edit->hasFocus());
        QTest::keyClick(host.edit, Qt::Key_F4);
        QCalendarWidget* calendar = host.edit->calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        QTest::keyClick(calendar, Qt::Key_Escape);
        QTRY_VERIFY(!calendar->isVisible());

        // As the operator does it: a click on the arrow.
        QStyleOptionComboBox option;
        option.initFrom(host.edit);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        const QRect arrow = host.edit->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxArrow, host.edit);
        QTest::mouseClick(host.edit, Qt::LeftButton, {}, arrow.center());
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(calendar->yearShown(), 2024);
        QCOMPARE(calendar->monthShown(), 5);
        QVERIFY(host.edit->isEmpty()); // only the page moved; no date was chosen
        Clock::reset();
    }

    void inputModeHint()
    {
        QLineEdit edit;
        edit.setInputMethodHints(Qt::ImhDigitsOnly);
        setKoreanInput(&edit, false);
        QCOMPARE(edit.inputMethodHints(), Qt::ImhDigitsOnly | Qt::ImhPreferLatin);
        setKoreanInput(&edit, true);
        QCOMPARE(edit.inputMethodHints(), Qt::InputMethodHints(Qt::ImhDigitsOnly));
    }
};

QTEST_MAIN(TestEdits)
#include "tst_edits.moc"

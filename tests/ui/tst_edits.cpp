#include "AmountEdit.h"
#include "Clock.h"
#include "DateEdit.h"
#include "Dialogs.h"
#include "Helpers.h"
#include "InputMode.h"
#include "KeyNavigator.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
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

// A screen with the keyboard conventions: a field, the date field, a field; F9 counts confirmations and the
// dates the field reports are kept.
struct DateScreen
{
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    TDateEdit* date = new TDateEdit(&window);
    QLineEdit* last = new QLineEdit(&window);
    int confirmed = 0;
    QStringList changes;

    DateScreen()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(date);
        layout->addWidget(last);
        KeyNavigator::install(&window, KeyNavigator::InputScreen, [this] { ++confirmed; });
        QObject::connect(date, &TDateEdit::dateChanged, &window,
                         [this](const QDate& d) { changes << d.toString(u"yyyy-MM-dd"_s); });
    }
    // Shows the screen with the date field holding `text`; what it reports is counted from here.
    bool show(const QString& text = {})
    {
        date->setText(text);
        changes.clear();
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
        QCOMPARE(edit.QLineEdit::text(), out);
    }

    // Every way the operator types or pastes a date gives that date, over a blank field and over a date,
    // and the field shows it as the program writes it once Enter leaves it.
    void dateTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");

        QTest::newRow("as shown") << u"1985-08-15"_s << u"1985-08-15"_s;
        QTest::newRow("digits") << u"19850815"_s << u"1985-08-15"_s;
        QTest::newRow("dots") << u"1985.08.15"_s << u"1985-08-15"_s;
        QTest::newRow("slashes") << u"1985/08/15"_s << u"1985-08-15"_s;
        QTest::newRow("one-digit parts") << u"2026-2-1"_s << u"2026-02-01"_s;
        QTest::newRow("spaced dots") << u"2026. 12. 1."_s << u"2026-12-01"_s;
        QTest::newRow("korean") << u"2026년 11월 15일"_s << u"2026-11-15"_s;
        QTest::newRow("leap day") << u"20240229"_s << u"2024-02-29"_s;
        QTest::newRow("month start") << u"2026-12-01"_s << u"2026-12-01"_s;
    }

    void dateTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);

        for (const QString& before : {QString(), u"2011-11-11"_s}) {
            DateScreen s;
            QVERIFY(s.show(before));
            QTest::keyClick(s.first, Qt::Key_Return); // Enter into the date field selects its text
            QTRY_VERIFY(s.date->hasFocus());
            if (typed.toLatin1() == typed.toUtf8())
                QTest::keyClicks(s.date, typed);
            else
                s.date->insert(typed);        // Hangul comes through the input method
            QCOMPARE(s.date->text(), stored); // read as it stands, as F9 would
            QTest::keyClick(s.date, Qt::Key_Return);
            QVERIFY(s.last->hasFocus());
            QCOMPARE(s.date->QLineEdit::text(), stored);
            QCOMPARE(s.changes, QStringList{stored});
        }

        // Pasted over the whole text, blanks and a line end included.
        DateScreen s;
        QVERIFY(s.show(u"2011-11-11"_s));
        s.date->setFocus();
        QTRY_VERIFY(s.date->hasFocus());
        QApplication::clipboard()->setText(u" "_s + typed + u"\n"_s);
        QTest::keyClick(s.date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(s.date, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(s.date->text(), stored);
    }

    // A text that is no date is refused with a message wherever the field is left by a key or the screen
    // confirmed, and stays for correction; corrected, it goes on.
    void impossibleDateRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");

        QTest::newRow("30 February, Enter") << u"19900230"_s << int(Qt::Key_Return);
        QTest::newRow("month 13, Down") << u"19901345"_s << int(Qt::Key_Down);
        QTest::newRow("dashes, Up") << u"1990-02-30"_s << int(Qt::Key_Up);
        QTest::newRow("day 0, Tab") << u"2026-12-00"_s << int(Qt::Key_Tab);
        QTest::newRow("short, F9") << u"199002"_s << int(Qt::Key_F9);
        QTest::newRow("letters, Enter") << u"어제"_s << int(Qt::Key_Return);
        QTest::newRow("year 0, Enter") << u"00000101"_s << int(Qt::Key_Return);
    }

    void impossibleDateRefused()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);

        Dialogs::setTestMode(true);
        Dialogs::clearShown();
        DateScreen s;
        QVERIFY(s.show(u"2011-11-11"_s));
        s.date->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(s.date->hasFocus());
        QTest::keyClick(s.date, Qt::Key_A, Qt::ControlModifier);
        s.date->insert(typed); // as typed or through the input method
        QTest::keyClick(s.date, Qt::Key(key));
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"날짜를 정확히 입력하세요."_s});
        QVERIFY(s.date->hasFocus());
        QCOMPARE(s.date->QLineEdit::text(), typed);
        QCOMPARE(s.date->selectedText(), typed); // ready to be typed over
        QVERIFY(s.date->text() != u"2011-11-11"_s && !IsValidDateText(s.date->text()));
        QCOMPARE(s.confirmed, 0);
        QVERIFY(s.changes.isEmpty());
        // Leaving by the mouse keeps the text; confirming the screen then refuses it.
        s.last->setFocus();
        QTRY_VERIFY(s.last->hasFocus());
        QVERIFY(!TDateEdit::checkFields(&s.window));
        QVERIFY(s.date->hasFocus());

        QTest::keyClicks(s.date, u"19900228"_s);
        QTest::keyClick(s.date, Qt::Key_F9);
        QCOMPARE(s.confirmed, 1);
        QCOMPARE(s.date->text(), u"1990-02-28"_s);
        QCOMPARE(Dialogs::shownTexts().size(), 2);
        Dialogs::setTestMode(false);
    }

    // Up, Down, Enter and Tab move between fields and never change the date.
    void dateKeysMoveBetweenFields()
    {
        DateScreen s;
        QVERIFY(s.show(u"2026-12-16"_s));
        s.date->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(s.date->hasFocus());
        QTest::keyClick(s.date, Qt::Key_Down);
        QVERIFY(s.last->hasFocus());
        QTest::keyClick(s.last, Qt::Key_Up);
        QVERIFY(s.date->hasFocus());
        QTest::keyClick(s.date, Qt::Key_Up);
        QVERIFY(s.first->hasFocus());
        s.date->setFocus(Qt::TabFocusReason);
        QTest::keyClick(s.date, Qt::Key_Tab);
        QVERIFY(s.last->hasFocus());
        QTest::keyClick(s.last, Qt::Key_Backtab);
        QVERIFY(s.date->hasFocus());
        QTest::keyClick(s.date, Qt::Key_PageUp);
        QTest::keyClick(s.date, Qt::Key_Return);
        QVERIFY(s.last->hasFocus());
        QCOMPARE(s.date->text(), u"2026-12-16"_s);
        QVERIFY(s.changes.isEmpty());
    }

    void dateBlanked()
    {
        DateScreen s;
        QVERIFY(s.show(u"2024-07-15"_s));
        s.date->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(s.date->hasFocus());
        QTest::keyClick(s.date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(s.date, Qt::Key_Delete);
        QTest::keyClick(s.date, Qt::Key_Return);
        QVERIFY(s.last->hasFocus());
        QVERIFY(s.date->isEmpty());
        QCOMPARE(s.date->text(), QString());
        QVERIFY(!s.date->date().isValid());
        QCOMPARE(s.changes, QStringList{QString()});
    }

    // A read-only date takes no change by any way in: keys, paste, cut, the calendar.
    void readOnlyDateKeepsItsDate()
    {
        DateScreen s;
        s.date->setReadOnly(true);
        QVERIFY(s.show(u"2026-12-31"_s));
        s.date->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(s.date->hasFocus());
        QApplication::clipboard()->setText(u"2000-01-01"_s);
        QTest::keyClick(s.date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(s.date, Qt::Key_Backspace);
        QTest::keyClick(s.date, Qt::Key_Delete);
        QTest::keyClick(s.date, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(s.date, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(s.date, u"20000101"_s);
        QTest::keyClick(s.date, Qt::Key_F4);
        QVERIFY(!s.date->calendarWidget()->isVisible());
        QVERIFY(!s.date->actions().constFirst()->isEnabled());
        QCOMPARE(s.date->text(), u"2026-12-31"_s);
        QVERIFY(s.changes.isEmpty());
    }

    void calendarPicksAndOpensOnToday()
    {
        Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
        DateScreen s;
        QVERIFY(s.show());
        s.date->setFocus();
        QTRY_VERIFY(s.date->hasFocus());
        QTest::keyClick(s.date, Qt::Key_F4);
        QCalendarWidget* calendar = s.date->calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(calendar->yearShown(), 2024);
        QCOMPARE(calendar->monthShown(), 5);
        QTest::keyClick(calendar, Qt::Key_Escape);
        QTRY_VERIFY(!calendar->isVisible());
        QVERIFY(s.date->isEmpty()); // only the page moved; no date was chosen
        QVERIFY(s.changes.isEmpty());

        // As the operator does it: a click on the button, then a day.
        auto* button = s.date->findChild<QToolButton*>();
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(calendar->isVisible());
        calendar->setSelectedDate(QDate(2024, 5, 22));
        Q_EMIT calendar->clicked(QDate(2024, 5, 22));
        QTRY_VERIFY(!calendar->isVisible());
        QCOMPARE(s.date->text(), u"2024-05-22"_s);
        QCOMPARE(s.changes, QStringList{u"2024-05-22"_s});
        QTRY_VERIFY(s.date->hasFocus());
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

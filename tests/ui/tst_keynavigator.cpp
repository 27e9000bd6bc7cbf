/*
 * Checks the keyboard conventions KeyNavigator installs on a screen. Enter and the arrows move
 * through fields in tab order, while memos, spin boxes, grids, open combo lists and buttons keep
 * their own meaning for these keys. F9 and Esc go to the confirm and cancel callbacks, and
 * choice-list fields and the Insert/Enter/Delete/Esc commands of lists are covered too. Most tests
 * build a Form, install the navigator on its dialog and show it, focus a field by object name and
 * send keys. They then compare focusName() and the callback counters with the expected result.
 * Data rows pick flags that switch the arrows or Enter off, and a second install on the same
 * dialog replaces the first.
 */
#include "GuiTest.h"
#include "KeyNavigator.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A small input screen; tab order is the order of creation.
struct Form
{
    // Declared before dialog so it is destroyed after the grid that shows it; three rows give Down
    // a row to move to.
    QStandardItemModel model{3, 2};
    // Must come before the widget members, whose initializers call add(), which parents each
    // widget to dialog and lays it out.
    QDialog dialog;
    // Resulting order: a, b, memo, c, combo, spin, d, off, grid, ok.
    QLineEdit* a = add<QLineEdit>(u"a"_s);
    QLineEdit* b = add<QLineEdit>(u"b"_s);
    QPlainTextEdit* memo = add<QPlainTextEdit>(u"memo"_s);
    QLineEdit* c = add<QLineEdit>(u"c"_s);
    QComboBox* combo = add<QComboBox>(u"combo"_s);
    QSpinBox* spin = add<QSpinBox>(u"spin"_s);
    QLineEdit* d = add<QLineEdit>(u"d"_s);
    // Disabled in the constructor, so Enter from d must skip it and land on grid.
    QLineEdit* off = add<QLineEdit>(u"off"_s);
    QTableView* grid = add<QTableView>(u"grid"_s);
    QPushButton* ok = add<QPushButton>(u"ok"_s);

    // spin starts at 5 so Up gives 6, and the grid's current cell is row 0 so Down gives row 1.
    Form()
    {
        combo->addItems({u"일반회원"_s, u"기간회원"_s, u"쿠폰회원"_s});
        off->setEnabled(false);
        grid->setModel(&model);
        grid->setCurrentIndex(model.index(0, 0));
        spin->setValue(5);
    }

    // Creates the dialog's vertical layout on the first call and names the widget so field() and
    // focusName() can find it; widgets added after construction come last in tab order.
    template <typename W> W* add(const QString& name)
    {
        if (!dialog.layout())
            new QVBoxLayout(&dialog);
        auto* w = new W(&dialog);
        w->setObjectName(name);
        dialog.layout()->addWidget(w);
        return w;
    }

    // Key clicks and focus checks need an active window, so callers QVERIFY the result.
    bool show()
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        return QTest::qWaitForWindowActive(&dialog);
    }

    // Null when no child has that name.
    QWidget* field(const QString& name) { return dialog.findChild<QWidget*>(name); }
};

// Gives a readable value when nothing has focus instead of dereferencing null.
QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u"(none)"_s;
}

} // namespace

class TestKeyNavigator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row sends one press of key from the field named from, under flags, and expects focus on
    // to.
    void fieldKeys_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");

        // The last two rows install one flag each, to show that the other key is then left alone.
        const int all = KeyNavigator::InputScreen;
        QTest::newRow("enter to next") << all << u"a"_s << int(Qt::Key_Return) << u"b"_s;
        QTest::newRow("keypad enter") << all << u"b"_s << int(Qt::Key_Enter) << u"memo"_s;
        QTest::newRow("enter stays in memo") << all << u"memo"_s << int(Qt::Key_Return) << u"memo"_s;
        QTest::newRow("enter on spin box moves") << all << u"spin"_s << int(Qt::Key_Return) << u"d"_s;
        // d's next field is off, which is disabled, so focus passes to grid.
        QTest::newRow("enter skips disabled") << all << u"d"_s << int(Qt::Key_Return) << u"grid"_s;
        QTest::newRow("enter stays in grid") << all << u"grid"_s << int(Qt::Key_Return) << u"grid"_s;
        QTest::newRow("down to next") << all << u"a"_s << int(Qt::Key_Down) << u"b"_s;
        QTest::newRow("up to previous") << all << u"b"_s << int(Qt::Key_Up) << u"a"_s;
        QTest::newRow("up from line edit to memo") << all << u"c"_s << int(Qt::Key_Up) << u"memo"_s;
        QTest::newRow("up from closed combo") << all << u"combo"_s << int(Qt::Key_Up) << u"c"_s;
        QTest::newRow("down stays in memo") << all << u"memo"_s << int(Qt::Key_Down) << u"memo"_s;
        QTest::newRow("down stays in spin box") << all << u"spin"_s << int(Qt::Key_Down) << u"spin"_s;
        QTest::newRow("down stays in grid") << all << u"grid"_s << int(Qt::Key_Down) << u"grid"_s;
        QTest::newRow("arrows off") << int(KeyNavigator::EnterMovesNext) << u"a"_s << int(Qt::Key_Down)
                                    << u"a"_s;
        QTest::newRow("enter off") << int(KeyNavigator::ArrowsMove) << u"a"_s << int(Qt::Key_Return)
                                   << u"a"_s;
    }

    void fieldKeys()
    {
        QFETCH(int, flags);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);

        Form form;
        KeyNavigator::install(&form.dialog, KeyNavigator::Flags(flags));
        QVERIFY(form.show());
        QWidget* start = form.field(from);
        start->setFocus();
        QTRY_COMPARE(focusName(), from);

        // Keypad Enter is sent with KeypadModifier, the way a real keypad key arrives.
        QTest::keyClick(start, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(focusName(), to);
        QVERIFY(form.dialog.isVisible()); // Enter never reached the dialog's default button
    }

    // Where the navigator does not move the focus, each key must still do the widget's own job: a
    // newline, a step, a row, a click.
    void keysKeepTheirMeaningWhereTheyStay()
    {
        Form form;
        KeyNavigator::install(&form.dialog, KeyNavigator::InputScreen);
        QVERIFY(form.show());

        form.memo->setFocus();
        QTest::keyClicks(form.memo, u"x"_s);
        QTest::keyClick(form.memo, Qt::Key_Return);
        QTest::keyClicks(form.memo, u"y"_s);
        QCOMPARE(form.memo->toPlainText(), u"x\ny"_s);

        form.spin->setFocus();
        QTest::keyClick(form.spin, Qt::Key_Up);
        QCOMPARE(form.spin->value(), 6);

        form.grid->setFocus();
        QTest::keyClick(form.grid, Qt::Key_Down);
        QCOMPARE(form.grid->currentIndex().row(), 1);

        QSignalSpy clicked(form.ok, &QPushButton::clicked);
        form.ok->setFocus();
        QTest::keyClick(form.ok, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
    }

    void enterOpensComboListAndChoiceMovesOn()
    {
        Form form;
        KeyNavigator::install(&form.dialog, KeyNavigator::InputScreen);
        QVERIFY(form.show());
        form.combo->setFocus();
        QTRY_COMPARE(focusName(), u"combo"_s);

        // Enter on a closed combo opens its list instead of moving on.
        QTest::keyClick(form.combo, Qt::Key_Return);
        QTRY_VERIFY(form.combo->view()->isVisible());
        QCOMPARE(form.combo->currentIndex(), 0);

        // Up and Down belong to the open list, not to the screen.
        QTest::keyClick(form.combo->view(), Qt::Key_Down);
        QTest::keyClick(form.combo->view(), Qt::Key_Down);
        // Two Downs from index 0 reach index 2, 쿠폰회원; choosing it moves the focus on to spin, the
        // next field.
        QTest::keyClick(form.combo->view(), Qt::Key_Return);
        QTRY_VERIFY(!form.combo->view()->isVisible());
        QCOMPARE(form.combo->currentText(), u"쿠폰회원"_s);
        // Retried, since the focus moves only after the list has closed.
        QTRY_COMPARE(focusName(), u"spin"_s);
    }

    // The list opens on the combo's value, highlighted: one Down goes to the value right after it.
    void comboListOpensOnItsValueHighlighted()
    {
        Form form;
        KeyNavigator::install(&form.dialog, KeyNavigator::InputScreen);
        QVERIFY(form.show());
        form.combo->setCurrentIndex(1);
        form.combo->setFocus();
        QTRY_COMPARE(focusName(), u"combo"_s);

        QTest::keyClick(form.combo, Qt::Key_Return);
        QTRY_VERIFY(form.combo->view()->isVisible());
        QAbstractItemView* view = form.combo->view();
        // The list must open on index 1, the combo's value, with that row as the only one
        // selected.
        QCOMPARE(view->currentIndex().row(), 1);
        QCOMPARE(view->selectionModel()->selectedIndexes().size(), 1);
        QCOMPARE(view->selectionModel()->selectedIndexes().first().row(), 1);

        // One Down from index 1 gives index 2.
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(form.combo->currentText(), u"쿠폰회원"_s);
    }

    // Enter presses the focused button, once, whether or not it is a dialog's default-capable button.
    void enterPressesFocusedButton()
    {
        Form form;
        auto* plain = form.add<QPushButton>(u"plain"_s);
        // A button that is not auto-default does not press itself on Return in a dialog, so a
        // click on it here comes from the navigator.
        plain->setAutoDefault(false);
        KeyNavigator::install(&form.dialog, KeyNavigator::InputScreen);
        QVERIFY(form.show());
        for (QPushButton* button : {form.ok, plain}) {
            QSignalSpy clicked(button, &QPushButton::clicked);
            button->setFocus();
            QTRY_VERIFY(button->hasFocus());
            QTest::keyClick(button, Qt::Key_Return);
            QCOMPARE(clicked.count(), 1);
            QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
            // Keypad Enter clicks once more, giving 2, not 3.
            QCOMPARE(clicked.count(), 2);
        }
    }

    // On a screen without the conventions too, Enter presses the focused button.
    void enterPressesButtonsEverywhere()
    {
        // Installed without any screen; the dialog built below gets no install() call and still
        // has its buttons pressed by Enter.
        KeyNavigator::installButtonKeys();
        KeyNavigator::installButtonKeys(); // once only: still one click
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* edit = new QLineEdit(&dialog);
        auto* save = new QPushButton(u"저장"_s, &dialog);
        save->setAutoDefault(false);
        layout->addWidget(edit);
        layout->addWidget(save);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QSignalSpy clicked(save, &QPushButton::clicked);
        save->setFocus();
        QTRY_VERIFY(save->hasFocus());
        QTest::keyClick(save, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
        // Enter in an edit keeps its own meaning there.
        edit->setFocus();
        // Return in the line edit must not reach the save button, so the count stays 1.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
    }

    // Enter in the last field of a tab goes on to the first field of the next tab (a disabled tab is
    // passed over); in the last tab it goes on to what follows the tabs.
    void enterGoesOnToTheNextTab()
    {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* tabs = new QTabWidget(&dialog);
        layout->addWidget(tabs);
        QList<QLineEdit*> fields;
        // Three pages of two fields each, named p<page>f<index>; fields keeps them in order, so
        // fields[4] and fields[5] are on page 2.
        for (int page = 0; page < 3; ++page) {
            auto* w = new QWidget;
            auto* v = new QVBoxLayout(w);
            for (int i = 0; i < 2; ++i) {
                auto* e = new QLineEdit(w);
                e->setObjectName(u"p%1f%2"_s.arg(page).arg(i));
                v->addWidget(e);
                fields << e;
            }
            tabs->addTab(w, u"쪽 %1"_s.arg(page));
        }
        // With page 1 disabled, Enter from p0f1 must go to page 2.
        tabs->setTabEnabled(1, false);
        auto* ok = new QPushButton(u"확인"_s, &dialog);
        ok->setObjectName(u"ok"_s);
        layout->addWidget(ok);
        KeyNavigator::install(&dialog, KeyNavigator::InputScreen);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        fields[0]->setFocus();
        QTRY_COMPARE(focusName(), u"p0f0"_s);

        QTest::keyClick(fields[0], Qt::Key_Return);
        QCOMPARE(focusName(), u"p0f1"_s);
        QTest::keyClick(fields[1], Qt::Key_Return);
        QCOMPARE(tabs->currentIndex(), 2);
        QCOMPARE(focusName(), u"p2f0"_s);
        // p2f0 goes to p2f1, and Enter in the last field of the last tab goes to ok, placed after
        // the tab widget.
        QTest::keyClick(fields[4], Qt::Key_Return);
        QTest::keyClick(fields[5], Qt::Key_Return);
        QCOMPARE(tabs->currentIndex(), 2);
        QCOMPARE(focusName(), u"ok"_s);
    }

    void escapeClosesOpenListWithoutCancelling()
    {
        Form form;
        int cancelled = 0;
        // No confirm callback; the cancel callback counts each Escape that reaches the screen.
        KeyNavigator::install(&form.dialog, KeyNavigator::InputScreen, {}, [&] { ++cancelled; });
        QVERIFY(form.show());
        form.combo->setFocus();
        QTest::keyClick(form.combo, Qt::Key_Return);
        QTRY_VERIFY(form.combo->view()->isVisible());

        // Escape in the open list only closes it: no cancel, and the index stays 0.
        QTest::keyClick(form.combo->view(), Qt::Key_Escape);
        QTRY_VERIFY(!form.combo->view()->isVisible());
        QCOMPARE(cancelled, 0);
        QCOMPARE(form.combo->currentIndex(), 0);

        // A list closed without a choice does not move the focus later on a mouse choice either.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&form.dialog); // the offscreen platform does not give it back itself
        QTRY_COMPARE(focusName(), u"combo"_s);
        form.combo->setCurrentIndex(1);
        // Stands for a mouse choice; because the list closed without a choice, the focus must stay
        // on combo.
        Q_EMIT form.combo->activated(1);
        QCOMPARE(focusName(), u"combo"_s);

        // With the list closed, Escape on the combo now reaches the cancel callback.
        QTest::keyClick(form.combo, Qt::Key_Escape);
        QCOMPARE(cancelled, 1);
    }

    void choiceListField()
    {
        Form form;
        bool choose = false;
        int opened = 0;
        // Enter in c calls this instead of moving on; its return says whether something was
        // chosen, and only a true return moves the focus.
        KeyNavigator::setChoiceList(form.c, [&] {
            ++opened;
            if (choose)
                form.c->setText(u"0001"_s);
            return choose;
        });
        KeyNavigator::install(&form.dialog, KeyNavigator::InputScreen);
        QVERIFY(form.show());
        form.c->setFocus();

        QTest::keyClick(form.c, Qt::Key_Return);
        QCOMPARE(opened, 1);
        QCOMPARE(focusName(), u"c"_s); // nothing chosen: stay

        choose = true;
        QTest::keyClick(form.c, Qt::Key_Return);
        QCOMPARE(opened, 2);
        QCOMPARE(form.c->text(), u"0001"_s);
        // After c comes combo.
        QCOMPARE(focusName(), u"combo"_s);

        // Unmarked again, it is a plain field.
        KeyNavigator::setChoiceList(form.c, {});
        form.c->setFocus();
        QTest::keyClick(form.c, Qt::Key_Return);
        QCOMPARE(opened, 2);
        QCOMPARE(focusName(), u"combo"_s);
    }

    void f9AndEscape()
    {
        Form form;
        int confirmed = 0;
        int cancelled = 0;
        KeyNavigator::install(
            &form.dialog, KeyNavigator::InputScreen, [&] { ++confirmed; }, [&] { ++cancelled; });
        QVERIFY(form.show());

        // F9 and Escape from a line edit, the memo, the grid and a button must all reach the
        // callbacks: four of each.
        for (QWidget* w : {static_cast<QWidget*>(form.a), static_cast<QWidget*>(form.memo),
                           static_cast<QWidget*>(form.grid), static_cast<QWidget*>(form.ok)}) {
            w->setFocus();
            QTest::keyClick(w, Qt::Key_F9);
            QTest::keyClick(w, Qt::Key_Escape);
        }
        QCOMPARE(confirmed, 4);
        QCOMPARE(cancelled, 4);
        QVERIFY(form.dialog.isVisible()); // Esc went to the callback, not to the dialog

        // Modified keys are someone else's.
        QTest::keyClick(form.ok, Qt::Key_F9, Qt::ShiftModifier);
        QCOMPARE(confirmed, 4);
    }

    // With no callbacks, F9 has no btnOk to press, since the button is named ok, and Escape falls
    // through to the dialog, which rejects and hides it.
    void withoutCallbacksEscapeKeepsItsDefault()
    {
        Form form;
        KeyNavigator::install(&form.dialog, KeyNavigator::InputScreen);
        QVERIFY(form.show());
        form.a->setFocus();
        QTest::keyClick(form.a, Qt::Key_F9);
        QTest::keyClick(form.a, Qt::Key_Escape);
        QTRY_VERIFY(!form.dialog.isVisible());
        QCOMPARE(form.dialog.result(), int(QDialog::Rejected));
    }

    // Without a confirmation of its own, F9 presses the screen's "적용" (btnOk) from any field; a disabled
    // one is not pressed.
    void f9PressesTheOkButtonOfAScreenWithoutConfirmation()
    {
        Form form;
        // F9 looks for a button by this name when the screen has no confirm callback.
        form.ok->setObjectName(u"btnOk"_s);
        QSignalSpy clicks(form.ok, &QPushButton::clicked);
        KeyNavigator::install(&form.dialog, KeyNavigator::InputScreen);
        QVERIFY(form.show());
        for (QWidget* w : {static_cast<QWidget*>(form.a), static_cast<QWidget*>(form.combo)}) {
            w->setFocus();
            QTest::keyClick(w, Qt::Key_F9);
        }
        QCOMPARE(clicks.count(), 2);
        // A disabled btnOk is not pressed, so the count stays 2.
        form.ok->setEnabled(false);
        QTest::keyClick(form.combo, Qt::Key_F9);
        QCOMPARE(clicks.count(), 2);
    }

    // Only the second install must act: F9 gives 10, not 11, and Enter moves one field.
    void installingAgainReplaces()
    {
        Form form;
        int confirmed = 0;
        KeyNavigator::install(&form.dialog, KeyNavigator::InputScreen, [&] { ++confirmed; });
        KeyNavigator::install(&form.dialog, KeyNavigator::InputScreen, [&] { confirmed += 10; });
        QVERIFY(form.show());
        form.a->setFocus();
        QTest::keyClick(form.a, Qt::Key_F9);
        QCOMPARE(confirmed, 10);
        QTest::keyClick(form.a, Qt::Key_Return);
        QCOMPARE(focusName(), u"b"_s); // moved once, not twice
    }

    void listKeys()
    {
        Form form;
        QStringList calls;
        int confirmed = 0;
        KeyNavigator::install(
            &form.dialog, KeyNavigator::InputScreen, [&] { ++confirmed; }, [&] { calls << u"cancel"_s; });
        // The four callbacks are add, edit, delete and close, answering Insert, Enter, Delete and
        // Escape; F9 still goes to the screen's confirm.
        KeyNavigator::installList(form.grid, {[&] { calls << u"add"_s; }, [&] { calls << u"edit"_s; },
                                              [&] { calls << u"delete"_s; }, [&] { calls << u"close"_s; }});
        QVERIFY(form.show());
        form.grid->setFocus();

        QTest::keyClick(form.grid, Qt::Key_Insert);
        QTest::keyClick(form.grid, Qt::Key_Return);
        QTest::keyClick(form.grid, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(form.grid, Qt::Key_Delete);
        QTest::keyClick(form.grid, Qt::Key_Escape);
        QTest::keyClick(form.grid, Qt::Key_F9);
        // Return and keypad Enter both call edit, hence two edits; F9 adds to confirmed instead.
        QCOMPARE(calls, (QStringList{u"add"_s, u"edit"_s, u"edit"_s, u"delete"_s, u"close"_s}));
        QCOMPARE(confirmed, 1);

        // A key held down runs its command once: the presses it repeats, marked by Qt or not, are taken and
        // do nothing; a press after its release is a person's again.
        calls.clear();
        // Each of the four list keys is repeated both ways; none may add to calls.
        for (const Qt::Key key : {Qt::Key_Insert, Qt::Key_Return, Qt::Key_Delete, Qt::Key_Escape}) {
            repeatKey(form.grid, key, false);
            repeatKey(form.grid, key, true);
        }
        QVERIFY(calls.isEmpty());
        // Releasing Return ends the hold, so the next press runs edit once.
        releaseKey(form.grid, Qt::Key_Return);
        pressKey(form.grid, Qt::Key_Return);
        QCOMPARE(calls, QStringList{u"edit"_s});

        // Keys typed into a cell editor are the editor's.
        calls.clear();
        // Opens a line editor on cell (0, 0) and takes the focus into it.
        form.grid->edit(form.model.index(0, 0));
        QLineEdit* editor = form.grid->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        QTest::keyClicks(editor, u"12"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(form.model.index(0, 0).data().toString(), u"12"_s); // committed on the next turn
        QVERIFY(calls.isEmpty());
    }

    // With only add given, Delete is left to the view and Escape closes the dialog.
    void listEscapeClosesItsWindowByDefault()
    {
        QDialog dialog;
        auto* view = new QTableView(&dialog);
        QStandardItemModel model(2, 2);
        view->setModel(&model);
        int added = 0;
        KeyNavigator::installList(view, {[&] { ++added; }, {}, {}, {}});
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        view->setFocus();

        QTest::keyClick(view, Qt::Key_Insert);
        QCOMPARE(added, 1);
        QTest::keyClick(view, Qt::Key_Delete); // no callback: the view's own handling
        QCOMPARE(added, 1);
        // A repeat of Escape without a first press on this screen is taken and ignored.
        repeatKey(view, Qt::Key_Escape, false);
        QVERIFY(dialog.isVisible()); // a held Esc closes the screen it was pressed on, not the next
        // A fresh press closes the window.
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(TestKeyNavigator)
#include "tst_keynavigator.moc"

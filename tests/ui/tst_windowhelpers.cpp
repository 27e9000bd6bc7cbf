/*
 * A Qt Test suite for the window helpers. It checks that a busy guard marks the state busy,
 * disables its buttons and shows the wait cursor only while it lives, even when an exception ends
 * it, and that it hands the keyboard focus back. It also checks that centreWindow uses a shown
 * host's frame, or the primary screen otherwise. QTEST_MAIN supplies the QApplication that the
 * widgets and the cursor need.
 */
#include "BusyGuard.h"
#include "CentreWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

class TestWindowHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void busyGuardHoldsTheScreenAndGivesItBack()
    {
        TBusyState state;
        QPushButton run, close;
        QVERIFY(!state.busy());
        try {
            // The guard lives only inside the try block, so the throw destroys it before the catch
            // runs.
            TBusyGuard busy(state, {&run, &close});
            QVERIFY(state.busy());
            QVERIFY(!run.isEnabled());
            QVERIFY(!close.isEnabled());
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            throw std::runtime_error("the job failed");
        } catch (const std::runtime_error&) {
        }
        // A job that ends by an exception gives everything back too.
        QVERIFY(!state.busy());
        QVERIFY(run.isEnabled());
        QVERIFY(close.isEnabled());
        // The guard pushed one override cursor and its destructor popped it, so none is left.
        QVERIFY(!QApplication::overrideCursor());
    }

    // A disabled button loses the keyboard focus: it comes back with the buttons, so Enter presses again.
    void busyGuardGivesTheFocusBack()
    {
        TBusyState state;
        QWidget screen;
        auto* run = new QPushButton(u"실행"_s, &screen);
        auto* close = new QPushButton(u"닫기"_s, &screen);
        close->move(0, 40);
        screen.show();
        // The focus only reaches a widget in the active window, and it arrives through events,
        // hence the waits here and at the QTRY_VERIFY below.
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        close->setFocus();
        QTRY_VERIFY(close->hasFocus());
        {
            TBusyGuard busy(state, {run, close});
            // Disabling the focused close button takes the focus from it.
            QVERIFY(!close->hasFocus());
        }
        QVERIFY(close->hasFocus());
        {
            TBusyGuard busy(state, {run, close});
            // Hidden inside the guard, close fails the destructor's visibility check, so the focus
            // falls back to run.
            close->hide();
        }
        QVERIFY(run->hasFocus()); // where it was is gone: the first button
    }

    void windowIsCentredOnItsHostOrTheScreen()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QWidget box;
        box.resize(200, 100);
        centreWindow(&box);
        // For a 200×100 box, rect().center() is (99,49), so the box's top left lands that far up
        // and left of the area's centre.
        QCOMPARE(box.pos(), screen->availableGeometry().center() - box.rect().center());

        QWidget host;
        host.setGeometry(40, 30, 500, 400);
        QWidget inner(&host);
        // A host not shown yet counts as absent.
        centreWindow(&box, &inner);
        // The host of inner is the top-level window host, which is not visible yet, so the screen
        // is used.
        QCOMPARE(box.pos(), screen->availableGeometry().center() - box.rect().center());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        centreWindow(&box, &inner);
        QCOMPARE(box.pos(), host.frameGeometry().center() - box.rect().center());
    }
};

QTEST_MAIN(TestWindowHelpers)
#include "tst_windowhelpers.moc"

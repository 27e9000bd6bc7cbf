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
        QVERIFY(!QApplication::overrideCursor());
    }

    void windowIsCentredOnItsHostOrTheScreen()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QWidget box;
        box.resize(200, 100);
        centreWindow(&box);
        QCOMPARE(box.pos(), screen->availableGeometry().center() - box.rect().center());

        QWidget host;
        host.setGeometry(40, 30, 500, 400);
        QWidget inner(&host);
        // A host not shown yet counts as absent.
        centreWindow(&box, &inner);
        QCOMPARE(box.pos(), screen->availableGeometry().center() - box.rect().center());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        centreWindow(&box, &inner);
        QCOMPARE(box.pos(), host.frameGeometry().center() - box.rect().center());
    }
};

QTEST_MAIN(TestWindowHelpers)
#include "tst_windowhelpers.moc"

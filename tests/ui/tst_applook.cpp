#include "FocusStyle.h"
#include "QtKorean.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// How the program looks to a person at the desk: Qt's own texts in Korean, the focus plain to see.
class TestAppLook : public QObject
{
    Q_OBJECT

    static QImage grab(QWidget* w)
    {
        w->repaint();
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Pixels of the outer ring where the focused and the unfocused control differ.
    static int ringDifference(const QImage& a, const QImage& b)
    {
        int differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const bool ring = x < 3 || y < 3 || x >= a.width() - 3 || y >= a.height() - 3;
                if (ring && a.pixel(x, y) != b.pixel(x, y))
                    ++differing;
            }
        }
        return differing;
    }

private Q_SLOTS:
    void qtTextsInKorean()
    {
        QVERIFY(installQtKorean());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"취소"_s);
        QVERIFY(QCoreApplication::translate("QFileDialog", "Look in:") != u"Look in:"_s);
    }

    // Focus on a button, a drop-down box, a check box and an edit shows as a frame around most of the
    // control's edge, not as the base style's faint hint.
    void focusIsPlainOnEveryControl()
    {
        FocusStyle::install();
        QVERIFY(qobject_cast<FocusStyle*>(QApplication::style()));
        QDialog dialog;
        auto* layout = new QHBoxLayout(&dialog);
        auto* anchor = new QLineEdit(&dialog);
        auto* button = new QPushButton(u"적용"_s, &dialog);
        auto* combo = new QComboBox(&dialog);
        combo->addItems({u"양"_s, u"음"_s});
        auto* check = new QCheckBox(u"일일중복방문 허용"_s, &dialog);
        auto* edit = new QLineEdit(&dialog);
        const QList<QWidget*> controls{button, combo, check, edit};
        layout->addWidget(anchor);
        for (QWidget* w : controls)
            layout->addWidget(w);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        for (QWidget* w : controls) {
            anchor->setFocus();
            QTRY_VERIFY(anchor->hasFocus());
            const QImage without = grab(w);
            w->setFocus();
            QTRY_VERIFY(w->hasFocus());
            const QImage with = grab(w);
            const int ring = 2 * (with.width() + with.height());
            QVERIFY2(ringDifference(without, with) > ring, w->metaObject()->className());
        }
    }
};

QTEST_MAIN(TestAppLook)
#include "tst_applook.moc"

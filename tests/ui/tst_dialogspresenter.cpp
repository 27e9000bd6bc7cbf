/*
 * Drives the dialog functions through the installed presenter and checks each box the operator
 * would see: its title, text, icon, sorted button captions, default button and width. Each test
 * arms whenModalShown with a callback that records the box through look() and then answers it,
 * either by clicking a button found by its caption or by pressing a key. The test then calls the
 * Dialogs function and compares its return value and the recorded box with what it expects.
 * initTestCase sets the display name that untitled boxes show and installs the presenter once.
 * init turns test mode off and clears the shown-text record before every test, so the last test
 * can show that queued answers and test mode bypass the presenter.
 */
#include "Dialogs.h"
#include "DialogsPresenter.h"
#include "GuiTest.h"
#include "TestFolder.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Snapshot of a box taken inside the watch callback, so the comparisons can run after the modal
// call has returned.
struct BoxSeen
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Reads the window title from any widget, but text, icon and buttons only from a QMessageBox; for
// any other dialog those stay empty and NoIcon.
BoxSeen look(QWidget* w)
{
    auto* box = qobject_cast<QMessageBox*>(w);
    BoxSeen seen{w->windowTitle(), {}, QMessageBox::NoIcon, {}};
    if (box) {
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text();
        // Sorted so the expected lists do not depend on layout order: 아니오 sorts before 예 by code
        // point, hence {아니오, 예} in the checks below.
        seen.buttons.sort();
    }
    return seen;
}

// Searches every descendant button by exact caption and returns null when none matches; callers
// that click the result at once depend on the caption being there.
QAbstractButton* buttonText(QWidget* box, const QString& text)
{
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

class TestDialogsPresenter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Boxes without a title of their own must show this name, and the width checks measure it
        // after the title.
        QApplication::setApplicationDisplayName(u"드리바나+"_s);
        installDialogsPresenter();
    }

    // Runs before each test, so a test that switched test mode on or recorded texts does not
    // change what the next one sees.
    void init()
    {
        Dialogs::setTestMode(false);
        Dialogs::clearShown();
    }

    void plainMessage()
    {
        BoxSeen seen;
        // The callback runs while Dialogs::message is blocked in the box; clicking 확인 is what lets
        // that call return so the comparisons below can run.
        const auto watch = whenModalShown([&](QWidget* box) {
            seen = look(box);
            buttonText(box, u"확인"_s)->click();
        });
        Dialogs::message(u"저장되었습니다."_s);
        QCOMPARE(seen.title, u"드리바나+"_s);
        QCOMPARE(seen.text, u"저장되었습니다."_s);
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.buttons, QStringList{u"확인"_s});
    }

    // A titled message shows the icon of its kind.
    void titledErrorMessage()
    {
        BoxSeen seen;
        const auto watch = whenModalShown([&](QWidget* box) {
            seen = look(box);
            buttonText(box, u"확인"_s)->click();
        });
        // Arguments are text, title, kind: the title replaces the display name and Error must map
        // to the Critical icon.
        Dialogs::message(u"잔액부족"_s, u"진행 중단"_s, Dialogs::Kind::Error);
        QCOMPARE(seen.title, u"진행 중단"_s);
        QCOMPARE(seen.text, u"잔액부족"_s);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QStringList{u"확인"_s});
    }

    void confirmKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("click");
        QTest::addColumn<bool>("answer");

        QTest::newRow("question yes")
            << int(Dialogs::Kind::Question) << int(QMessageBox::Question) << u"예"_s << true;
        QTest::newRow("warning no") << int(Dialogs::Kind::Warning) << int(QMessageBox::Warning) << u"아니오"_s
                                    << false;
        QTest::newRow("information yes")
            << int(Dialogs::Kind::Information) << int(QMessageBox::Information) << u"예"_s << true;
        QTest::newRow("error no") << int(Dialogs::Kind::Error) << int(QMessageBox::Critical) << u"아니오"_s
                                  << false;
        // An empty click column means Escape, which on a Yes/No box must count as No.
        QTest::newRow("escape is no")
            << int(Dialogs::Kind::Question) << int(QMessageBox::Question) << QString() << false;
    }

    void confirmKinds()
    {
        QFETCH(int, kind);
        QFETCH(int, icon);
        QFETCH(QString, click);
        QFETCH(bool, answer);

        BoxSeen seen;
        const auto watch = whenModalShown([&](QWidget* box) {
            seen = look(box);
            if (click.isEmpty())
                QTest::keyClick(box, Qt::Key_Escape);
            else
                buttonText(box, click)->click();
        });
        QCOMPARE(Dialogs::confirm(Dialogs::Kind(kind), u"삭제하시겠습니까?"_s), answer);
        QCOMPARE(seen.title, u"드리바나+"_s);
        QCOMPARE(seen.text, u"삭제하시겠습니까?"_s);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.buttons, (QStringList{u"아니오"_s, u"예"_s}));
    }

    // A question that loses data names what it is about in its title, and Enter answers No; a title
    // longer than the text still fits the box.
    void titledQuestionDefaultsToNo()
    {
        // The title is longer than the text, so the box can only be wide enough if its width
        // follows the title.
        const QString title = u"회원 삭제 : 00000042 홍길동 (방문, 등록, 판매 내역 포함)"_s;
        BoxSeen seen;
        int width = 0;
        int titleWidth = 0;
        const auto titled = whenModalShown([&](QWidget* box) {
            seen = look(box);
            width = box->width();
            // The title bar shows the program's name after the title.
            titleWidth = box->fontMetrics().horizontalAdvance(title + u" — 드리바나+"_s) * 5 / 4;
            QTest::keyClick(box, Qt::Key_Return);
        });
        // The brace form carries kind, title, text and a flag; with the flag true, Return must
        // answer No, so confirm returns false.
        QVERIFY(!Dialogs::confirm({Dialogs::Kind::Question, title, u"삭제 할까요?"_s, true}));
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.text, u"삭제 할까요?"_s);
        QCOMPARE(seen.buttons, (QStringList{u"아니오"_s, u"예"_s}));
        QVERIFY2(width > titleWidth, qPrintable(u"%1 <= %2"_s.arg(width).arg(titleWidth)));

        // With the flag false the same Return key answers Yes, so confirm returns true.
        const auto plain = whenModalShown([&](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
        QVERIFY(Dialogs::confirm({Dialogs::Kind::Question, {}, u"계속할까요?"_s, false}));
    }

    // Every deletion asks with No as the button Enter presses, in the box of its own kind.
    void deletionDefaultsToNo_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::newRow("question") << int(Dialogs::Kind::Question) << int(QMessageBox::Question);
        QTest::newRow("warning") << int(Dialogs::Kind::Warning) << int(QMessageBox::Warning);
    }
    void deletionDefaultsToNo()
    {
        QFETCH(int, kind);
        QFETCH(int, icon);
        BoxSeen seen;
        QString defaultButton;
        // The typed watcher hands over a QMessageBox, so defaultButton() can be read without a
        // cast; a box without a default records an empty caption.
        const auto watch = whenModalShown<QMessageBox>([&](QMessageBox* box) {
            seen = look(box);
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, Qt::Key_Return);
        });
        // With an empty second argument and either kind, No must be the default, so Return makes
        // confirmDeletion return false.
        QVERIFY(!Dialogs::confirmDeletion(u"상품을 삭제하시겠습니까?"_s, {}, Dialogs::Kind(kind)));
        QCOMPARE(seen.text, u"상품을 삭제하시겠습니까?"_s);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(defaultButton, u"아니오"_s);
    }

    void inputBox()
    {
        QString title;
        QString label;
        const auto watch = whenModalShown([&](QWidget* box) {
            auto* dialog = qobject_cast<QInputDialog*>(box);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            label = dialog->labelText();
            // Wide enough for its title and the program's name after it.
            QVERIFY(dialog->width() >=
                    dialog->fontMetrics().horizontalAdvance(dialog->windowTitle() + u" — 드리바나+"_s) * 5 /
                        4);
            // Cancel must exist but is not pressed here; the second call below presses it.
            QVERIFY(buttonText(box, u"취소"_s));
            QCOMPARE(dialog->textValue(), u"0001"_s);
            // Replacing the preset 0001 shows that input returns the edited text, not its default.
            dialog->setTextValue(u"0042"_s);
            buttonText(box, u"확인"_s)->click();
        });
        QCOMPARE(Dialogs::input(u"회원번호 변경"_s, u"새 회원번호"_s, u"0001"_s), std::optional(u"0042"_s));
        QCOMPARE(title, u"회원번호 변경"_s);
        QCOMPARE(label, u"새 회원번호"_s);

        // Cancel must give nullopt, not an empty string, and the default text argument may be left
        // out.
        const auto watch2 = whenModalShown([&](QWidget* box) { buttonText(box, u"취소"_s)->click(); });
        QCOMPARE(Dialogs::input(u"회원번호 변경"_s, u"새 회원번호"_s), std::nullopt);
    }

    void queuedAnswersBypassThePresenter()
    {
        // A box shown by mistake is closed and counted instead of blocking the test.
        int boxes = 0;
        // Any box that does appear is counted and closed, so a wrong call fails the count check
        // instead of leaving the modal loop waiting.
        const auto watch = whenModalShown([&](QWidget* box) {
            ++boxes;
            box->close();
        });
        // The next confirm and the next input return these answers without showing anything, which
        // the top-level count of zero checks.
        Dialogs::queueConfirm(true);
        Dialogs::queueInput(u"홍길동"_s);
        QVERIFY(Dialogs::confirm(Dialogs::Kind::Warning, u"계속하시겠습니까?"_s));
        QCOMPARE(Dialogs::input(u"검색"_s, u"이름"_s), std::optional(u"홍길동"_s));
        QCOMPARE(QApplication::topLevelWidgets().count(), 0);

        TestFolder folder; // test mode: nothing queued, nothing shown, the safe answer
        Dialogs::message(u"완료"_s);
        QVERIFY(!Dialogs::confirm(Dialogs::Kind::Question, u"삭제하시겠습니까?"_s));
        // Both texts are recorded in call order, the question included, even though no box was
        // shown.
        QCOMPARE(Dialogs::shownTexts(), (QStringList{u"완료"_s, u"삭제하시겠습니까?"_s}));
        QCOMPARE(QApplication::topLevelWidgets().count(), 0);
        QCOMPARE(boxes, 0);
    }
};

QTEST_MAIN(TestDialogsPresenter)
#include "tst_dialogspresenter.moc"

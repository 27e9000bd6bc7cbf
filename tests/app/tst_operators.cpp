/*
 * Tests operator passwords, login, the login throttle, audit clean-up, and the rights that the
 * operator list and its input screen enforce for each level. Fixture resets the login globals and
 * the throttle, then posts the given rows through DbUserList. Its rows() and passwd() read through
 * a separate TTable, so they see what was stored and not the form's cursor. GUI tests show
 * TFrmLogIn or TFrmUserList and drive them with keys and clicks, using whenModalShown to act
 * inside modal screens before exec returns. Results are read from globals, button captions,
 * Dialogs' record and the AuditLog table.
 */
#include "AppState.h"
#include "AuditCommands.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Dm.h"
#include "GuiTest.h"
#include "LoginThrottle.h"
#include "Operators.h"
#include "TFrmLogIn.h"
#include "TFrmUserInput.h"
#include "TFrmUserList.h"
#include "TestDataModule.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Hashes are slow on purpose; each password is hashed once for the whole run.
QString hashOf(const QString& password)
{
    // The cache lives for the whole test run, so each distinct password is hashed once. Every
    // fixture that reuses a password stores the same salted string for it.
    static QHash<QString, QString> cache;
    auto it = cache.find(password);
    if (it == cache.end())
        it = cache.insert(password, Operators::hashPassword(password));
    return *it;
}

// passwd is written verbatim, so a row can hold a hash, an empty value or an older plain password.
struct Operator
{
    QString name;
    QString passwd; // as stored
    QString level;
};

// A data folder, the data module on it, and the operator list holding `rows` in this order.
struct Fixture : TestDataModule
{
    // Clears LoggedIn, the operator globals and the throttle first so nothing carries over from an
    // earlier test. Rows are posted in the given order, and first() leaves the cursor on row 0.
    explicit Fixture(const QList<Operator>& rows = {})
    {
        LoggedIn = false;
        OperatorName.clear();
        OperatorLevel.clear();
        LoginThrottle::instance().clear();
        for (const Operator& op : rows) {
            dm->DbUserList->append();
            dm->DbUserList->field(u"dName"_s).setAsString(op.name);
            dm->DbUserList->field(u"Passwd"_s).setAsString(op.passwd);
            dm->DbUserList->field(u"Level"_s).setAsString(op.level);
            dm->DbUserList->post();
        }
        dm->DbUserList->first();
    }

    // The stored rows as "name|level", and one row's stored password form.
    QStringList rows()
    {
        // A fresh TTable on the same database reads stored rows in table order, whatever
        // DbUserList's position is.
        TTable t(dm->Database, u"UserList"_s);
        t.open();
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.field(u"dName"_s).asString() + u'|' + t.field(u"Level"_s).asString();
        return out;
    }
    QString passwd(int row)
    {
        TTable t(dm->Database, u"UserList"_s);
        t.open();
        // Row numbers start at 0, as in the order the rows were posted.
        t.moveTo(row);
        return t.field(u"Passwd"_s).asString();
    }
};

// The operators most cases start from: the master, a restricted Kim, a second "Kim" behind him, an
// unrestricted Lee without a password, and Park saved without a level.
QList<Operator> staff()
{
    // The list tests use these indices: 0 is the master; 1 is the restricted row with pw1; 2 is a
    // second row with the same name; 3 has no password; 4 has no level.
    return {{u"마스터"_s, hashOf(u"1234"_s), u"제한없음"_s},
            {u"Kim"_s, hashOf(u"pw1"_s), u"기능제한"_s},
            {u"Kim"_s, hashOf(u"other"_s), u"제한없음"_s},
            {u"Lee"_s, QString(), u"제한없음"_s},
            {u"Park"_s, hashOf(u"pk"_s), QString()}};
}

void typeText(QWidget* w, const QString& text)
{
    // Each character becomes a key click through char(c.unicode()), so callers pass ASCII text
    // only, as every call here does.
    for (const QChar c : text)
        QTest::keyClick(w, char(c.unicode()));
}

} // namespace

class TestOperators : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void passwordForms_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        // Hash matching is case-sensitive. An empty stored value matches only an empty typed one.
        // A stored value not in hash form is compared as plain text, so "old12" fails against
        // "old1".
        QTest::newRow("hash, right") << hashOf(u"pw1"_s) << u"pw1"_s << true;
        QTest::newRow("hash, other case") << hashOf(u"pw1"_s) << u"PW1"_s << false;
        QTest::newRow("hash, empty typed") << hashOf(u"pw1"_s) << QString() << false;
        QTest::newRow("empty, empty") << QString() << QString() << true;
        QTest::newRow("empty, typed") << QString() << u"x"_s << false;
        QTest::newRow("older plain, right") << u"old1"_s << u"old1"_s << true;
        QTest::newRow("older plain, longer") << u"old1"_s << u"old12"_s << false;
    }
    void passwordForms()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        QCOMPARE(Operators::passwordMatches(stored, typed), matches);
    }

    void hashesAreSaltedArgon2id()
    {
        const QString a = Operators::hashPassword(u"1234"_s);
        const QString b = Operators::hashPassword(u"1234"_s);
        QVERIFY2(a.startsWith(u"$argon2id$"_s), qPrintable(a));
        QVERIFY(a != b);
        // 128 characters is the size the Passwd column takes, per the inline note.
        QVERIFY(a.size() <= 128); // fits UserList.Passwd
    }

    void firstStartCreatesMaster_data()
    {
        QTest::addColumn<QString>("installIni");
        QTest::addColumn<QString>("password");
        // With no Install.ini the master gets the shipped 1234. A MasterPassword entry under
        // [Operators] replaces it.
        QTest::newRow("shipped") << QString() << u"1234"_s;
        QTest::newRow("installation's own") << u"[Operators]\nMasterPassword=k9q2\n"_s << u"k9q2"_s;
    }
    void firstStartCreatesMaster()
    {
        QFETCH(QString, installIni);
        QFETCH(QString, password);
        Fixture f;
        QVERIFY(f.dm);
        if (!installIni.isEmpty()) {
            QFile ini(f.folder.file(u"Install.ini"_s));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(installIni.toUtf8());
        }
        // Showing the login over an empty operator list creates the master row, stored as a hash.
        TFrmLogIn frm;
        QVERIFY(showActive(&frm));
        auto* names = child<QComboBox>(&frm, u"cbName"_s);
        QCOMPARE(names->count(), 1);
        QCOMPARE(names->currentText(), u"마스터"_s);
        QCOMPARE(f.rows(), QStringList{u"마스터|제한없음"_s});
        const QString stored = f.passwd(0);
        QVERIFY2(stored.startsWith(u"$argon2id$"_s), "kept only as a hash");
        // The stored form must not contain the first password in plain text.
        QVERIFY(!stored.contains(password));

        // The first password lets the master in only once he has chosen another: empty or the same again is
        // refused on the input screen.
        QStringList refusals;
        // Inside the forced change screen: OK with empty boxes, then OK with the first password
        // again, then a valid new password. Before the third try the record holds the prompt that
        // opened the screen plus one refusal for each bad try.
        const auto watch = whenModalShown([&](QWidget* w) {
            auto* pw = child<QLineEdit>(w, u"edPasswd"_s);
            auto* confirm = child<QLineEdit>(w, u"edConfirm"_s);
            // The master's name cannot be edited in this screen.
            QVERIFY(!child<QLineEdit>(w, u"edName"_s)->isEnabled());
            QTest::mouseClick(child<QPushButton>(w, u"btnOk"_s), Qt::LeftButton);
            pw->setText(password);
            confirm->setText(password);
            QTest::mouseClick(child<QPushButton>(w, u"btnOk"_s), Qt::LeftButton);
            refusals = Dialogs::shownTexts();
            pw->setText(u"n3w9"_s);
            confirm->setText(u"n3w9"_s);
            QTest::mouseClick(child<QPushButton>(w, u"btnOk"_s), Qt::LeftButton);
        });
        // Return in the name box moves focus to the password box.
        QTest::keyClick(names, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&frm, u"edPasswd"_s));
        typeText(QApplication::focusWidget(), password);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The login finishes only after the modal screen closes, so the check polls.
        QTRY_VERIFY(LoggedIn);
        QCOMPARE(refusals, (QStringList{Operators::ChangeFirstPasswordText, Operators::NewPasswordText,
                                        Operators::NewPasswordText}));
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QCOMPARE(OperatorName, u"마스터"_s);
        QCOMPARE(OperatorLevel, u"제한없음"_s);
        QVERIFY(Operators::passwordMatches(f.passwd(0), u"n3w9"_s));
        QCOMPARE(f.rows().size(), 1); // a second showing adds no second master
    }

    void declinedFirstPasswordChangeKeepsTheMasterOut()
    {
        Fixture f;
        QVERIFY(f.dm);
        TFrmLogIn frm;
        QVERIFY(showActive(&frm));
        // Cancelling the change screen must leave the master logged out.
        const auto watch = whenModalShown(
            [](QWidget* w) { QTest::mouseClick(child<QPushButton>(w, u"btnCancel"_s), Qt::LeftButton); });
        auto* pw = child<QLineEdit>(&frm, u"edPasswd"_s);
        pw->setFocus();
        typeText(pw, u"1234"_s);
        QTest::keyClick(pw, Qt::Key_Return);
        // The button shows the must-change caption instead of logging in, and the stored password
        // is still the first one.
        QTRY_COMPARE(child<QPushButton>(&frm, u"btnLogIn"_s)->text(), Operators::MustChangeCaption);
        QVERIFY(!LoggedIn);
        QVERIFY(frm.isVisible());
        QVERIFY(Operators::passwordMatches(f.passwd(0), u"1234"_s));
    }

    // Five wrong passwords in a row make that operator wait 30 s, shown counting down on the button; each
    // further wrong one doubles it; in the wait not even the right password is taken. Others log in.
    void wrongPasswordsInARowMakeTheLoginWait()
    {
        Fixture f(staff());
        QVERIFY(f.dm);
        LoginThrottle::instance().clear();
        const QDateTime start(QDate(2026, 12, 17), QTime(9, 0));
        // The throttle reads time from the fixed clock, so the wait is advanced by setting the
        // clock, not by sleeping.
        Clock::setFixed(start);
        TFrmLogIn frm;
        QVERIFY(showActive(&frm));
        auto* names = child<QComboBox>(&frm, u"cbName"_s);
        auto* pw = child<QLineEdit>(&frm, u"edPasswd"_s);
        auto* button = child<QPushButton>(&frm, u"btnLogIn"_s);
        const auto attempt = [&](const QString& name, const QString& password) {
            names->setEditText(name);
            pw->setFocus();
            typeText(pw, password);
            QTest::keyClick(pw, Qt::Key_Return);
        };
        // Four wrong tries show the plain wrong-password caption. The fifth is typed with a
        // lower-case name and starts the 30-second wait, because names match regardless of case.
        for (int i = 0; i < 4; ++i) {
            attempt(u"Kim"_s, u"bad"_s);
            QCOMPARE(button->text(), Operators::WrongPasswordCaption);
        }
        attempt(u"kim"_s, u"bad"_s); // the name in other case is the same operator
        QCOMPARE(button->text(), u"30초 후에 다시 시도하세요."_s);
        // The right password is refused during the wait.
        attempt(u"Kim"_s, u"pw1"_s);
        QVERIFY(!LoggedIn);
        Clock::setFixed(start.addSecs(20));
        // 20 seconds after the lockout, the countdown shows 10 seconds left. At 30 seconds the
        // button reads the login caption again.
        QTRY_COMPARE(button->text(), u"10초 후에 다시 시도하세요."_s);
        Clock::setFixed(start.addSecs(30));
        QTRY_COMPARE(button->text(), u"로그인"_s);
        // One more wrong try after the wait doubles it from 30 to 60 seconds.
        attempt(u"Kim"_s, u"bad"_s);
        QCOMPARE(button->text(), u"60초 후에 다시 시도하세요."_s);

        // Another operator logs in during the lockout, because the throttle is kept per name.
        attempt(u"Lee"_s, QString());
        QVERIFY(LoggedIn);
        QCOMPARE(OperatorName, u"Lee"_s);
        LoggedIn = false;
        // The clock still reads start plus 30, the moment of the last failure, so all 60 seconds
        // remain.
        QCOMPARE(LoginThrottle::instance().secondsLeft(u"Kim"_s), 60);
        // At start plus 90 the 60-second wait is over. A new login window shares the throttle
        // instance, so the count survives a log-off, and the right password logs in and resets the
        // wait to 0.
        Clock::setFixed(start.addSecs(90));
        TFrmLogIn again; // a log-off keeps the count
        QVERIFY(showActive(&again));
        child<QComboBox>(&again, u"cbName"_s)->setEditText(u"Kim"_s);
        child<QLineEdit>(&again, u"edPasswd"_s)->setText(u"pw1"_s);
        QTest::mouseClick(child<QPushButton>(&again, u"btnLogIn"_s), Qt::LeftButton);
        QVERIFY(LoggedIn);
        QCOMPARE(LoginThrottle::instance().secondsLeft(u"Kim"_s), 0);
        // Every try left its trace, the refused one in the wait too.
        QCOMPARE(
            f.dm->Database
                .scalar(
                    u"SELECT count(*) FROM AuditLog WHERE Action = '로그인실패' AND lower(Operator) = 'kim'"_s)
                .toInt(),
            6);
        // The two successful logins are the other operator's and the final one.
        QCOMPARE(f.dm->Database.scalar(u"SELECT count(*) FROM AuditLog WHERE Action = '로그인'"_s).toInt(),
                 2);
    }

    // The master alone clears old audit entries; the clean-up is itself an entry.
    void auditCleanUpIsTheMastersOwn()
    {
        Fixture f(staff());
        QVERIFY(f.dm);
        Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
        LoggedIn = true;
        OperatorName = u"Lee"_s;
        // A non-master operator gets the refusal message and nothing is deleted.
        QVERIFY(!AuditCommands::purge(*f.dm));
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{u"사용할 권한이 없습니다.\r\r마스터 관리자만 허용되는 기능입니다."_s});
        Dialogs::clearShown();
        OperatorName = u"마스터"_s;
        // The queued answers are the cut-off date for the input prompt and Yes to the
        // confirmation. With the clock on 12-17, every entry so far is older than the cut-off: 5
        // of them here.
        Dialogs::queueInput(u"2026-12-18"_s);
        Dialogs::queueConfirm(true);
        QVERIFY(AuditCommands::purge(*f.dm));
        QCOMPARE(Dialogs::shownTexts(),
                 (QStringList{u"이 날짜 이전의 감사 기록을 지웁니다."_s,
                              u"2026-12-18 이전의 감사 기록이 삭제됩니다.\r\r삭제할까요?"_s,
                              u"5건을 삭제하였습니다."_s}));
        // Only the clean-up's own entry remains, recording the cut-off date and the count.
        QCOMPARE(f.dm->Database.scalar(u"SELECT Action || '|' || Changes FROM AuditLog"_s).toString(),
                 u"감사 기록 정리|2026-12-18 이전 5건"_s);
    }

    void loginOutcomes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("caption"); // empty: logged in
        QTest::addColumn<QString>("level");
        // Name lookup ignores case and takes the first row with the name, so the second row's
        // password never matches. A row without a level logs in with an empty level.
        QTest::newRow("unknown name") << u"Choi"_s << u"pw1"_s << u"등록되지 않은 사용자."_s << QString();
        QTest::newRow("wrong password") << u"Kim"_s << u"bad"_s << u"비밀번호가 틀립니다."_s << QString();
        QTest::newRow("password case") << u"Kim"_s << u"PW1"_s << u"비밀번호가 틀립니다."_s << QString();
        QTest::newRow("right") << u"Kim"_s << u"pw1"_s << QString() << u"기능제한"_s;
        QTest::newRow("name in other case") << u"KIM"_s << u"pw1"_s << QString() << u"기능제한"_s;
        QTest::newRow("same name finds the first")
            << u"Kim"_s << u"other"_s << u"비밀번호가 틀립니다."_s << QString();
        QTest::newRow("no password, empty typed") << u"Lee"_s << QString() << QString() << u"제한없음"_s;
        QTest::newRow("no password, typed") << u"Lee"_s << u"x"_s << u"비밀번호가 틀립니다."_s << QString();
        QTest::newRow("no level") << u"park"_s << u"pk"_s << QString() << QString();
    }
    void loginOutcomes()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, caption);
        QFETCH(QString, level);
        Fixture f(staff());
        QVERIFY(f.dm);
        // A prior name, so the test can show that a failed login leaves OperatorName unchanged.
        OperatorName = u"이전"_s;
        TFrmLogIn frm;
        QVERIFY(showActive(&frm));
        QCOMPARE(child<QComboBox>(&frm, u"cbName"_s)->count(), 5);
        auto* names = child<QComboBox>(&frm, u"cbName"_s);
        names->setFocus();
        // Selecting all and deleting clears the combo's edit text before the name is typed.
        names->lineEdit()->selectAll();
        QTest::keyClick(names, Qt::Key_Delete);
        typeText(names, name);
        QTest::keyClick(names, Qt::Key_Return);
        auto* pw = child<QLineEdit>(&frm, u"edPasswd"_s);
        // Return in the name box moves focus to the password box.
        QCOMPARE(QApplication::focusWidget(), pw);
        typeText(pw, password);
        QTest::keyClick(pw, Qt::Key_Return);

        const bool in = caption.isEmpty();
        QCOMPARE(LoggedIn, in);
        QCOMPARE(frm.isVisible(), !in);
        QCOMPARE(child<QPushButton>(&frm, u"btnLogIn"_s)->text(), in ? u"로그인"_s : caption);
        QCOMPARE(OperatorName, in ? name : u"이전"_s);
        if (in)
            QCOMPARE(OperatorLevel, level);
        // A wrong password empties the box; nothing else does.
        QCOMPARE(pw->text(), caption == Operators::WrongPasswordCaption ? QString() : password);
        // Login outcomes appear only on the button, never as dialogs.
        QVERIFY(Dialogs::shownTexts().isEmpty());
    }

    void errorCaptionStaysUntilTheNextAttempt()
    {
        Fixture f(staff());
        QVERIFY(f.dm);
        TFrmLogIn frm;
        QVERIFY(showActive(&frm));
        auto* names = child<QComboBox>(&frm, u"cbName"_s);
        auto* pw = child<QLineEdit>(&frm, u"edPasswd"_s);
        auto* button = child<QPushButton>(&frm, u"btnLogIn"_s);
        // Index 1 is the restricted row with pw1.
        names->setCurrentIndex(1); // Kim
        pw->setFocus();
        typeText(pw, u"bad"_s);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), u"비밀번호가 틀립니다."_s);
        // Editing the name does not clear the earlier error; only the next attempt replaces the
        // caption.
        names->setEditText(u"Nobody"_s);
        QCOMPARE(button->text(), u"비밀번호가 틀립니다."_s);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), u"등록되지 않은 사용자."_s);
        // The wrong password emptied the box, so typing pw1 now gives exactly pw1.
        names->setCurrentIndex(1);
        typeText(pw, u"pw1"_s);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(LoggedIn);
    }

    void cancelKeepsThePreviousOperator()
    {
        Fixture f(staff());
        QVERIFY(f.dm);
        LoggedIn = true; // a log-off: the window clears it on creation
        OperatorName = u"Lee"_s;
        OperatorLevel = u"제한없음"_s;
        const auto watch = whenModalShown(
            [](QWidget* w) { QTest::mouseClick(child<QPushButton>(w, u"btnCancel"_s), Qt::LeftButton); });
        // execute returns false when the screen is cancelled.
        QVERIFY(!TFrmLogIn::execute());
        QVERIFY(!LoggedIn);
        // Cancel clears only LoggedIn; the previous name and level stay.
        QCOMPARE(OperatorName, u"Lee"_s);
        QCOMPARE(OperatorLevel, u"제한없음"_s);
    }

    // Rows brought over with a plain password log in once with it and are rewritten as a hash.
    void olderPasswordIsRewrittenAsHash()
    {
        Fixture f({{u"마스터"_s, hashOf(u"1234"_s), u"제한없음"_s}, {u"Old"_s, u"old1"_s, u"기능제한"_s}});
        QVERIFY(f.dm);
        // A wrong password leaves the plain value untouched. The right one logs in and rewrites it
        // as an Argon2id hash, and that hash then still logs in.
        QCOMPARE(Operators::logIn(*f.dm, u"Old"_s, u"wrong"_s), Operators::LoginResult::WrongPassword);
        QCOMPARE(f.passwd(1), u"old1"_s);
        QCOMPARE(Operators::logIn(*f.dm, u"Old"_s, u"old1"_s), Operators::LoginResult::LoggedIn);
        const QString rewritten = f.passwd(1);
        QVERIFY2(rewritten.startsWith(u"$argon2id$"_s), qPrintable(rewritten));
        QVERIFY(Operators::passwordMatches(rewritten, u"old1"_s));
        QCOMPARE(Operators::logIn(*f.dm, u"Old"_s, u"old1"_s), Operators::LoginResult::LoggedIn);
        // Rewriting the password changes neither the names nor the levels.
        QCOMPARE(f.rows(), QStringList({u"마스터|제한없음"_s, u"Old|기능제한"_s}));
    }

    // The operator list's rights, one row per level and command, driven by the list's own keys.
    void listRules_data()
    {
        QTest::addColumn<QString>("level"); // the logged-in operator's
        QTest::addColumn<QString>("me");    // OperatorName
        QTest::addColumn<int>("row");       // selected row of staff()
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("answer");     // to the deletion question
        QTest::addColumn<QString>("message"); // refusal or question shown; empty: none
        QTest::addColumn<QString>(
            "input"); // input screen: "name,level" enabled flags as "11"; empty: not opened
        QTest::addColumn<int>("rowsAfter");

        const QString noRight = u"사용할 권한이 없습니다.\r\r기능제한이 없는 관리자만 허용되는 기능입니다."_s;
        const QString ownOnly = u"사용할 권한이 없습니다.\r\r본인의 정보만 수정이 가능합니다."_s;
        const QString master = u"마스터 관리자는  삭제 할 수 없습니다."_s;
        const QString question = u"선택된 관리자가 삭제됩니다.\r\r관리자를 삭제할까요?"_s;
        const QString U = u"제한없음"_s, R = u"기능제한"_s;
        // The cases are pressed as grid keys: Insert adds a row, Return edits one and Delete
        // deletes one.
        const int ins = Qt::Key_Insert, ent = Qt::Key_Return, del = Qt::Key_Delete;

        // In input, "11" means name and level are both editable, "00" means neither is (the master
        // row), and "10" means only the name is, for an operator's own row.
        QTest::newRow("add, unrestricted") << U << u"Lee"_s << 0 << ins << false << QString() << u"11"_s << 5;
        QTest::newRow("add, restricted") << R << u"Kim"_s << 0 << ins << false << noRight << QString() << 5;
        QTest::newRow("add, no level")
            << QString() << u"Park"_s << 0 << ins << false << noRight << QString() << 5;
        QTest::newRow("edit other, unrestricted")
            << U << u"Lee"_s << 1 << ent << false << QString() << u"11"_s << 5;
        QTest::newRow("edit master, unrestricted")
            << U << u"Lee"_s << 0 << ent << false << QString() << u"00"_s << 5;
        QTest::newRow("edit own, restricted")
            << R << u"Kim"_s << 1 << ent << false << QString() << u"10"_s << 5;
        QTest::newRow("edit other, restricted")
            << R << u"Kim"_s << 3 << ent << false << ownOnly << QString() << 5;
        // An operator logged in as "KIM" is refused on the "Kim" row: the own-row check compares
        // names with case, unlike login.
        QTest::newRow("edit own, logged in as KIM")
            << R << u"KIM"_s << 1 << ent << false << ownOnly << QString() << 5;
        QTest::newRow("edit own, no level")
            << QString() << u"Park"_s << 4 << ent << false << QString() << u"10"_s << 5;
        QTest::newRow("delete master") << U << u"마스터"_s << 0 << del << true << master << QString() << 5;
        // A restricted operator may delete no row, their own included.
        QTest::newRow("delete, restricted") << R << u"Kim"_s << 3 << del << true << noRight << QString() << 5;
        QTest::newRow("delete own, restricted")
            << R << u"Kim"_s << 1 << del << true << noRight << QString() << 5;
        QTest::newRow("delete, no") << U << u"Lee"_s << 1 << del << false << question << QString() << 5;
        QTest::newRow("delete, yes") << U << u"Lee"_s << 1 << del << true << question << QString() << 4;
        // An unrestricted operator may delete their own row once they answer Yes.
        QTest::newRow("delete own, unrestricted")
            << U << u"Lee"_s << 3 << del << true << question << QString() << 4;
    }
    void listRules()
    {
        QFETCH(QString, level);
        QFETCH(QString, me);
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(bool, answer);
        QFETCH(QString, message);
        QFETCH(QString, input);
        QFETCH(int, rowsAfter);
        Fixture f(staff());
        QVERIFY(f.dm);
        LoggedIn = true;
        OperatorLevel = level;
        OperatorName = me;
        const QStringList before = f.rows();

        TFrmUserList list;
        QVERIFY(showActive(&list));
        auto* grid = child<QTableView>(&list, u"DBGrid"_s);
        QCOMPARE(grid->model()->columnCount(), 2);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), u"성명"_s);
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), u"권한"_s);
        grid->setFocus();
        // Moving the grid's current index moves DbUserList to the same row.
        grid->setCurrentIndex(grid->model()->index(row, 0));
        QCOMPARE(f.dm->DbUserList->recNo(), row);

        QString opened;
        const auto watch = whenModalShown(
            [&opened](QWidget* w) {
                // The name and level enabled flags are recorded as two digits, then Escape in the
                // password box cancels the screen.
                opened = QString::number(int(child<QLineEdit>(w, u"edName"_s)->isEnabled())) +
                         QString::number(int(child<QComboBox>(w, u"cbLevel"_s)->isEnabled()));
                QTest::keyClick(child<QLineEdit>(w, u"edPasswd"_s), Qt::Key_Escape);
            },
            &list);
        // A Yes/No answer is queued only when the deletion question is expected; pendingAnswers
        // being 0 afterwards shows it was used.
        if (message == Operators::DeleteQuestion)
            Dialogs::queueConfirm(answer);
        QTest::keyClick(grid, Qt::Key(key));
        QCOMPARE(opened, input);
        QCOMPARE(Dialogs::shownTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(Dialogs::pendingAnswers(), 0);
        QCOMPARE(f.rows().size(), rowsAfter);
        if (rowsAfter == before.size())
            QCOMPARE(f.rows(), before); // a refusal or a cancelled screen changes nothing
        QCOMPARE(f.dm->DbUserList->state(), TDataSet::State::Browse);
        QVERIFY(list.isVisible());
        // Escape on the grid closes the list.
        QTest::keyClick(grid, Qt::Key_Escape);
        QVERIFY(!list.isVisible());
    }

    // The input screen's password rules, on a new row and on Kim's row (password "pw1").
    void inputRules_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("works"); // the password that logs in afterwards; "-" keeps the old one

        // On an existing row, both boxes empty keeps the old password, while any mismatch or a
        // single empty box is refused. Typed text is cut to ten characters, so "abcdefghijk"
        // stores "abcdefghij". On a new row, both empty stores an empty password.
        QTest::newRow("both equal") << false << u"new2"_s << u"new2"_s << true << u"new2"_s;
        QTest::newRow("different") << false << u"new2"_s << u"new3"_s << false << u"-"_s;
        QTest::newRow("only confirmation") << false << QString() << u"new2"_s << false << u"-"_s;
        QTest::newRow("only password") << false << u"new2"_s << QString() << false << u"-"_s;
        QTest::newRow("both empty keeps it") << false << QString() << QString() << true << u"-"_s;
        QTest::newRow("cut at ten") << false << u"abcdefghijk"_s << u"abcdefghijk"_s << true
                                    << u"abcdefghij"_s;
        QTest::newRow("new, both equal") << true << u"pw9"_s << u"pw9"_s << true << u"pw9"_s;
        QTest::newRow("new, both empty") << true << QString() << QString() << true << QString();
        QTest::newRow("new, different") << true << u"pw9"_s << u"pw8"_s << false << u"-"_s;
    }
    void inputRules()
    {
        QFETCH(bool, add);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(bool, saved);
        QFETCH(QString, works);
        Fixture f(staff());
        QVERIFY(f.dm);
        LoggedIn = true;
        OperatorLevel = u"제한없음"_s;
        OperatorName = u"Lee"_s;
        const QStringList before = f.rows();

        TFrmUserList list;
        QVERIFY(showActive(&list));
        auto* grid = child<QTableView>(&list, u"DBGrid"_s);
        grid->setFocus();
        // Row 1 is the restricted row whose password is pw1.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        bool stayed = false;
        const auto watch = whenModalShown(
            [&](QWidget* w) {
                auto* name = child<QLineEdit>(w, u"edName"_s);
                QCOMPARE(w->windowTitle(), u"사용자 [등록/수정]"_s);
                QCOMPARE(name->text(), add ? QString() : u"Kim"_s);
                name->setFocus();
                if (add) {
                    typeText(name, u"Choi"_s);
                    // Level index 1 is the restricted level, as the expected row "Choi|기능제한"
                    // shows.
                    child<QComboBox>(w, u"cbLevel"_s)->setCurrentIndex(1);
                }
                // Enter walks to the level list, Down past it to the password boxes.
                QTest::keyClick(name, Qt::Key_Return);
                QCOMPARE(QApplication::focusWidget(), child<QComboBox>(w, u"cbLevel"_s));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                auto* pw = child<QLineEdit>(w, u"edPasswd"_s);
                QCOMPARE(QApplication::focusWidget(), pw);
                QCOMPARE(pw->echoMode(), QLineEdit::Password);
                typeText(pw, password);
                QTest::keyClick(pw, Qt::Key_Return);
                typeText(child<QLineEdit>(w, u"edConfirm"_s), confirmation);
                QTest::mouseClick(child<QPushButton>(w, u"btnOk"_s), Qt::LeftButton);
                // The screen staying open after OK means the save was refused; Cancel then closes
                // it.
                stayed = w->isVisible();
                if (stayed)
                    QTest::mouseClick(child<QPushButton>(w, u"btnCancel"_s), Qt::LeftButton);
            },
            &list);
        QTest::keyClick(grid, add ? Qt::Key_Insert : Qt::Key_Return);

        QCOMPARE(stayed, !saved);
        QCOMPARE(Dialogs::shownTexts(),
                 saved ? QStringList() : QStringList{u"비밀번호가  일치 하지 않습니다."_s});
        QCOMPARE(f.rows(), saved && add ? before + QStringList{u"Choi|기능제한"_s} : before);
        // A new row is appended after the five staff rows, at index 5.
        const int row = add && saved ? 5 : 1;
        const QString stored = f.passwd(row);
        if (works == u"-"_s) {
            QVERIFY(Operators::passwordMatches(stored, u"pw1"_s));
        } else if (works.isEmpty()) {
            QCOMPARE(stored, QString());
        } else {
            QVERIFY2(stored.startsWith(u"$argon2id$"_s), qPrintable(stored));
            QVERIFY(Operators::passwordMatches(stored, works));
        }
    }

    // The master's password can change; his name and level stay whatever reaches the save.
    void masterKeepsNameAndLevel()
    {
        Fixture f(staff());
        QVERIFY(f.dm);
        OperatorLevel = u"제한없음"_s;
        OperatorName = u"Lee"_s;
        f.dm->DbUserList->first();
        Operators::EditAccess access;
        // The cursor is on the master row, so the edit opens on it.
        QVERIFY(Operators::beginEdit(*f.dm, &access));
        // Save is given a new name and level, but the master row keeps its own; only the password
        // is taken.
        QCOMPARE(Operators::save(*f.dm, u"Boss"_s, u"기능제한"_s, u"5678"_s, u"5678"_s),
                 Operators::SaveResult::Saved);
        QCOMPARE(f.rows().first(), u"마스터|제한없음"_s);
        QVERIFY(Operators::passwordMatches(f.passwd(0), u"5678"_s));
    }
};

QTEST_MAIN(TestOperators)
#include "tst_operators.moc"

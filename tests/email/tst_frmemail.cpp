/*
 * Drives the e-mail form through its widgets and reads message-box texts back from
 * Dialogs::shownTexts. Each test starts from a fresh TestDataModule seeded in init with six
 * members, of which only three pass the listing rules. Report 101 must be built with ReportRunner
 * before btnReadList can fill the grid. The settings test inspects the INI file the form leaves
 * after closing. The campaign tests fill the account with fillAccount, press btnSend and then
 * wait, since sending goes on while the event loop turns and ends with btnSend enabled again.
 */
#include "Dialogs.h"
#include "Dm.h"
#include "GuiTest.h"
#include "IniFile.h"
#include "MailFixture.h"
#include "ProgramFolder.h"
#include "ReportRunner.h"
#include "TFrmEmail.h"
#include "TestDataModule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// The e-mail screen over report 101's recipient list: the list read with the address rule, the settings
// kept without the password, and campaigns run from its buttons against a loopback SMTP server.
class TestFrmEmail : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDataModule> data;

    // Inserts one Gomast row directly through SQL. Dmyn defaults to 발송함, the value the list
    // accepts; passing 발송안함 marks a member the list skips even when the address is valid.
    void member(const QString& gono, const QString& name, const QString& email,
                const QString& dmyn = u"발송함"_s)
    {
        data->dm->Database.exec(u"INSERT INTO Gomast (Gono, Name, Email, Dmyn) VALUES (?, ?, ?, ?)"_s,
                                {gono, name, email, dmyn});
    }
    // Builds report 101 so a recipient list exists for btnReadList to read. A failed build marks
    // the calling test failed through QVERIFY.
    void openRecipients()
    {
        ReportRequest r;
        r.number = 101;
        QVERIFY(ReportRunner::buildRecipients(*data->dm, r));
    }
    // Returns one grid column as strings, row by row. Column 1 holds check boxes, so it is mapped
    // to "v" when checked and "" otherwise, which lets check states be compared as a string list.
    // Each row is expected to have an item in the requested column.
    static QStringList column(QTableWidget* grid, int column)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << (column == 1 ? (grid->item(r, 1)->checkState() == Qt::Checked ? u"v"_s : u""_s)
                                : grid->item(r, column)->text());
        return out;
    }
    static QStringList items(QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Fills every account and message field btnSend checks, pointing edSmtpServer at the loopback
    // test server. Call it before pressing btnSend.
    void fillAccount(TFrmEmail& frm, const SmtpTestServer& server)
    {
        child<QLineEdit>(&frm, u"edSmtpServer"_s)->setText(server.address());
        child<QLineEdit>(&frm, u"edUserId"_s)->setText(u"desk"_s);
        child<QLineEdit>(&frm, u"edPassword"_s)->setText(u"pw"_s);
        child<QLineEdit>(&frm, u"edSenderName"_s)->setText(u"드리바나"_s);
        child<QLineEdit>(&frm, u"edSenderMail"_s)->setText(u"desk@range.example"_s);
        child<QLineEdit>(&frm, u"edSubject"_s)->setText(u"안내"_s);
        child<QPlainTextEdit>(&frm, u"mmBody"_s)->setPlainText(u"본문"_s);
    }

private Q_SLOTS:
    // Seeds six members so each listing rule is hit once: a plain valid address, an empty name
    // (listed as 없음), a doubled dot, a valid address with underscore, dot and hyphen, a member who
    // refused mail, and a space inside the address. Three rows survive.
    void init()
    {
        data = std::make_unique<TestDataModule>();
        member(u"00001"_s, u"김철수"_s, u"kim@range.kr"_s);
        member(u"00002"_s, QString(), u"a@b.cd"_s);
        member(u"00003"_s, u"이영희"_s, u"lee@range..kr"_s);
        member(u"00004"_s, u"박민수"_s, u"park_m.s@golf-club.kr"_s);
        member(u"00005"_s, u"최수신거부"_s, u"choi@range.kr"_s, u"발송안함"_s);
        member(u"00006"_s, u"정공백"_s, u"jung @range.kr"_s);
    }
    // Drops the data module so the next test starts from a fresh database.
    void cleanup() { data.reset(); }

    // Only valid addresses are listed, checked, numbered, with "없음" for an empty name; the count is shown.
    void readListAndChecks()
    {
        openRecipients();
        TFrmEmail frm;
        auto* grid = child<QTableWidget>(&frm, u"sgList"_s);
        QCOMPARE(grid->rowCount(), 0); // read only on the button
        child<QPushButton>(&frm, u"btnReadList"_s)->click();
        // Rows are numbered from 1, and every listed row starts checked.
        QCOMPARE(column(grid, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        QCOMPARE(column(grid, 1), (QStringList{u"v"_s, u"v"_s, u"v"_s}));
        // Names and addresses are compared as sorted pairs, so the row order itself is not
        // checked.
        QStringList pairs;
        for (int r = 0; r < grid->rowCount(); ++r)
            pairs << grid->item(r, 2)->text() + u' ' + grid->item(r, 3)->text();
        pairs.sort();
        QCOMPARE(pairs, (QStringList{u"김철수 kim@range.kr"_s, u"박민수 park_m.s@golf-club.kr"_s,
                                     u"없음 a@b.cd"_s}));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), u"선택"_s);
        // The total label shows the three listed rows.
        QCOMPARE(child<QLabel>(&frm, u"lbTotal"_s)->text(), u"3"_s);

        child<QPushButton>(&frm, u"btnSelectNone"_s)->click();
        QVERIFY(frm.checkedAddresses().isEmpty());
        // No checked row comes first, even with the account empty.
        child<QPushButton>(&frm, u"btnSend"_s)->click();
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"발송할 인원이 없습니다."_s});
        // After btnSelectNone and the refused send the label reads 0, so it follows the checked
        // rows rather than the listed ones.
        QCOMPARE(child<QLabel>(&frm, u"lbTotal"_s)->text(), u"0"_s);
        child<QPushButton>(&frm, u"btnSelectAll"_s)->click();
        QCOMPARE(frm.checkedAddresses().size(), 3);
        // Clearing the recorded texts lets the next comparison see only the account message.
        Dialogs::clearShown();
        child<QPushButton>(&frm, u"btnSend"_s)->click();
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"SMTP 계정을 입력하세요."_s});
    }

    // Server, account ID, sender name and address come back on the next opening; the password never does.
    void settingsWithoutPassword()
    {
        {
            // The inner scope destroys the form after btnClose, so whatever it saves on closing is
            // on disk before the INI file is read.
            TFrmEmail frm;
            QVERIFY(showActive(&frm));
            child<QLineEdit>(&frm, u"edSmtpServer"_s)->setText(u"smtps://mail.range.example"_s);
            // keyClicks types as a user would, so handlers on textEdited, which setText never
            // emits, also run for these two fields.
            QTest::keyClicks(child<QLineEdit>(&frm, u"edUserId"_s), u"desk"_s);
            QTest::keyClicks(child<QLineEdit>(&frm, u"edPassword"_s), u"s3cret-pw"_s);
            child<QLineEdit>(&frm, u"edSenderName"_s)->setText(u"드리바나 골프"_s);
            child<QLineEdit>(&frm, u"edSenderMail"_s)->setText(u"desk@range.example"_s);
            QCOMPARE(child<QLineEdit>(&frm, u"edPassword"_s)->echoMode(), QLineEdit::Password);
            child<QPushButton>(&frm, u"btnClose"_s)->click();
        }
        QFile ini(ProgramFolder::drivanaIni());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // The raw bytes are searched, so the password may not appear anywhere in the file.
        QVERIFY(!ini.readAll().contains("s3cret-pw"));
        TFrmEmail again;
        QVERIFY(showActive(&again));
        QCOMPARE(child<QLineEdit>(&again, u"edSmtpServer"_s)->text(), u"smtps://mail.range.example"_s);
        QCOMPARE(child<QLineEdit>(&again, u"edUserId"_s)->text(), u"desk"_s);
        QCOMPARE(child<QLineEdit>(&again, u"edSenderName"_s)->text(), u"드리바나 골프"_s);
        QCOMPARE(child<QLineEdit>(&again, u"edSenderMail"_s)->text(), u"desk@range.example"_s);
        QVERIFY(child<QLineEdit>(&again, u"edPassword"_s)->text().isEmpty());
        const TIniFile keys(ProgramFolder::drivanaIni());
        // Exactly four keys in SMTP, one per restored field, so no password key exists even in an
        // empty or encoded form.
        QCOMPARE(keys.sectionKeys(u"SMTP"_s).size(), 4);
    }

    // A campaign from the buttons: the sent address leaves the checked rows and "성공명단", the refused one
    // is in "실패 명단" and stays checked; the end is told.
    void campaignFromTheScreen()
    {
        SmtpTestServer server({u"--refuse"_s, u"a@b.cd"_s});
        QVERIFY(server.port());
        openRecipients();
        TFrmEmail frm;
        QVERIFY(showActive(&frm));
        child<QPushButton>(&frm, u"btnReadList"_s)->click();
        fillAccount(frm, server);
        // Advertising mail names the business of the 사용자 정보 row.
        data->dm->DbUser->append();
        data->dm->DbUser->field(u"Sangho"_s).setAsString(u"드리바나 골프"_s);
        data->dm->DbUser->field(u"Juso1"_s).setAsString(u"서울시 강남구"_s);
        // The row is posted before btnSend so the form has the business name and address for the
        // advertising footer; MailCampaign refuses advertising mail without them.
        data->dm->DbUser->post();
        child<QCheckBox>(&frm, u"chkAdvert"_s)->setChecked(true);
        child<QPushButton>(&frm, u"btnSend"_s)->click();
        // btnSend is disabled as soon as sending starts and enabled again only at the end; the
        // wait below depends on this.
        QVERIFY(!child<QPushButton>(&frm, u"btnSend"_s)->isEnabled());
        auto* lines = child<QTableWidget>(&frm, u"lvConnections"_s);
        // One connection line per checked address: three addresses, below the limit of 20 lines.
        QCOMPARE(lines->rowCount(), 3);
        // The QTRY macro keeps the event loop turning for up to 30 seconds while the campaign
        // runs.
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(&frm, u"btnSend"_s)->isEnabled(), 30000);
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"메일을 모두 발송 하였습니다.!"_s});
        QStringList sent = items(child<QListWidget>(&frm, u"lstSuccess"_s));
        sent.sort();
        QCOMPARE(sent, (QStringList{u"kim@range.kr"_s, u"park_m.s@golf-club.kr"_s}));
        QCOMPARE(items(child<QListWidget>(&frm, u"lstFail"_s)),
                 QStringList{u"a@b.cd[550-550 5.1.1 <a@b.cd>: Recipient address rejected]"_s});
        // Sent addresses are unchecked, while the refused one stays checked for a later campaign.
        QCOMPARE(frm.checkedAddresses(), QStringList{u"a@b.cd"_s});
        // After the end every line has its address column cleared and shows ">" in column 2.
        for (int r = 0; r < lines->rowCount(); ++r) {
            QVERIFY(lines->item(r, 0)->text().isEmpty());
            QCOMPARE(lines->item(r, 2)->text(), u">"_s);
        }
        // Server replies reach the log prefixed with "< ", here a 250 acceptance.
        QVERIFY(child<QPlainTextEdit>(&frm, u"mmLog"_s)->toPlainText().contains(u"< 250"_s));
        // Only the two accepted recipients produced messages on the server.
        QCOMPARE(server.messages(), 2);
        const QJsonObject m = server.readBack(1);
        // Advertising puts (광고) before the subject typed into edSubject.
        QCOMPARE(m.value(u"subject"_s).toString(), u"(광고) 안내"_s);
        QVERIFY(m.value(u"parts"_s)
                    .toArray()
                    .at(0)
                    .toObject()
                    .value(u"text"_s)
                    .toString()
                    .contains(u"드리바나 골프\r\n주소: 서울시 강남구\r\n"_s));
    }

    // "중지" in the middle: the end says so and the addresses not sent stay checked for the next campaign.
    void stopLeavesTheUnsentChecked()
    {
        // Thirty more members, 00010 to 00039, bring the checked total to 33, more than the 20
        // connection lines, so some addresses must wait for a free line.
        for (int i = 10; i < 40; ++i)
            member(u"000"_s + QString::number(i), u"회원"_s, u"m%1@range.kr"_s.arg(i));
        // A 0.3 s delay on each server reply keeps the campaign running long enough for btnStop to
        // land in the middle.
        SmtpTestServer server({u"--delay"_s, u"0.3"_s});
        QVERIFY(server.port());
        openRecipients();
        TFrmEmail frm;
        QVERIFY(showActive(&frm));
        child<QPushButton>(&frm, u"btnReadList"_s)->click();
        const int total = int(frm.checkedAddresses().size());
        QCOMPARE(total, 33);
        fillAccount(frm, server);
        child<QPushButton>(&frm, u"btnSend"_s)->click();
        auto* success = child<QListWidget>(&frm, u"lstSuccess"_s);
        QTRY_VERIFY_WITH_TIMEOUT(success->count() > 0, 30000);
        // Stop is pressed once the first address is reported sent.
        child<QPushButton>(&frm, u"btnStop"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(&frm, u"btnSend"_s)->isEnabled(), 30000);
        QCOMPARE(Dialogs::shownTexts(), QStringList{u"발송을 중지하였습니다."_s});
        QVERIFY(success->count() < total);
        // The checked count is exactly the total minus the successes, so no unsent address was
        // unchecked.
        QCOMPARE(frm.checkedAddresses().size(), total - success->count());
        for (int i = 0; i < success->count(); ++i)
            QVERIFY(!frm.checkedAddresses().contains(success->item(i)->text()));
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestFrmEmail)
#include "tst_frmemail.moc"

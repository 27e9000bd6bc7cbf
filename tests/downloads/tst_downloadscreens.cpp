/*
 * Drives each download screen through its Download button against a shared loopback server, then
 * checks the file on disk, the message box, the log and whether the screen closed. initTestCase
 * starts the server, publishes the help file and makes two signing keys once. Most tests then
 * write an install ini into a fresh folder, build a TFrmDownload of one kind and press Enter.
 * Results are read back through Dialogs::shown(), the form's log list, its status text and its
 * progress bar.
 */
#include "AppState.h"
#include "Dialogs.h"
#include "DownloadFixture.h"
#include "DownloadTask.h"
#include "GuiTest.h"
#include "MinisignTool.h"
#include "ParadoxWriter.h"
#include "TFrmDownload.h"
#include "TestDataModule.h"

#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using FT = ParadoxTable::FieldType;

// The four download screens against the loopback server, driven as the operator does.
class TstDownloadScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<DownloadServer> m_server;
    // Both keys live in m_keys under the names maker and forger. Only m_key's public line is ever
    // configured, so anything signed by m_otherKey must be refused.
    std::unique_ptr<MinisignTool> m_key;
    std::unique_ptr<MinisignTool> m_otherKey;
    QTemporaryDir m_keys;
    // 200 KiB (204800 bytes) of pattern bytes. This is large enough that the slow test can cancel
    // after 64 KiB while most of the file is still unsent. It is published once and compared byte
    // for byte.
    QByteArray m_help = patternBytes(200 * 1024, 3);

    // Loopback URL of the shared server. Tests append a prefix such as /nothing or /slow/40 to it
    // before writing it as the download server.
    QString base() const { return m_server->http.base(); }

    // Copies the text of every log row in order, so searches and failure messages can see the
    // whole exchange.
    static QStringList logLines(const TFrmDownload& frm)
    {
        QStringList out;
        for (int i = 0; i < frm.log()->count(); ++i)
            out << frm.log()->item(i)->text();
        return out;
    }
    // The operator presses Enter on the shown screen: "다운로드" is its default button.
    static void pressDownload(TFrmDownload& frm)
    {
        QVERIFY(showActive(&frm));
        // Falls back to the form itself when nothing has focus, so the key still reaches the
        // dialog and triggers its default button.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &frm, Qt::Key_Return);
    }
    static Dialogs::Shown lastBox()
    {
        // Returns an empty Shown when no box appeared, so title and text comparisons fail plainly
        // instead of reading from an empty list.
        return Dialogs::shown().isEmpty() ? Dialogs::Shown{} : Dialogs::shown().last();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Shared by every test except voicePrompts, so anything put on it, such as the Vanafix
        // signature, survives from one test or row to the next.
        m_server = std::make_unique<DownloadServer>();
        QVERIFY(m_server->http.isRunning());
        QVERIFY(m_server->put(u"/help/Fitvana.chm"_s, m_help));
        m_key = std::make_unique<MinisignTool>(m_keys.path(), u"maker"_s);
        m_otherKey = std::make_unique<MinisignTool>(m_keys.path(), u"forger"_s);
        QVERIFY(m_key->isValid() && m_otherKey->isValid());
    }

    void helpArrives()
    {
        TestFolder folder;
        QVERIFY(writeInstallIni(folder.path(), base()));
        TFrmDownload frm(DownloadKind::Help);
        QCOMPARE(frm.windowTitle(), u"도움말 다운로드"_s);
        QCOMPARE(frm.objectName(), u"FrmHelpDown"_s);
        // The checks below read the results right after this call, so pressing Enter must run the
        // whole transfer before returning.
        pressDownload(frm);

        QCOMPARE(readAll(folder.file(u"Fitvana.chm"_s)), m_help);
        QCOMPARE(lastBox().title, u"Status Message"_s);
        QCOMPARE(lastBox().text, u"받기가  완료 되었습니다."_s);
        // Success closes the screen with Accepted. Every failure case below instead leaves it
        // visible.
        QVERIFY(!frm.isVisible());
        QCOMPARE(frm.result(), int(QDialog::Accepted));

        // The log: what was sent in red, what came back in blue, the last line selected.
        const QStringList lines = logLines(frm);
        const int get = lines.indexOf(u"->> GET /help/Fitvana.chm HTTP/1.1"_s);
        const int ok = lines.indexOf(u"<<- HTTP/1.1 200 OK"_s);
        // The request must appear before the 200 reply. On failure the whole log is printed.
        QVERIFY2(get >= 0 && ok > get, qPrintable(lines.join(u'\n')));
        QCOMPARE(frm.log()->item(get)->foreground().color(), QColor(Qt::red));
        QCOMPARE(frm.log()->item(ok)->foreground().color(), QColor(Qt::blue));
        // After the transfer the list's current row is the last one, and the bar is back at 0.
        QCOMPARE(frm.log()->currentRow(), frm.log()->count() - 1);
        QCOMPARE(frm.statusText(), u"Transfer Complete."_s);
        QCOMPARE(frm.progress()->value(), 0);
    }

    // A failure leaves the screen open, the old file in place and says why in its box.
    void failuresLeaveTheScreenOpen_data()
    {
        QTest::addColumn<QString>("prefix"); // put before the file's path on the server
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text"); // a part of the box's text

        QTest::newRow("missing file")
            << u"/nothing"_s << u"Status Message"_s << u"서버에 파일이 없거나, 서버에 연결할 수 없습니다."_s;
        QTest::newRow("server closes mid-body")
            << u"/cut"_s << u"Status Message"_s << u"서버에 파일이 없거나, 서버에 연결할 수 없습니다."_s;
        QTest::newRow("redirect not followed") << u"/redirect/9"_s << u"Exception!"_s << u"302 Found"_s;
    }
    void failuresLeaveTheScreenOpen()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, title);
        QFETCH(QString, text);
        TestFolder folder;
        QVERIFY(writeInstallIni(folder.path(), base() + prefix));
        QVERIFY(writeBytes(folder.file(u"Fitvana.chm"_s), "old help"));
        TFrmDownload frm(DownloadKind::Help);
        pressDownload(frm);

        QCOMPARE(lastBox().title, title);
        QVERIFY2(lastBox().text.contains(text), qPrintable(lastBox().text));
        // The old help file must survive each failure byte for byte, and the Download button stays
        // enabled so the operator can retry.
        QVERIFY(frm.isVisible());
        QCOMPARE(readAll(folder.file(u"Fitvana.chm"_s)), QByteArray("old help"));
        QVERIFY(child<QPushButton>(&frm, u"btnDownload"_s)->isEnabled());

        // Another try, now that the server has it right, succeeds on the same screen.
        QVERIFY(writeInstallIni(folder.path(), base()));
        // The same frm is reused after the ini changes, so the test expects the screen to read the
        // server setting anew on each press rather than once when built.
        pressDownload(frm);
        QCOMPARE(lastBox().text, u"받기가  완료 되었습니다."_s);
        QCOMPARE(readAll(folder.file(u"Fitvana.chm"_s)), m_help);
    }

    void noServerSendsNothing()
    {
        // No install ini is written in this folder, so no server is configured. The log must then
        // hold no ->> line, meaning no request went out.
        TestFolder folder;
        TFrmDownload frm(DownloadKind::Help);
        pressDownload(frm);
        QCOMPARE(lastBox().text, u"다운로드 서버가 설정되지 않았습니다."_s);
        QCOMPARE(lastBox().title, u"Status Message"_s);
        QVERIFY(!logLines(frm).join(u'\n').contains(u"->>"_s));
        QVERIFY(frm.isVisible());
    }

    // While a slow file arrives the status bar shows the speed and the time left, the bar moves; "취소"
    // stops it without a box and keeps the old file.
    void slowTransferShowsSpeedAndCancels()
    {
        TestFolder folder;
        // With the /slow/40 prefix the transfer spans several progressed signals, so the lambda
        // below sees the status text and the bar mid-transfer.
        QVERIFY(writeInstallIni(folder.path(), base() + u"/slow/40"_s));
        QVERIFY(writeBytes(folder.file(u"Fitvana.chm"_s), "old help"));
        TFrmDownload frm(DownloadKind::Help);
        QStringList statuses;
        int maximum = -1;
        int position = 0;
        // Runs inside the transfer on each progressed signal. It records the status and the bar,
        // and once 65536 bytes have arrived it clicks Cancel while data is still flowing. Passing
        // frm as the context ties the connection to the form's lifetime.
        connect(&frm.task().downloader(), &Downloader::progressed, &frm, [&](qint64 bytes) {
            statuses << frm.statusText();
            maximum = frm.progress()->maximum();
            position = frm.progress()->value();
            if (bytes >= 64 * 1024)
                QTest::mouseClick(child<QPushButton>(&frm, u"btnCancel"_s), Qt::LeftButton);
        });
        pressDownload(frm);

        QVERIFY(!statuses.isEmpty());
        QVERIFY2(statuses.last().startsWith(u"Download Speed "_s) &&
                     statuses.last().contains(u"남은 시간 : "_s),
                 qPrintable(statuses.last()));
        // The bar's maximum equals the file size, 204800. A position of at least 65536 proves the
        // bar moved before the cancel.
        QCOMPARE(maximum, int(m_help.size()));
        QVERIFY(position >= 64 * 1024);
        // Cancel shows no box at all, unlike a failure, and the log's last line is the cancel
        // notice.
        QVERIFY(Dialogs::shown().isEmpty());
        QVERIFY(frm.isVisible());
        QCOMPARE(logLines(frm).last(), u"취소되었습니다."_s);
        QCOMPARE(readAll(folder.file(u"Fitvana.chm"_s)), QByteArray("old help"));
    }

    void escDuringATransferClosesOnceStopped()
    {
        TestFolder folder;
        QVERIFY(writeInstallIni(folder.path(), base() + u"/hang"_s));
        TFrmDownload frm(DownloadKind::Help);
        // Escape is sent as soon as the downloader signals begun, so the close request arrives
        // while the /hang transfer is still open.
        connect(&frm.task().downloader(), &Downloader::begun, &frm,
                [&] { QTest::keyClick(&frm, Qt::Key_Escape); });
        pressDownload(frm);
        // The form ends Rejected, with no box and no partial file left in the folder.
        QVERIFY(!frm.isVisible());
        QCOMPARE(frm.result(), int(QDialog::Rejected));
        QVERIFY(Dialogs::shown().isEmpty());
        QVERIFY(!QFile::exists(folder.file(u"Fitvana.chm"_s)));
    }

    void utilityNeedsTheMakersSignature_data()
    {
        QTest::addColumn<QString>("signer"); // "maker", "forger", "none"
        QTest::addColumn<bool>("keySet");
        QTest::addColumn<QString>("text");

        QTest::newRow("signed by the maker") << u"maker"_s << true << u"받기가  완료 되었습니다."_s;
        QTest::newRow("signed by another key")
            << u"forger"_s << true << u"서버에 파일이 없거나, 서버에 연결할 수 없습니다."_s;
        QTest::newRow("no signature on the server")
            << u"none"_s << true << u"서버에 파일이 없거나, 서버에 연결할 수 없습니다."_s;
        QTest::newRow("no key configured") << u"maker"_s << false << DownloadTask::noKeyText();
    }
    void utilityNeedsTheMakersSignature()
    {
        QFETCH(QString, signer);
        QFETCH(bool, keySet);
        QFETCH(QString, text);
        // Path on disk of the shared server's copy of the program. Its .minisig is removed first
        // because m_server keeps files between rows; a previous row's signature would otherwise
        // make the none row signed.
        const QString program = m_server->file(u"/upfile/Vanafix.exe"_s);
        QVERIFY(m_server->put(u"/upfile/Vanafix.exe"_s, patternBytes(50000, 9)));
        QFile::remove(program + u".minisig"_s);
        if (signer != u"none"_s)
            QVERIFY((signer == u"maker"_s ? *m_key : *m_otherKey).sign(program));

        TestFolder folder;
        // Without keySet the ini carries an empty key, and the screen must refuse with noKeyText
        // before contacting the server.
        QVERIFY(writeInstallIni(folder.path(), base(), keySet ? m_key->publicKeyLine() : QString()));
        TFrmDownload frm(DownloadKind::Utility);
        QCOMPARE(frm.windowTitle(), u"유틸리티 다운로드"_s);
        pressDownload(frm);

        QCOMPARE(lastBox().text, text);
        QCOMPARE(lastBox().title, u"Status Message"_s);
        // Only the completion text counts as success. Then the program and its .minisig sit in the
        // folder and the screen has closed; otherwise no Vanafix.exe exists and the screen stays
        // open.
        const bool ok = text == u"받기가  완료 되었습니다."_s;
        QCOMPARE(QFile::exists(folder.file(u"Vanafix.exe"_s)), ok);
        QCOMPARE(frm.isVisible(), !ok);
        if (ok)
            QCOMPARE(readAll(folder.file(u"Vanafix.exe.minisig"_s)), readAll(program + u".minisig"_s));
        if (!keySet)
            QVERIFY(!logLines(frm).join(u'\n').contains(u"->>"_s)); // nothing was asked of the server
        // A forged signature is also named in the log, not only in the generic box text.
        if (signer == u"forger"_s)
            QVERIFY(logLines(frm).contains(u"설정된 공개키로 서명된 파일이 아닙니다."_s));
    }

    void postcodeTableEndsTheProgram()
    {
        TestDataModule t;
        // LoggedIn is a global. The test sets it so that the screen ending the program shows up as
        // it turning false, and it is reset at the end.
        LoggedIn = true;
        // An old row that must be gone after the import.
        t.dm->Database.exec(u"INSERT INTO Zipcode (Zipcode, Dong) VALUES ('999-999', '옛동')"_s);
        {
            ParadoxWriter w;
            QVERIFY(QDir().mkpath(m_server->file(u"/zipcode"_s)));
            // A Paradox table with two Alpha fields, widths 7 and 25, holding one row. The
            // enclosing block closes the writer before the server serves the file.
            QVERIFY(w.create(m_server->file(u"/zipcode/Zipcode.DB"_s),
                             {{u"Zipcode"_s, FT::Alpha, 7}, {u"Dong"_s, FT::Alpha, 25}}));
            QVERIFY(w.append({u"135-080"_s, u"역삼동"_s}));
            w.close();
        }
        QVERIFY(writeInstallIni(t.folder.path(), base()));
        // Stale companion files in DataPath that the import must delete.
        for (const QString& name : {u"post.px"_s, u"ZIPCODE.XG0"_s, u"zipcode.yg0"_s})
            QVERIFY(writeBytes(QDir(DataPath).filePath(name), "stale"));

        TFrmDownload frm(DownloadKind::Zipcode);
        QCOMPARE(frm.windowTitle(), u"우편번호 다운로드"_s);
        pressDownload(frm);

        QCOMPARE(lastBox().text, u"받기가 완료 되었습니다.프로그램을 다시 실행하세요"_s);
        QVERIFY(!LoggedIn);
        QVERIFY(QFile::exists(QDir(DataPath).filePath(u"Zipcode.DB"_s)));
        // QDir::CaseSensitive is not passed, so these filters match without case. zipcode.?g0
        // catches ZIPCODE.XG0 and zipcode.yg0, and post.* catches post.px, so an empty list means
        // all three were removed.
        QCOMPARE(QDir(DataPath).entryList({u"post.*"_s, u"zipcode.?g0"_s, u"zipcode.px"_s}, QDir::Files),
                 QStringList());
        // The database now holds exactly the server's one row, so the 999-999 row was replaced,
        // not merged.
        QCOMPARE(t.dm->Database.scalar(u"SELECT COUNT(*) FROM Zipcode"_s).toInt(), 1);
        QCOMPARE(t.dm->Database.scalar(u"SELECT Dong FROM Zipcode"_s).toString(), u"역삼동"_s);
        LoggedIn = false;
    }

    void postcodeFailureKeepsTheProgram()
    {
        TestDataModule t;
        LoggedIn = true;
        QVERIFY(writeInstallIni(t.folder.path(), base() + u"/nothing"_s));
        TFrmDownload frm(DownloadKind::Zipcode);
        pressDownload(frm);
        // The failure text names Zipcode.DB, and LoggedIn staying true shows the program is not
        // ended.
        QCOMPARE(lastBox().text, u"서버에 파일[Zipcode.DB]이 없거나, 서버에 연결할 수 없습니다."_s);
        QVERIFY(LoggedIn);
        QVERIFY(frm.isVisible());
        LoggedIn = false;
    }

    void voicePrompts_data()
    {
        QTest::addColumn<QString>("broken"); // a file the server serves that is no WAV; empty: none
        QTest::newRow("all seven arrive") << QString();
        QTest::newRow("one is not a WAV") << u"NO4.wav"_s;
        QTest::newRow("one is missing") << u"missing OK.wav"_s;
    }
    void voicePrompts()
    {
        QFETCH(QString, broken);
        TestTrash trash;
        TestFolder folder;
        const QStringList names{u"NO1.wav"_s, u"NO2.wav"_s, u"NO3.wav"_s, u"NO4.wav"_s,
                                u"NO5.wav"_s, u"NO6.wav"_s, u"OK.wav"_s};
        // A server of its own, so the voice files and their removal never touch m_server.
        DownloadServer server;
        for (const QString& name : names)
            QVERIFY(server.put(u"/voice/"_s + name, promptWav(name)));
        if (broken == u"NO4.wav"_s)
            QVERIFY(server.put(u"/voice/NO4.wav"_s, "<html>not a sound</html>"));
        if (broken == u"missing OK.wav"_s)
            QVERIFY(QFile::remove(server.file(u"/voice/OK.wav"_s)));
        QVERIFY(writeInstallIni(folder.path(), server.http.base(), {}, u"/voice"_s));
        const QString sound = folder.file(u"sound"_s);
        // The sound folder starts with an old OK.wav and a file of the range's own. Success
        // replaces the whole folder; failure must leave both as they were.
        QVERIFY(writeBytes(sound + u"/OK.wav"_s, "old ok"));
        QVERIFY(writeBytes(sound + u"/mine.wav"_s, "a prompt of the range's own"));

        TFrmDownload frm(DownloadKind::Sound);
        QCOMPARE(frm.windowTitle(), u"음성 알림 파일 다운로드"_s);
        pressDownload(frm);

        if (broken.isEmpty()) {
            QCOMPARE(lastBox().text, u"받기가 완료 되었습니다"_s);
            QStringList expected = names;
            expected.sort();
            // NO1 to NO6 and then OK are already in sorted order. mine.wav is absent because the
            // old folder was replaced as a whole.
            QCOMPARE(QDir(sound).entryList(QDir::Files, QDir::Name), expected); // mine.wav went too
            for (const QString& name : names)
                QCOMPARE(readAll(sound + u"/"_s + name), promptWav(name));
            // The old folder went to the trash once, as a whole, under its name sound.
            QCOMPARE(trash.trashed(), QStringList{u"sound"_s});
        } else {
            QCOMPARE(lastBox().text, u"서버에 파일이 없거나, 서버에 연결할 수 없습니다."_s);
            // On either failure nothing is installed and nothing is trashed: the folder still
            // holds exactly its two old files.
            QCOMPARE(QDir(sound).entryList(QDir::Files, QDir::Name),
                     (QStringList{u"OK.wav"_s, u"mine.wav"_s}));
            QCOMPARE(readAll(sound + u"/OK.wav"_s), QByteArray("old ok"));
            QVERIFY(trash.trashed().isEmpty());
            QVERIFY(frm.isVisible());
        }
    }
};

QTEST_MAIN(TstDownloadScreens)
#include "tst_downloadscreens.moc"

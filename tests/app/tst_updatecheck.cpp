/*
 * Runs UpdateCheck::start over a table of cases: whether Install.ini names an update server, what
 * Drivana.ini's [UPDATE] AUTO holds, and a queued yes or no for the confirmation dialog. A stub
 * launcher records the program and arguments instead of running anything. Each row then checks
 * whether the updater would start, that the question was asked at most once with no answer left
 * over, and which AUTO value Drivana.ini ends up holding.
 */
#include "Dialogs.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "TestFolder.h"
#include "UpdateCheck.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

// The update check at start: started only with a server and the switch on, asked once, never waited for.
class TstUpdateCheck : public QObject
{
    Q_OBJECT

    static void write(const QString& path, const QByteArray& text, bool executable = false)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        // Owner-only permissions with execute added, used for the updater script.
        if (executable)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

private Q_SLOTS:
    void startsOnlyWhenSwitchedOn_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("autoKey"); // Drivana.ini [UPDATE] AUTO; "-" missing
        QTest::addColumn<int>("answer");      // queued answer to the question, -1 none expected
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("stored");

        // With no server nothing is asked and AUTO is never written, so the stored value stays
        // "-".
        QTest::newRow("no server: nothing asked or started") << false << u"-"_s << -1 << false << u"-"_s;
        QTest::newRow("switch on") << true << u"1"_s << -1 << true << u"1"_s;
        QTest::newRow("switch off") << true << u"0"_s << -1 << false << u"0"_s;
        // With AUTO missing, the queued answer decides both the start and what is stored, e.g. yes
        // starts the updater and stores "1".
        QTest::newRow("undecided, yes") << true << u"-"_s << 1 << true << u"1"_s;
        QTest::newRow("undecided, no") << true << u"-"_s << 0 << false << u"0"_s;
    }
    void startsOnlyWhenSwitchedOn()
    {
        QFETCH(bool, server);
        QFETCH(QString, autoKey);
        QFETCH(int, answer);
        QFETCH(bool, started);
        QFETCH(QString, stored);
        TestFolder folder;
        if (server)
            write(folder.file(u"Install.ini"_s), "[Update]\nServer=http://127.0.0.1:1\n");
        if (autoKey != u"-"_s)
            write(folder.file(u"Drivana.ini"_s), "[UPDATE]\nAUTO=" + autoKey.toLatin1() + "\n");
        // The script exists in every row, so rows that start nothing differ only in their
        // settings.
        write(folder.file(u"drivana-update"_s), "#!/bin/sh\n", true);
        if (answer >= 0)
            Dialogs::queueConfirm(answer == 1);

        QString program;
        QStringList arguments;
        // The stub takes the program, the arguments and a third string it ignores, and returns
        // true as a successful launch.
        const bool result = UpdateCheck::start([&](const QString& p, const QStringList& a, const QString&) {
            program = p;
            arguments = a;
            return true;
        });
        QCOMPARE(result, started);
        // The program stays empty unless the stub was called, so this ties the launcher call to
        // the reported result.
        QCOMPARE(!program.isEmpty(), started);
        if (started) {
            QCOMPARE(program, folder.file(u"drivana-update"_s));
            QCOMPARE(arguments.mid(0, 2), (QStringList{u"--folder"_s, folder.path()}));
        }
        QCOMPARE(Dialogs::shown().size(), answer >= 0 ? 1 : 0);
        // Zero pending answers means each queued answer was used.
        QCOMPARE(Dialogs::pendingAnswers(), 0);
        const TIniFile ini(ProgramFolder::drivanaIni());
        QCOMPARE(ini.readString(u"UPDATE"_s, u"AUTO"_s, u"-"_s), stored);
    }
};

QTEST_GUILESS_MAIN(TstUpdateCheck)
#include "tst_updatecheck.moc"

/*
 * Tests the closing steps: writeYearMark on an ini file, backupDue as a plain check of dates, and
 * takeAutoBackupTurn against the Setup row of a test data module. The data-driven cases give the
 * file text or the stored date and expect a result. The backup-turn tests write BackupDate and
 * BackupChk through DbSetUp, then read them back through a separate query. When a test server is
 * active, a desk takes the backup turn only if its Install.ini sets BackupAtExit to 1.
 */
#include "ClosingSteps.h"

#include "Dm.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "TestDataModule.h"
#include "TestServer.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

// What closing the main window after a login writes: the year mark and the automatic backup turn.
class TestClosingSteps : public QObject
{
    Q_OBJECT

    static void setBackupDate(TDm& dm, const QString& date, double chk)
    {
        // Works on the first row of DbSetUp; the post leaves the values stored for the query that
        // reads them back.
        dm.DbSetUp->first();
        dm.DbSetUp->edit();
        dm.DbSetUp->field(u"BackupDate"_s).setAsString(date);
        dm.DbSetUp->field(u"BackupChk"_s).setAsFloat(chk);
        dm.DbSetUp->post();
    }
    static QString storedBackupDate(TDm& dm)
    {
        // Reads through its own query rather than the DbSetUp buffer, so it shows what was
        // actually stored.
        TQuery q(dm.Database);
        q.setSql(u"SELECT BackupDate FROM Setup"_s);
        q.open();
        return q.field(u"BackupDate"_s).asString();
    }

private Q_SLOTS:
    void yearMark_data()
    {
        QTest::addColumn<QString>("before"); // the file's text; "-" for no file
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("keyOne"); // key "1" afterwards; "-" when absent

        QTest::newRow("no file yet") << u"-"_s << QDate(2025, 3, 1) << u"False"_s;
        QTest::newRow("file without a mark")
            << u"[VerInfo]\nVer = 120\n"_s << QDate(2025, 3, 1) << u"False"_s;
        QTest::newRow("same year keeps key 1")
            << u"[LastExec]\n0 = 2025-01-10\n1 = True\n"_s << QDate(2025, 3, 1) << u"True"_s;
        QTest::newRow("same year, no key 1 stays absent")
            << u"[LastExec]\n0 = 2025-01-10\n"_s << QDate(2025, 12, 31) << u"-"_s;
        QTest::newRow("first exit of a new year")
            << u"[LastExec]\n0 = 2024-12-31\n1 = True\n"_s << QDate(2025, 1, 1) << u"False"_s;
    }
    void yearMark()
    {
        QFETCH(QString, before);
        QFETCH(QDate, today);
        QFETCH(QString, keyOne);
        TestFolder folder;
        const QString file = folder.file(u"Drivana.ini"_s);
        // "-" leaves no file, so writeYearMark must create it.
        if (before != u"-"_s) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before.toUtf8());
        }
        ClosingSteps::writeYearMark(file, today);
        TIniFile ini(file);
        // Key 0 always becomes today's date in yyyy-MM-dd form.
        QCOMPARE(ini.readString(u"LastExec"_s, u"0"_s), today.toString(u"yyyy-MM-dd"_s));
        // A missing key 1 reads as "-" here. In the new-year row, 2024-12-31 followed by
        // 2025-01-01 crosses a year, so key 1 is reset to False.
        QCOMPARE(ini.readString(u"LastExec"_s, u"1"_s, u"-"_s), keyOne);
        // Other sections of the file must survive the rewrite.
        if (before.contains(u"VerInfo"_s))
            QCOMPARE(ini.readInteger(u"VerInfo"_s, u"Ver"_s), 120);
    }

    void backupDue_data()
    {
        QTest::addColumn<QString>("backupDate");
        QTest::addColumn<double>("backupChk");
        QTest::addColumn<bool>("due");
        // Today is 2025-06-15.
        QTest::newRow("period 0, every exit") << u"2025-06-15"_s << 0.0 << true;
        QTest::newRow("empty date counts as today") << u""_s << 7.0 << false;
        QTest::newRow("empty date, period 0") << u"  "_s << 0.0 << true;
        // 2025-06-08 is 7 days before 2025-06-15; 7 is not below the period of 7, so the backup is
        // due. The 2025-06-09 row is 6 days back, which is short.
        QTest::newRow("exactly the period") << u"2025-06-08"_s << 7.0 << true;
        QTest::newRow("a day short") << u"2025-06-09"_s << 7.0 << false;
        QTest::newRow("long ago") << u"2024-01-01"_s << 30.0 << true;
        // 2025-06-25 is 10 days ahead; the size of the gap counts, and 10 is at least 7.
        QTest::newRow("date ahead counts without sign") << u"2025-06-25"_s << 7.0 << true;
        // February 30 cannot be read as a date, and such a date makes the backup due.
        QTest::newRow("unreadable date") << u"2025-02-30"_s << 7.0 << true;
    }
    void backupDue()
    {
        QFETCH(QString, backupDate);
        QFETCH(double, backupChk);
        QFETCH(bool, due);
        QCOMPARE(ClosingSteps::backupDue(backupDate, backupChk, QDate(2025, 6, 15)), due);
    }

    void backupTurnMovesTheDateOnlyWhenDue()
    {
        TestDataModule data;
        TDm& dm = *data.dm;
        // On a server, this desk must be the one named in Install.ini or it never takes the turn;
        // see the next test.
        if (TestServer::active())
            TIniFile(ProgramFolder::file(u"Install.ini"_s))
                .writeString(u"Database"_s, u"BackupAtExit"_s, u"1"_s);
        setBackupDate(dm, u"2025-06-12"_s, 7);
        // From 06-12 to 06-15 is 3 days, fewer than 7, so the turn is refused and the date is left
        // as it was.
        QVERIFY(!ClosingSteps::takeAutoBackupTurn(dm, QDate(2025, 6, 15)));
        QCOMPARE(storedBackupDate(dm), u"2025-06-12"_s);

        setBackupDate(dm, u"2025-06-01"_s, 7);
        // 06-01 is 14 days back, so the turn is taken and the date moves to today.
        QVERIFY(ClosingSteps::takeAutoBackupTurn(dm, QDate(2025, 6, 15)));
        QCOMPARE(storedBackupDate(dm), u"2025-06-15"_s);
        // The turn must leave DbSetUp in Browse, with no edit pending.
        QCOMPARE(dm.DbSetUp->state(), TDataSet::State::Browse);
        // The next exit the same day is not due again.
        QVERIFY(!ClosingSteps::takeAutoBackupTurn(dm, QDate(2025, 6, 15)));
    }

    // Desks sharing a server share its backup date: only the desk whose Install.ini names it backs up.
    void onAServerOnlyTheNamedDeskBacksUp()
    {
        if (!TestServer::active())
            QSKIP("desks share a server");
        TestDataModule data;
        TDm& dm = *data.dm;
        setBackupDate(dm, u"2025-06-01"_s, 7);
        // Without the BackupAtExit entry, even a turn that is due is refused and the date stays
        // where it was.
        QVERIFY(!ClosingSteps::takeAutoBackupTurn(dm, QDate(2025, 6, 15)));
        QCOMPARE(storedBackupDate(dm), u"2025-06-01"_s);

        TIniFile(ProgramFolder::file(u"Install.ini"_s)).writeString(u"Database"_s, u"BackupAtExit"_s, u"1"_s);
        QVERIFY(ClosingSteps::takeAutoBackupTurn(dm, QDate(2025, 6, 15)));
        QCOMPARE(storedBackupDate(dm), u"2025-06-15"_s);
    }
};

// The test runs without widgets.
QTEST_GUILESS_MAIN(TestClosingSteps)
#include "tst_closingsteps.moc"

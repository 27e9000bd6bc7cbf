#include "SingleInstance.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// One copy of the program at a time: a live holder keeps the lock, a dead one does not.
class TestSingleInstance : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString lockFile() const { return dir.filePath(u"Drivana.lock"_s); }

    // Starts the other copy and waits until it holds the lock.
    void startHolder(QProcess& holder)
    {
        holder.start(QStringLiteral(LOCKHOLDER), {lockFile()});
        QVERIFY(holder.waitForStarted());
        QTRY_VERIFY(holder.canReadLine());
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
    }

private Q_SLOTS:
    void secondObjectInOneProcessIsRefused()
    {
        SingleInstance first(lockFile());
        QVERIFY(first.acquire());
        SingleInstance second(lockFile());
        QVERIFY(!second.acquire());
        QVERIFY(!second.held());
        QVERIFY(first.held());
    }

    void releasedWhenTheHolderGoes()
    {
        {
            SingleInstance first(lockFile());
            QVERIFY(first.acquire());
        }
        SingleInstance next(lockFile());
        QVERIFY(next.acquire());
    }

    void runningCopyKeepsTheLock()
    {
        QProcess holder;
        startHolder(holder);
        SingleInstance second(lockFile());
        QVERIFY(!second.acquire(250));

        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished());
        QCOMPARE(holder.exitCode(), 0);
        QVERIFY(second.acquire(250));
    }

    void crashedCopyLeavesNoLockBehind()
    {
        QProcess holder;
        startHolder(holder);
        holder.kill();
        QVERIFY(holder.waitForFinished());
        QVERIFY(QFile::exists(lockFile()));

        SingleInstance next(lockFile());
        QVERIFY(next.acquire(250));

        // And the copy after that is refused again by the new holder.
        QProcess third;
        third.start(QStringLiteral(LOCKHOLDER), {lockFile()});
        QVERIFY(third.waitForFinished());
        QCOMPARE(third.readAll().trimmed(), QByteArray("refused"));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

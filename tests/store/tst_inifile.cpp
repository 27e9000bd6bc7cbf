/*
 * Checks that TIniFile writes values to a real file in a scratch folder and that a second instance
 * on the same path reads them back, including a section named in Hangul, which must appear on disk
 * as a UTF-8 "[section]" header. The second test writes while DiskFull is in scope and expects the
 * write to fail and leave the folder as it was; after that scope ends, writes must work again.
 */
#include "DiskFull.h"
#include "IniFile.h"
#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

class TestIniFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void koreanSectionsStayReadable()
    {
        TestFolder folder;
        const QString path = folder.file(u"Drivana.ini"_s);
        {
            // The block destroys this instance before the raw bytes are read, so the check sees
            // the file with both values written.
            TIniFile ini(path);
            QVERIFY(ini.writeString(u"A회원명단"_s, u"Width"_s, u"120"_s));
            QVERIFY(ini.writeInteger(u"VerInfo"_s, u"Ver"_s, 120));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(text.contains(u"[A회원명단]"_s), qPrintable(text));

        TIniFile again(path);
        QCOMPARE(again.readInteger(u"VerInfo"_s, u"Ver"_s, 110), 120);
        QCOMPARE(again.readString(u"A회원명단"_s, u"Width"_s), u"120"_s);
        // A key that is absent returns the default passed in, here 110.
        QCOMPARE(again.readInteger(u"VerInfo"_s, u"Missing"_s, 110), 110);
        QVERIFY(again.sectionExists(u"VerInfo"_s));
        QVERIFY(!again.valueExists(u"VerInfo"_s, u"Other"_s));
    }

    // A save on a full disk fails and leaves the file as it was, with nothing beside it.
    void fullDiskKeepsTheFileWhole()
    {
        TestFolder folder;
        const QString path = folder.file(u"Drivana.ini"_s);
        TIniFile ini(path);
        QVERIFY(ini.writeString(u"VerInfo"_s, u"Ver"_s, u"130"_s));
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        {
            DiskFull full;
            QVERIFY(full.isSet());
            QVERIFY(!ini.writeString(u"A회원명단"_s, u"Width"_s, u"x"_s.repeated(4096)));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Drivana.ini"_s});
        QVERIFY(ini.writeString(u"VerInfo"_s, u"Ver"_s, u"131"_s));
        QCOMPARE(TIniFile(path).readInteger(u"VerInfo"_s, u"Ver"_s), 131);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"

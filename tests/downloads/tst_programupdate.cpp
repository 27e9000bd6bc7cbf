/*
 * Checks ProgramUpdate::run and the drivana-update executable, each test against its own loopback
 * server. publish places the new program under /upfile and a key=value manifest under /update,
 * then signs the manifest, and the update rows spoil one part of that on purpose. Each test lays
 * out a program folder with data, settings, a backup, a picture and a sound. It runs the update
 * with the maker's public key, then checks the outcome kind, the program bytes, its backup and
 * that nothing else changed. parseManifest and compareVersions are also tested on their own.
 */
#include "DownloadFixture.h"
#include "Downloader.h"
#include "MinisignTool.h"
#include "ProgramUpdate.h"
#include "TestFolder.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// drivana-update against a loopback update server: a new build arrives only with a manifest signed by the
// maker and a file that matches it, and then replaces the program file alone.
class TstProgramUpdate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_keys;
    std::unique_ptr<MinisignTool> m_maker;
    std::unique_ptr<MinisignTool> m_forger;
    // 40000 and 90000 pattern bytes with different seeds, so the old and new program never compare
    // equal.
    const QByteArray m_old = patternBytes(40000, 1);
    const QByteArray m_new = patternBytes(90000, 2);

    // The server's manifest for `data` as `version`, signed by `signer`.
    static bool publish(DownloadServer& server, const MinisignTool& signer, const QString& version,
                        const QByteArray& data, const QByteArray& digestOf)
    {
        // size and sha256 describe digestOf, not data. Passing different bytes therefore makes a
        // manifest that does not match the served file. For 90000 bytes the manifest says
        // size=90000, and sha256 is 64 hex digits.
        const QByteArray manifest =
            "version=" + version.toLatin1() + "\nfile=Drivana\nsize=" + QByteArray::number(digestOf.size()) +
            "\nsha256=" + QCryptographicHash::hash(digestOf, QCryptographicHash::Sha256).toHex() + "\n";
        // Signing runs last, over the manifest as written, so any later change to the manifest
        // breaks the signature. The && chain stops at the first failure.
        return server.put(u"/upfile/Drivana"_s, data) && server.put(u"/update/drivana.inf"_s, manifest) &&
               signer.sign(server.file(u"/update/drivana.inf"_s));
    }
    // The program folder of a range: the program and everything an update must leave alone.
    void layOut(const TestFolder& folder) const
    {
        // Besides the program, five files sit in the ini, Data, Backup, pic and sound, and
        // leftAlone checks each of them byte for byte.
        QVERIFY(writeBytes(folder.file(u"Drivana"_s), m_old));
        QVERIFY(writeBytes(folder.file(u"Data/Drivana.db"_s), "members"));
        QVERIFY(writeBytes(folder.file(u"Drivana.ini"_s), "[UPDATE]\nAUTO=1\n"));
        QVERIFY(writeBytes(folder.file(u"Backup/260101_120000.zip"_s), "zip"));
        QVERIFY(writeBytes(folder.file(u"pic/main.jpg"_s), "jpg"));
        QVERIFY(writeBytes(folder.file(u"sound/OK.wav"_s), "wav"));
    }
    static void leftAlone(const TestFolder& folder)
    {
        QCOMPARE(readAll(folder.file(u"Data/Drivana.db"_s)), QByteArray("members"));
        QCOMPARE(readAll(folder.file(u"Drivana.ini"_s)), QByteArray("[UPDATE]\nAUTO=1\n"));
        QCOMPARE(readAll(folder.file(u"Backup/260101_120000.zip"_s)), QByteArray("zip"));
        QCOMPARE(readAll(folder.file(u"pic/main.jpg"_s)), QByteArray("jpg"));
        QCOMPARE(readAll(folder.file(u"sound/OK.wav"_s)), QByteArray("wav"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_maker = std::make_unique<MinisignTool>(m_keys.path(), u"maker"_s);
        m_forger = std::make_unique<MinisignTool>(m_keys.path(), u"forger"_s);
        QVERIFY(m_maker->isValid() && m_forger->isValid());
    }

    void update_data()
    {
        QTest::addColumn<QString>("server");  // what the server does wrong
        QTest::addColumn<QString>("version"); // the server's
        QTest::addColumn<int>("kind");

        using K = ProgramUpdate::Outcome::Kind;
        QTest::newRow("a newer build") << QString() << u"1.10.0.0"_s << int(K::Updated);
        // DRIVANA_VERSION is also what the request reports as current, so this row offers nothing
        // newer.
        QTest::newRow("the same version") << QString() << QStringLiteral(DRIVANA_VERSION) << int(K::UpToDate);
        // 1.0.9 must rank below the current build and give UpToDate, not Failed.
        QTest::newRow("an older version") << QString() << u"1.0.9"_s << int(K::UpToDate);
        QTest::newRow("manifest signed by another key") << u"forged"_s << u"9.0"_s << int(K::Failed);
        QTest::newRow("manifest changed after signing") << u"changed"_s << u"9.0"_s << int(K::Failed);
        QTest::newRow("file differs from its digest") << u"digest"_s << u"9.0"_s << int(K::Failed);
        QTest::newRow("transfer cut") << u"cut"_s << u"9.0"_s << int(K::Failed);
        QTest::newRow("no signature") << u"unsigned"_s << u"9.0"_s << int(K::Failed);
    }
    void update()
    {
        QFETCH(QString, server);
        QFETCH(QString, version);
        QFETCH(int, kind);
        DownloadServer http;
        // The forged row signs with the other key. The digest row describes 90000 bytes of another
        // seed while serving m_new, so the size matches and only the hash differs.
        QVERIFY(publish(http, server == u"forged"_s ? *m_forger : *m_maker, version, m_new,
                        server == u"digest"_s ? patternBytes(90000, 5) : m_new));
        if (server == u"changed"_s) {
            const QByteArray text = readAll(http.file(u"/update/drivana.inf"_s));
            // Edits the signed manifest afterwards, turning 9.0 into 9.1, so the text no longer
            // matches its .minisig.
            QVERIFY(http.put(u"/update/drivana.inf"_s, QByteArray(text).replace("9.0", "9.1")));
        } else if (server == u"cut"_s) {
            QVERIFY(http.put(u"/upfile/Drivana.cutme"_s, "x"));
        } else if (server == u"unsigned"_s) {
            // The unsigned row deletes the signature file that publish created beside the
            // manifest.
            QVERIFY(QFile::remove(http.file(u"/update/drivana.inf.minisig"_s)));
        }
        TestFolder folder;
        layOut(folder);

        Downloader d;
        // The request carries the server, the maker's key, the program path and the current
        // version.
        ProgramUpdate::Request request{http.http.base(), m_maker->publicKeyLine(), folder.file(u"Drivana"_s),
                                       QStringLiteral(DRIVANA_VERSION), false};
        const ProgramUpdate::Outcome out = ProgramUpdate::run(d, request);
        QCOMPARE(int(out.kind), kind);
        // Whatever the outcome, the other files are untouched.
        leftAlone(folder);
        if (out.kind == ProgramUpdate::Outcome::Kind::Updated) {
            QCOMPARE(readAll(folder.file(u"Drivana"_s)), m_new);
            QVERIFY(QFileInfo(folder.file(u"Drivana"_s)).isExecutable());
            // An update keeps the previous program in backup/Drivana and leaves the new one
            // executable.
            QCOMPARE(readAll(folder.file(u"backup/Drivana"_s)), m_old);
        } else {
            QCOMPARE(readAll(folder.file(u"Drivana"_s)), m_old);
            QVERIFY(!QFile::exists(folder.file(u"backup/Drivana"_s)));
        }
        // No temporary file is left beside the program.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{u"Drivana"_s, u"Drivana.ini"_s}));
    }

    void noServerOrKeySendsNothing()
    {
        TestFolder folder;
        layOut(folder);
        Downloader d;
        // Counts every traffic signal across both calls below; zero means neither call reached the
        // network.
        QSignalSpy traffic(&d, &Downloader::traffic);
        auto out =
            ProgramUpdate::run(d, {QString(), m_maker->publicKeyLine(), folder.file(u"Drivana"_s), u"1"_s});
        QCOMPARE(int(out.kind), int(ProgramUpdate::Outcome::Kind::Failed));
        QCOMPARE(out.text, Downloader::noServerText());
        // A server on port 1 with an empty key must still fail before any request.
        out = ProgramUpdate::run(d, {u"http://127.0.0.1:1"_s, QString(), folder.file(u"Drivana"_s), u"1"_s});
        QCOMPARE(int(out.kind), int(ProgramUpdate::Outcome::Kind::Failed));
        QCOMPARE(traffic.size(), 0);
        QCOMPARE(readAll(folder.file(u"Drivana"_s)), m_old);
    }

    void manifestForms_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        // 64 hex characters, the length of a SHA-256 digest in hex. The short digest row uses 4
        // and must fail.
        const QByteArray digest = "sha256=" + QByteArray(64, 'a') + "\n";
        QTest::newRow("complete") << "version=1.2.3\nfile=Drivana\nsize=10\n" + digest << true;
        // The file entry must be a bare name: a ../ or a folder part makes the manifest invalid.
        QTest::newRow("a path as file") << "version=1.2.3\nfile=../Drivana\nsize=10\n" + digest << false;
        QTest::newRow("a folder in the file")
            << "version=1.2.3\nfile=bin/Drivana\nsize=10\n" + digest << false;
        QTest::newRow("no size") << "version=1.2.3\nfile=Drivana\n" + digest << false;
        QTest::newRow("short digest")
            << QByteArray("version=1.2.3\nfile=Drivana\nsize=10\nsha256=abcd\n") << false;
        QTest::newRow("words as version") << "version=new\nfile=Drivana\nsize=10\n" + digest << false;
    }
    void manifestForms()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QString error;
        QCOMPARE(ProgramUpdate::parseManifest(text, &error).has_value(), valid);
    }

    void versionsByNumber()
    {
        QVERIFY(ProgramUpdate::compareVersions(u"1.10.0.0"_s, u"1.9.9.9"_s) > 0);
        QVERIFY(ProgramUpdate::compareVersions(u"1.2"_s, u"1.2.0.0"_s) == 0);
        QVERIFY(ProgramUpdate::compareVersions(u"1.2.0.0"_s, u"1.2.0.1"_s) < 0);
    }

    // The utility itself, as the program starts it: exit code 0 and the new program in place.
    void theUtilityReplacesTheProgram()
    {
        DownloadServer http;
        QVERIFY(publish(http, *m_maker, u"99.0"_s, m_new, m_new));
        TestFolder folder;
        layOut(folder);
        // The executable is given the server under [Update] Server and the key under [Download]
        // PublicKey in the folder's Install.ini.
        QVERIFY(writeBytes(folder.file(u"Install.ini"_s),
                           "[Update]\nServer=" + http.http.base().toUtf8() +
                               "\n[Download]\nPublicKey=" + m_maker->publicKeyLine().toUtf8() + "\n"));
        QProcess p;
        p.start(QStringLiteral(DRIVANA_UPDATE_EXE), {u"--folder"_s, folder.path(), u"--current"_s, u"1.0"_s});
        // Waits up to 60 s. Exit code 0 with the new bytes in place shows the whole update ran.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(readAll(folder.file(u"Drivana"_s)), m_new);
        leftAlone(folder);

        // A second run with --check, reporting 99.0, the published version, as current, must also
        // exit 0.
        p.start(QStringLiteral(DRIVANA_UPDATE_EXE),
                {u"--folder"_s, folder.path(), u"--check"_s, u"--current"_s, u"99.0"_s});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TstProgramUpdate)
#include "tst_programupdate.moc"

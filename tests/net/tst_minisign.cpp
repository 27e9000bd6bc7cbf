/*
 * Checks our Minisign verifier against signatures made by the real minisign tool, driven through
 * MinisignTool, which makes two key pairs, "ours" and "other", in a temporary folder. verify signs
 * a 70000-byte file, in prehashed or legacy mode, and applies the tamper named by the data row to
 * the file or to the signature text. It then expects exactly the row's Korean error, or
 * acceptance, from both verifyFile and the in-memory verify. publicKeyForms and
 * missingFileIsRefused cover key parsing and a file that has gone.
 */
#include "Minisign.h"
#include "MinisignTool.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Signatures made by the real minisign tool, checked by ours.
class TstMinisign : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The key that verification trusts: every verify row checks against this one.
    std::unique_ptr<MinisignTool> m_key;
    // Signs the "other key" rows, whose signatures must not pass under m_key.
    std::unique_ptr<MinisignTool> m_other;

    QString file(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        m_key = std::make_unique<MinisignTool>(m_dir.path(), u"ours"_s);
        m_other = std::make_unique<MinisignTool>(m_dir.path(), u"other"_s);
        QVERIFY(m_key->isValid());
        QVERIFY(m_other->isValid());
    }

    void publicKeyForms()
    {
        const QString line = m_key->publicKeyLine();
        // The one-line key form and the whole public key file below must both parse to the same
        // key.
        QVERIFY(Minisign::parsePublicKey(line).has_value());
        QFile pub(m_key->publicKeyFile());
        QVERIFY(pub.open(QIODevice::ReadOnly));
        const auto fromFile = Minisign::parsePublicKey(QString::fromUtf8(pub.readAll()));
        QVERIFY(fromFile.has_value());
        QCOMPARE(fromFile->key, Minisign::parsePublicKey(line)->key);
        QVERIFY(!Minisign::parsePublicKey({}).has_value());
        // Dropping the last four characters of the line breaks its length, so parsing fails.
        QVERIFY(!Minisign::parsePublicKey(line.left(line.size() - 4)).has_value());
        QVERIFY(!Minisign::parsePublicKey(u"not base64 at all!"_s).has_value());
    }

    void verify_data()
    {
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<QString>("tamper");
        QTest::addColumn<QString>("error"); // empty: accepted

        QTest::newRow("prehashed") << false << QString() << QString();
        QTest::newRow("legacy") << true << QString() << QString();
        QTest::newRow("another key") << false << u"other key"_s
                                     << u"설정된 공개키로 서명된 파일이 아닙니다."_s;
        QTest::newRow("another key under our key id")
            << false << u"other key, our id"_s << u"서명이 올바르지 않습니다."_s;
        QTest::newRow("file changed by one byte")
            << false << u"file byte"_s << u"서명이 올바르지 않습니다."_s;
        QTest::newRow("legacy, file changed by one byte")
            << true << u"file byte"_s << u"서명이 올바르지 않습니다."_s;
        QTest::newRow("signature file truncated")
            << false << u"truncate"_s << u"서명 파일의 형식이 올바르지 않습니다."_s;
        QTest::newRow("signature file of 10 MB") << false << u"huge"_s << u"서명 파일이 너무 큽니다."_s;
        QTest::newRow("trusted comment changed")
            << false << u"comment"_s << u"서명의 신뢰 주석이 올바르지 않습니다."_s;
        QTest::newRow("legacy, trusted comment changed")
            << true << u"comment"_s << u"서명의 신뢰 주석이 올바르지 않습니다."_s;
        QTest::newRow("unknown algorithm")
            << false << u"algorithm"_s << u"서명 파일의 형식이 올바르지 않습니다."_s;
    }
    void verify()
    {
        QFETCH(bool, legacy);
        QFETCH(QString, tamper);
        QFETCH(QString, error);

        const QString path = file(u"program.bin"_s);
        QByteArray data(70000, Qt::Uninitialized);
        // A fixed pattern of i * 31 + 7 cut to a byte, so each row signs the same content.
        for (int i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(i * 31 + 7);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(data);
        }
        // Only the rows whose tamper begins "other key" are signed with the other key pair.
        const MinisignTool& signer = tamper.startsWith(u"other key"_s) ? *m_other : *m_key;
        // The trusted comment given here is what a successful verdict must return as
        // trustedComment.
        QVERIFY(signer.sign(path, u"timestamp:1 file:program.bin"_s, legacy));
        QByteArray sig = signer.signature(path);
        QList<QByteArray> lines = sig.split('\n');

        if (tamper == u"other key, our id"_s) {
            // A forger who copies our key id into his signature still fails on the signature itself.
            QByteArray raw = QByteArray::fromBase64(lines[1]);
            QFile pub(m_key->publicKeyFile());
            QVERIFY(pub.open(QIODevice::ReadOnly));
            // The last line of the public key file is the base64 key; its bytes 2 to 9 are the key
            // id, which the replace below writes over bytes 2 to 9 of the signature.
            const QByteArray ourKey = QByteArray::fromBase64(pub.readAll().trimmed().split('\n').last());
            // With the id matching, the key-id test passes and the signature itself fails, so the
            // error differs from the plain "another key" row.
            raw.replace(2, 8, ourKey.mid(2, 8));
            lines[1] = raw.toBase64();
            sig = lines.join('\n');
        } else if (tamper == u"file byte"_s) {
            // Flips the lowest bit of byte 35000 in both the file and data, so the in-memory check
            // below sees the same change.
            data[data.size() / 2] = static_cast<char>(data[data.size() / 2] ^ 1);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(data);
        } else if (tamper == u"truncate"_s) {
            // Cutting 30 characters leaves a signature text that no longer has the expected form.
            sig.chop(30);
        } else if (tamper == u"huge"_s) {
            // Appending 10 MiB must be refused for its size, with its own message, before the
            // content matters.
            sig += QByteArray(10 * 1024 * 1024, 'A');
        } else if (tamper == u"comment"_s) {
            // The timestamp changes from 1 to 2; the trusted comment is signed, so this fails in
            // legacy mode too.
            lines[2] = "trusted comment: timestamp:2 file:program.bin";
            sig = lines.join('\n');
        } else if (tamper == u"algorithm"_s) {
            QByteArray raw = QByteArray::fromBase64(lines[1]);
            // Byte 1 of the blob is part of the algorithm tag, so an unknown tag is a format
            // error.
            raw[1] = 'X';
            lines[1] = raw.toBase64();
            sig = lines.join('\n');
        }

        // Always checked against our key, whichever key signed.
        const auto key = Minisign::parsePublicKey(m_key->publicKeyLine());
        QVERIFY(key);
        const Minisign::Verdict fromFile = Minisign::verifyFile(path, sig, *key);
        QCOMPARE(fromFile.error, error);
        QCOMPARE(fromFile.ok, error.isEmpty());
        if (fromFile.ok)
            QCOMPARE(fromFile.trustedComment, u"timestamp:1 file:program.bin"_s);
        // The same verdict for the content in memory.
        QCOMPARE(Minisign::verify(data, sig, *key).error, error);
    }

    void missingFileIsRefused()
    {
        const QString path = file(u"signed.bin"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        QVERIFY(m_key->sign(path));
        const QByteArray sig = m_key->signature(path);
        // The signature itself is valid; only the file has gone, which gives the read error.
        QVERIFY(QFile::remove(path));
        const auto v = Minisign::verifyFile(path, sig, *Minisign::parsePublicKey(m_key->publicKeyLine()));
        QVERIFY(!v.ok);
        QCOMPARE(v.error, u"파일을 읽을 수 없습니다."_s);
    }
};

QTEST_GUILESS_MAIN(TstMinisign)
#include "tst_minisign.moc"

#include "AppState.h"
#include "BenchData.h"
#include "Database.h"
#include "DisplayFormat.h"
#include "ProgramFolder.h"
#include "ResidentSeal.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sodium.h>

#include <array>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

// bench_seal SOURCE_FOLDER: the one-time conversion of an older data folder whose members' resident numbers
// are stored whole (100,000 members) beside a plain loop doing the same secretbox calls and updates in one
// transaction. Runs on a copy; every round starts from the whole numbers again.
namespace {

// Every member gets a whole number again, none sealed.
void storeWholeNumbers(PlainDatabase& p)
{
    QSqlQuery q(p.db());
    q.exec(u"UPDATE GoMast SET JunoSeal = NULL, Juno = printf('%02d%02d%02d-%d%06d', 50 + No % 50, "
           u"1 + No % 12, 1 + No % 28, 1 + No % 2, No % 1000000)"_s);
}

// The same work written plainly: read the whole numbers, seal each with a fresh nonce, write the masked
// form and the sealed value, one transaction.
class PlainSeal
{
public:
    explicit PlainSeal(PlainDatabase& p) : m_p(p) { crypto_secretbox_keygen(m_key.data()); }

    int run()
    {
        m_p.db().transaction();
        QSqlQuery read = m_p.prepare(
            u"SELECT No, Juno FROM GoMast WHERE Juno IS NOT NULL AND Juno <> '' AND instr(Juno, '*') = 0"_s);
        read.exec();
        std::vector<std::pair<qint64, QString>> pending;
        while (read.next())
            pending.emplace_back(read.value(0).toLongLong(), read.value(1).toString());
        read.finish();
        QSqlQuery update = m_p.prepare(u"UPDATE GoMast SET Juno = ?, JunoSeal = ? WHERE No = ?"_s);
        for (const auto& [row, whole] : pending) {
            const QByteArray plain = whole.toUtf8();
            QByteArray raw(int(crypto_secretbox_xchacha20poly1305_NONCEBYTES +
                               crypto_secretbox_xchacha20poly1305_MACBYTES) +
                               plain.size(),
                           Qt::Uninitialized);
            auto* nonce = reinterpret_cast<unsigned char*>(raw.data());
            randombytes_buf(nonce, crypto_secretbox_xchacha20poly1305_NONCEBYTES);
            crypto_secretbox_xchacha20poly1305_easy(nonce + crypto_secretbox_xchacha20poly1305_NONCEBYTES,
                                                    reinterpret_cast<const unsigned char*>(plain.constData()),
                                                    size_t(plain.size()), nonce, m_key.data());
            update.bindValue(0, QString(whole.left(8) + u"******"_s));
            update.bindValue(1, QString::fromLatin1(raw.toBase64()));
            update.bindValue(2, row);
            update.exec();
        }
        m_p.db().commit();
        return int(pending.size());
    }

private:
    PlainDatabase& m_p;
    std::array<unsigned char, crypto_secretbox_xchacha20poly1305_KEYBYTES> m_key{};
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_seal SOURCE_FOLDER (with Data/Drivana.db)\n");
        return 2;
    }
    if (sodium_init() < 0)
        return 1;
    const QString source = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QTemporaryDir work;
    if (!work.isValid() || !StartOnCopy(source, work.path()))
        return 1;
    TDatabase db;
    db.open(DataPath);
    if (ResidentSeal::prepare(db) != ResidentSeal::KeyState::Ready) {
        std::fprintf(stderr, "the key is not ready: %s\n", qPrintable(ResidentSeal::reason()));
        return 1;
    }
    PlainDatabase p(db.databaseFile());
    PlainSeal plain(p);
    int ours = 0;
    int plainCount = 0;
    const PairTimes t = MedianPair(
        3, [&](int) { ours = ResidentSeal::sealStoredNumbers(db); }, [&](int) { plainCount = plain.run(); },
        [&](int, bool) { storeWholeNumbers(p); });
    std::printf("numbers sealed: ours %d, plain %d\n", ours, plainCount);
    QSqlQuery left = p.prepare(u"SELECT count(*) FROM GoMast WHERE instr(Juno, '*') = 0 AND Juno <> ''"_s);
    left.exec();
    std::printf("numbers still whole after the last round: %lld\n",
                left.next() ? left.value(0).toLongLong() : -1);
    Report("seal 100,000 members' resident numbers", t);
    return 0;
}

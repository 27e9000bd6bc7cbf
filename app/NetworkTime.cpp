/*
 * Implements one SNTP exchange over UDP. The server text is split and resolved, and a 48-byte
 * client request carries our send time. Replies are filtered down to the matching answer, and the
 * clock offset is averaged from its four timestamps. synchronize joins the installation setting, a
 * network check and a clock setter. The check and setter can each be replaced through a function
 * held in a function-local static; the real ones are used while that function is empty.
 */
#include "NetworkTime.h"

#include "Helpers.h"
#include "InstallSettings.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtEndian>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_UNIX)
#include <ctime>
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr int kPacketSize = 48;
constexpr quint16 kDefaultPort = 123;
// Seconds from 1900-01-01 (NTP era 0) to 1970-01-01.
constexpr qint64 kNtpToUnix = 2208988800LL;

std::function<bool(const QDateTime&)>& clockSetter()
{
    // Being function-local, the slot exists before first use. An empty function stands for the
    // real clock setter.
    static std::function<bool(const QDateTime&)> f;
    return f;
}

std::function<bool()>& networkCheck()
{
    static std::function<bool()> f;
    return f;
}

// NTP 64-bit timestamp <-> milliseconds since 1970. A seconds value with its top bit clear lies in era 1
// (from 2036), as RFC 4330 advises.
quint64 toNtp(qint64 msecs)
{
    // The seconds are cut to 32 bits, which wraps times past era 0 into the form that fromNtp
    // reads as era 1.
    const qint64 secs = msecs / 1000 + kNtpToUnix;
    // Milliseconds scale to 2^32 parts of a second; for example, 500 ms gives 2^31.
    const quint64 frac = (quint64(msecs % 1000) << 32) / 1000;
    return (quint64(quint32(secs)) << 32) | frac;
}

qint64 fromNtp(quint64 ntp)
{
    const quint32 secs = quint32(ntp >> 32);
    const quint64 frac = ntp & 0xffffffffULL;
    qint64 unixSecs = qint64(secs) - kNtpToUnix;
    // Seconds with the top bit clear get 2^32 added, placing them from 2036 onward rather than
    // before 1968.
    if ((secs & 0x80000000U) == 0)
        unixSecs += 0x100000000LL;
    // The scaling reverses toNtp's: a fraction of 2^31 gives back 500 ms.
    return unixSecs * 1000 + qint64((frac * 1000) >> 32);
}

quint64 timestampAt(const QByteArray& packet, int offset)
{
    // NTP fields are big-endian. Offsets 24, 32 and 40 hold the originate, receive and transmit
    // timestamps.
    return qFromBigEndian<quint64>(packet.constData() + offset);
}

bool splitServer(const QString& server, QString* host, quint16* port)
{
    *port = kDefaultPort;
    *host = server;
    const qsizetype colon = server.lastIndexOf(u':');
    // The text is split only at exactly one colon that is not first. IPv6 literals therefore stay
    // whole and use port 123.
    if (colon > 0 && server.count(u':') == 1) {
        bool ok = false;
        const uint p = server.mid(colon + 1).toUInt(&ok);
        // A bad port fails the whole server text rather than falling back to 123.
        if (!ok || p == 0 || p > 65535)
            return false;
        *host = server.left(colon);
        *port = quint16(p);
    }
    // An empty host fails, whether it was empty from the start or emptied by the split.
    return !host->isEmpty();
}

QHostAddress resolve(const QString& host)
{
    QHostAddress address;
    // Literal addresses skip the name lookup.
    if (address.setAddress(host))
        return address;
    // A blocking lookup. An IPv4 answer is preferred, otherwise the first address is used. A
    // failed lookup gives a null address, which the caller rejects.
    const QHostInfo info = QHostInfo::fromName(host);
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a;
    return info.addresses().value(0);
}

} // namespace

std::optional<QDateTime> NetworkTime::query(const QString& server, int timeoutMs)
{
    QString host;
    quint16 port = 0;
    if (!splitServer(server.trimmed(), &host, &port))
        return std::nullopt;
    const QHostAddress address = resolve(host);
    if (address.isNull())
        return std::nullopt;

    QByteArray request(kPacketSize, '\0');
    request[0] = char(0x23); // no leap warning, version 4, client
    const qint64 sent = QDateTime::currentMSecsSinceEpoch();
    // Kept to compare with the reply's originate field, which the server echoes back.
    const quint64 transmit = toNtp(sent);
    qToBigEndian(transmit, request.data() + 40);

    QUdpSocket socket;
    // A short write counts as a failure.
    if (socket.writeDatagram(request, address, port) != kPacketSize)
        return std::nullopt;

    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // The remaining budget is recomputed each round, so stray datagrams cannot stretch the
        // total wait past timeoutMs.
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0 || !socket.waitForReadyRead(int(left)))
            return std::nullopt;
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram reply = socket.receiveDatagram();
            // Taken right on receipt, as the exchange's fourth timestamp.
            const qint64 received = QDateTime::currentMSecsSinceEpoch();
            const QByteArray data = reply.data();
            // Only the server's answer to this very request counts: from its address and port, a server
            // reply (mode 4) that is no kiss-of-death (stratum 0), echoing our transmit time.
            if (!reply.senderAddress().isEqual(address, QHostAddress::TolerantConversion) ||
                reply.senderPort() != port || data.size() < kPacketSize || (data[0] & 0x07) != 4 ||
                data[1] == 0 || timestampAt(data, 24) != transmit || timestampAt(data, 40) == 0)
                continue;
            const qint64 serverReceived = fromNtp(timestampAt(data, 32));
            const qint64 serverSent = fromNtp(timestampAt(data, 40));
            // For example, sent 1000, server receive 1600, server send 1610 and received 1020 give
            // (600 + 590) / 2 = 595, so the answer is 1615.
            const qint64 offset = ((serverReceived - sent) + (serverSent - received)) / 2;
            return QDateTime::fromMSecsSinceEpoch(received + offset, Qt::UTC);
        }
    }
}

bool NetworkTime::synchronize()
{
    const QString server = InstallSettings::timeServer();
    if (server.isEmpty())
        return false;
    // A test check, when set, replaces IsNetworkPresent.
    const bool present = networkCheck() ? networkCheck()() : IsNetworkPresent();
    if (!present)
        return false;
    // Fixed at 500 ms, so a silent server delays the login by about that much plus the name
    // lookup.
    const std::optional<QDateTime> now = query(server, 500);
    if (!now)
        return false;
    return clockSetter() ? clockSetter()(*now) : setSystemClock(*now);
}

bool NetworkTime::setSystemClock(const QDateTime& utc)
{
    // An invalid time is refused before any platform call.
    if (!utc.isValid())
        return false;
#if defined(Q_OS_WIN)
    // SetSystemTime takes UTC fields, so the value is converted whatever its time spec.
    const QDateTime u = utc.toUTC();
    SYSTEMTIME st{};
    st.wYear = WORD(u.date().year());
    st.wMonth = WORD(u.date().month());
    st.wDay = WORD(u.date().day());
    st.wHour = WORD(u.time().hour());
    st.wMinute = WORD(u.time().minute());
    st.wSecond = WORD(u.time().second());
    st.wMilliseconds = WORD(u.time().msec());
    return SetSystemTime(&st) != 0;
#elif defined(Q_OS_UNIX)
    const qint64 ms = utc.toMSecsSinceEpoch();
    timespec ts{};
    // Whole seconds go to tv_sec and the leftover milliseconds become nanoseconds.
    ts.tv_sec = time_t(ms / 1000);
    ts.tv_nsec = long(ms % 1000) * 1000000L;
    return clock_settime(CLOCK_REALTIME, &ts) == 0; // needs the right to set the time; EPERM otherwise
#else
    return false;
#endif
}

void NetworkTime::setClockSetter(std::function<bool(const QDateTime&)> setter)
{
    // Assigning an empty function restores the real setter, since synchronize tests the slot
    // before calling it.
    clockSetter() = std::move(setter);
}

void NetworkTime::setNetworkCheck(std::function<bool()> check)
{
    networkCheck() = std::move(check);
}

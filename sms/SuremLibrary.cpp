/*
 * Binds the service's client library. load() opens the file and resolves six named entry points,
 * and it keeps them only when all six resolve. Every service call first checks available() and
 * answers -1 without the library. Otherwise it passes its text arguments through libraryBytes and
 * copies the library's 32-bit outputs back into the caller's ints and structures.
 */
#include "SuremLibrary.h"

#include "Cp949.h"
#include "SmsSettings.h"

#include <QByteArray>

#include <array>
#include <cstring>

using namespace Qt::StringLiterals;

const QString SuremLibrary::ResellerName = u"오다빅스시스템"_s;

namespace {

// Looks up an exported symbol by name and casts it to the requested pointer type; F must match the
// library's real signature.
template <typename F> F entry(ClientLibrary& lib, const char* name)
{
    return reinterpret_cast<F>(lib.resolve(name));
}

// SuremResult::text shows -1 as "접속 실패", so a call made without the library reads like a failed
// connection.
constexpr int NotLoaded = -1; // what a call without the library answers: "접속 실패"

} // namespace

SuremLibrary::SuremLibrary(const QString& fileName) : m_lib(fileName) {}

SuremLibrary::~SuremLibrary() = default;

bool SuremLibrary::load()
{
    // A file that does not open leaves every entry null.
    if (!m_lib.load())
        return false;
    m_connect = entry<FnConnect>(m_lib, "SMSConnect");
    m_close = entry<FnClose>(m_lib, "SMSClose");
    m_login = entry<FnLogin>(m_lib, "UserLogin");
    m_cashCheck = entry<FnCashCheck>(m_lib, "UserCashCheck");
    m_send = entry<FnSend>(m_lib, "SMSSend");
    m_unitSend = entry<FnUnitSend>(m_lib, "SMSUnitSend");
    // One missing entry point makes the whole library unusable: all six entries are cleared and
    // the file is unloaded, so a partly bound set is never called.
    if (!available()) {
        m_connect = nullptr;
        m_close = nullptr;
        m_login = nullptr;
        m_cashCheck = nullptr;
        m_send = nullptr;
        m_unitSend = nullptr;
        m_lib.unload();
        return false;
    }
    return true;
}

bool SuremLibrary::available() const
{
    return m_connect && m_close && m_login && m_cashCheck && m_send && m_unitSend;
}

int SuremLibrary::connect(int& handle)
{
    if (!available())
        return NotLoaded;
    // The library writes a 32-bit value, which is then copied into the caller's int.
    std::int32_t h = 0;
    const int r = m_connect(&h);
    handle = h;
    return r;
}

int SuremLibrary::close(int handle)
{
    return available() ? m_close(handle) : NotLoaded;
}

int SuremLibrary::userLogin(const QString& userId, const QString& password, Login& login)
{
    if (!available())
        return NotLoaded;
    // Fixed-size output buffers for the library to fill: 32 bytes for the business name and 10 for
    // each part of the callback number.
    OutText<32> name;
    OutText<10> p1;
    OutText<10> p2;
    OutText<10> p3;
    std::int32_t balance = 0;
    std::int32_t price = 0;
    // Each libraryBytes temporary lives until the end of the full expression, so its pointer stays
    // valid for the whole call.
    const int r = m_login(libraryBytes(userId).constData(), libraryBytes(password).constData(), name.data(),
                          p1.data(), p2.data(), p3.data(), &balance, &price);
    // The outputs are copied back whatever the result code is; the caller decides from the code.
    login.businessName = name.text();
    login.callback = {p1.text(), p2.text(), p3.text()};
    login.balance = balance;
    login.price = price;
    return r;
}

int SuremLibrary::cashCheck(const QString& userId, int& balance, int& price)
{
    if (!available())
        return NotLoaded;
    std::int32_t b = 0;
    std::int32_t p = 0;
    // The partner code is read from Install.ini on each call; the third argument is always 0 here.
    const int r = m_cashCheck(libraryBytes(userId).constData(),
                              libraryBytes(SmsSettings::partnerCode()).constData(), 0, &b, &p);
    balance = b;
    price = p;
    return r;
}

int SuremLibrary::send(int handle, const Message& m, int& balanceAfter)
{
    if (!available())
        return NotLoaded;
    std::int32_t balance = 0;
    std::int32_t unused = 0;
    // The order differs from unitSend: here the recipient's number comes before the name, and the
    // callback number comes after it.
    const int r =
        m_send(handle, m.connectionCount, m.sequence, m.index, libraryBytes(m.userId).constData(),
               libraryBytes(m.businessName).constData(), libraryBytes(SmsSettings::partnerCode()).constData(),
               libraryBytes(ResellerName).constData(), libraryBytes(m.to[0]).constData(),
               libraryBytes(m.to[1]).constData(), libraryBytes(m.to[2]).constData(),
               libraryBytes(m.name).constData(), libraryBytes(m.callback[0]).constData(),
               libraryBytes(m.callback[1]).constData(), libraryBytes(m.callback[2]).constData(),
               libraryBytes(m.text).constData(), libraryBytes(m.date).constData(),
               libraryBytes(m.time).constData(), &balance, &unused);
    balanceAfter = balance;
    return r;
}

int SuremLibrary::unitSend(const Message& m)
{
    if (!available())
        return NotLoaded;
    // Sends a single message without a connection handle; the callback number comes before the
    // name and the recipient, and the last argument is always 1.
    return m_unitSend(libraryBytes(m.userId).constData(), libraryBytes(m.businessName).constData(),
                      libraryBytes(SmsSettings::partnerCode()).constData(),
                      libraryBytes(ResellerName).constData(), libraryBytes(m.callback[0]).constData(),
                      libraryBytes(m.callback[1]).constData(), libraryBytes(m.callback[2]).constData(),
                      libraryBytes(m.name).constData(), libraryBytes(m.to[0]).constData(),
                      libraryBytes(m.to[1]).constData(), libraryBytes(m.to[2]).constData(),
                      libraryBytes(m.text).constData(), libraryBytes(m.date).constData(),
                      libraryBytes(m.time).constData(), 1);
}

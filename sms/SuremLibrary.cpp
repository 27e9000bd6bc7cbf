#include "SuremLibrary.h"

#include "Cp949.h"
#include "SmsSettings.h"

#include <QByteArray>

#include <array>
#include <cstring>

using namespace Qt::StringLiterals;

const QString SuremLibrary::ResellerName = u"오다빅스시스템"_s;

namespace {

// A text as the library takes it: CP949 bytes, cut at the first zero (a zero would end the string early
// anyway) and zero-terminated by QByteArray.
QByteArray bytes(const QString& text)
{
    QByteArray b = Cp949::encode(text);
    const qsizetype zero = b.indexOf('\0');
    if (zero >= 0)
        b.truncate(zero);
    return b;
}

// An out-buffer of `size` bytes with a zero the library cannot overwrite after it, read back up to the
// first zero or its end: a library that fills it to the brim gives a cut text, never a read past it.
template <std::size_t Size> struct OutText
{
    std::array<char, Size + 1> buf{};
    char* data() { return buf.data(); }
    QString text() const
    {
        return Cp949::decode(QByteArray(buf.data(), qsizetype(strnlen(buf.data(), Size))));
    }
};

template <typename F> F entry(ClientLibrary& lib, const char* name)
{
    return reinterpret_cast<F>(lib.resolve(name));
}

constexpr int NotLoaded = -1; // what a call without the library answers: "접속 실패"

} // namespace

SuremLibrary::SuremLibrary(const QString& fileName) : m_lib(fileName) {}

SuremLibrary::~SuremLibrary() = default;

bool SuremLibrary::load()
{
    if (!m_lib.load())
        return false;
    m_connect = entry<FnConnect>(m_lib, "SMSConnect");
    m_close = entry<FnClose>(m_lib, "SMSClose");
    m_login = entry<FnLogin>(m_lib, "UserLogin");
    m_cashCheck = entry<FnCashCheck>(m_lib, "UserCashCheck");
    m_send = entry<FnSend>(m_lib, "SMSSend");
    m_unitSend = entry<FnUnitSend>(m_lib, "SMSUnitSend");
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
    OutText<32> name;
    OutText<10> p1;
    OutText<10> p2;
    OutText<10> p3;
    std::int32_t balance = 0;
    std::int32_t price = 0;
    const int r = m_login(bytes(userId).constData(), bytes(password).constData(), name.data(), p1.data(),
                          p2.data(), p3.data(), &balance, &price);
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
    const int r =
        m_cashCheck(bytes(userId).constData(), bytes(SmsSettings::partnerCode()).constData(), 0, &b, &p);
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
    const int r =
        m_send(handle, m.connectionCount, m.sequence, m.index, bytes(m.userId).constData(),
               bytes(m.businessName).constData(), bytes(SmsSettings::partnerCode()).constData(),
               bytes(ResellerName).constData(), bytes(m.to[0]).constData(), bytes(m.to[1]).constData(),
               bytes(m.to[2]).constData(), bytes(m.name).constData(), bytes(m.callback[0]).constData(),
               bytes(m.callback[1]).constData(), bytes(m.callback[2]).constData(), bytes(m.text).constData(),
               bytes(m.date).constData(), bytes(m.time).constData(), &balance, &unused);
    balanceAfter = balance;
    return r;
}

int SuremLibrary::unitSend(const Message& m)
{
    if (!available())
        return NotLoaded;
    return m_unitSend(bytes(m.userId).constData(), bytes(m.businessName).constData(),
                      bytes(SmsSettings::partnerCode()).constData(), bytes(ResellerName).constData(),
                      bytes(m.callback[0]).constData(), bytes(m.callback[1]).constData(),
                      bytes(m.callback[2]).constData(), bytes(m.name).constData(), bytes(m.to[0]).constData(),
                      bytes(m.to[1]).constData(), bytes(m.to[2]).constData(), bytes(m.text).constData(),
                      bytes(m.date).constData(), bytes(m.time).constData(), 1);
}

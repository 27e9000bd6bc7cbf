/*
 * Loads the service's client library at run time, resolves its functions and wraps each call with
 * Qt strings in and plain values out. Each wrapper answers 5 without calling anything when the
 * library is not available. Outcome reports arrive through one static callback, which forwards
 * them to the receiver set last. That receiver is shared by every instance, and destroying any
 * instance clears it.
 */
#include "XroshotLibrary.h"

#include "Cp949.h"

#include <QMetaObject>
#include <QPointer>

#include <array>
#include <cstring>
#include <mutex>

using namespace Qt::StringLiterals;

const QString XroshotLibrary::ClientNumber = u"458744386033"_s;
const QString XroshotLibrary::ClientAddress = u"127.0.0.1"_s;

namespace {

// Where the library's reports go; the library may call from any thread.
struct Receiver
{
    std::mutex lock;
    QPointer<QObject> object;
    XroshotLibrary::Report report;
};

// A function-local static, built on first use, so the static callback can reach it without an
// instance.
Receiver& receiver()
{
    static Receiver r;
    return r;
}

} // namespace

XroshotLibrary::XroshotLibrary(const QString& fileName) : m_lib(fileName) {}

XroshotLibrary::~XroshotLibrary()
{
    // Clears the receiver, so reports that arrive after this find none and are dropped.
    setReceiver(nullptr, {});
}

bool XroshotLibrary::load()
{
    if (!m_lib.load())
        return false;
    m_bind = reinterpret_cast<FnBind>(m_lib.resolve("fn_x_bind"));
    m_userInfo = reinterpret_cast<FnUserInfo>(m_lib.resolve("fn_x_user_info"));
    m_money = reinterpret_cast<FnMoney>(m_lib.resolve("fn_x_money_status"));
    m_submit2 = reinterpret_cast<FnSubmit2>(m_lib.resolve("fn_x_submit_2"));
    m_unbind = reinterpret_cast<FnUnbind>(m_lib.resolve("fn_x_unbind"));
    m_submit = m_lib.resolve("fn_x_submit");
    // All six functions must resolve. Clearing m_bind alone is enough to keep available() false
    // once the library is unloaded.
    if (!available()) {
        m_bind = nullptr;
        m_lib.unload();
        return false;
    }
    return true;
}

bool XroshotLibrary::available() const
{
    return m_bind && m_userInfo && m_money && m_submit2 && m_unbind && m_submit;
}

void XroshotLibrary::setReceiver(QObject* object, Report report)
{
    Receiver& r = receiver();
    const std::lock_guard guard(r.lock);
    r.object = object;
    r.report = std::move(report);
}

XroshotLibrary::I XroshotLibrary::callback(I, I, I, I code, I batch, I, I charge, I)
{
    Receiver& r = receiver();
    const std::lock_guard guard(r.lock);
    // The report function is copied into the queued call, so a later setReceiver cannot change or
    // destroy one already queued. The call runs on the receiver object's thread, and Qt drops it
    // if that object is gone by then.
    if (r.object && r.report) {
        QMetaObject::invokeMethod(
            r.object, [report = r.report, code, batch, charge] { report(code, batch, charge); },
            Qt::QueuedConnection);
    }
    return 1;
}

int XroshotLibrary::bind(const QString& userId, const QString& password, const QString& domain,
                         int& serviceCode)
{
    // libraryText reads 5 as a connection error, so the caller shows that text.
    if (!available())
        return 5;
    I code = -1;
    // Each libraryBytes temporary lives until the end of the full expression, so its pointer stays
    // valid for the whole call. The static callback is handed to the library here.
    const int r = m_bind(1, libraryBytes(userId).constData(), libraryBytes(password).constData(),
                         libraryBytes(domain).constData(), 1, &XroshotLibrary::callback, 0, 0, &code);
    // Written even when the call fails; it stays -1 if the library leaves it untouched.
    serviceCode = code;
    return r;
}

int XroshotLibrary::userInfo(const QString& userId, const QString& domain, UserInfo& info)
{
    if (!available())
        return 5;
    OutText<32> number;
    // The library writes its second out-value here; nothing reads it.
    OutText<32> unused;
    OutText<32> name;
    OutText<32> mobile;
    I code = -1;
    const int r = m_userInfo(libraryBytes(userId).constData(), libraryBytes(domain).constData(),
                             libraryBytes(ClientNumber).constData(), libraryBytes(ClientAddress).constData(),
                             number.buf.data(), unused.buf.data(), name.buf.data(), mobile.buf.data(), &code);
    info.number = number.text();
    info.name = name.text();
    info.mobile = mobile.text();
    info.code = code;
    return r;
}

int XroshotLibrary::moneyStatus(const QString& userId, const QString& domain, const QString& number,
                                Money& money)
{
    if (!available())
        return 5;
    // Zero-initialised, so slots the library leaves unset read as 0. Only slots 0, 1, 3 and 11 are
    // kept.
    std::array<I, 12> out{};
    const int r =
        m_money(libraryBytes(userId).constData(), libraryBytes(domain).constData(),
                libraryBytes(number).constData(), libraryBytes(ClientAddress).constData(), &out[0], &out[1],
                &out[2], &out[3], &out[4], &out[5], &out[6], &out[7], &out[8], &out[9], &out[10], &out[11]);
    money.kind = out[0];
    money.method = out[1];
    money.balance = out[3];
    money.code = out[11];
    return r;
}

int XroshotLibrary::submit(const Submission& s)
{
    if (!available())
        return 5;
    // The batch number, entry count and list change from one call to the next. The two leading 1s,
    // the trailing 0 and the empty string are passed as they stand.
    return m_submit2(s.kind, 1, 1, libraryBytes(s.userId).constData(), libraryBytes(s.domain).constData(),
                     libraryBytes(ClientNumber).constData(), libraryBytes(ClientAddress).constData(), s.batch,
                     libraryBytes(s.subject).constData(), libraryBytes(s.sendTime).constData(),
                     libraryBytes(s.callback).constData(), s.answerKeys, s.entries,
                     libraryBytes(s.list).constData(), libraryBytes(s.text).constData(),
                     libraryBytes(s.voice).constData(), 0, "");
}

void XroshotLibrary::unbind(const QString& userId, const QString& password)
{
    // Does nothing when the library is not available.
    if (available())
        m_unbind(libraryBytes(userId).constData(), libraryBytes(password).constData());
}

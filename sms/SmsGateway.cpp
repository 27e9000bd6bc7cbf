/*
 * Gives an HTTP gateway the call shape of a message service's client library: connect, close,
 * login, balance check and send, each returning one of the library's result codes. Each call that
 * does work posts a form to the configured URL and reads a JSON answer, which acceptedAnswer turns
 * into a code. cashCheck stores the balance in m_balance, and each send lowers it by its success
 * count, so send can report a balance without another request.
 */
#include "SmsGateway.h"

#include "Cp949.h"
#include "Curl.h"
#include "Helpers.h"
#include "SmsSettings.h"
#include "SmsText.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <future>

using namespace Qt::StringLiterals;

namespace {

// The library's codes the gateway's outcomes are told with.
constexpr int Done = 1;
constexpr int BadNumber = 11;
constexpr int NoServer = 21;
constexpr int SendFailed = 22;
constexpr int NoAnswer = 23;
constexpr int NoBalance = 67;
constexpr int Refused = 88;

size_t collect(char* data, size_t size, size_t count, void* out)
{
    // Returning the full byte count tells curl the whole chunk was taken.
    static_cast<QByteArray*>(out)->append(data, qsizetype(size * count));
    return size * count;
}

int numberOf(const QJsonObject& o, const QString& key)
{
    // Going through QVariant reads a numeric string as well as a number; anything else reads as 0.
    return o.value(key).toVariant().toInt();
}

// The answer's object, or nothing when the body is no JSON object with a result code.
std::optional<QJsonObject> answerOf(const SmsGateway::Reply& reply)
{
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
    if (!doc.isObject() || !doc.object().contains(u"result_code"_s))
        return std::nullopt;
    return doc.object();
}

int refusalCode(const QJsonObject& o)
{
    const QString message = o.value(u"message"_s).toString();
    // The balance words are tested before "수신", so a message containing both maps to NoBalance.
    if (message.contains(u"잔액"_s) || message.contains(u"잔여"_s) || message.contains(u"포인트"_s))
        return NoBalance;
    if (message.contains(u"수신"_s))
        return BadNumber;
    return Refused;
}

} // namespace

SmsGateway::Config SmsGateway::fromSettings()
{
    Config c;
    c.url = SmsSettings::gatewayUrl();
    c.user = SmsSettings::gatewayUser();
    c.key = SmsSettings::gatewayKey();
    c.sender = SmsSettings::gatewaySender();
    c.testMode = SmsSettings::gatewayTestMode();
    return c;
}

SmsGateway::SmsGateway(Config config) : m_config(std::move(config)) {}

bool SmsGateway::available() const
{
    return !m_config.url.isEmpty() && !m_config.user.isEmpty() && !m_config.key.isEmpty();
}

int SmsGateway::maxBytes() const
{
    return SmsText::LongMaxBytes;
}

int SmsGateway::connect(int& handle)
{
    // Nothing is opened: the handle is always 1, and only a missing URL, user or key makes the
    // call fail.
    handle = 1;
    return available() ? 0 : -1;
}

int SmsGateway::close(int)
{
    return 0;
}

// The password is ignored. The balance is the gateway's message count, at a price of 1.
int SmsGateway::userLogin(const QString& userId, const QString&, Login& login)
{
    int price = 0;
    const int code = cashCheck(userId, login.balance, price);
    login.price = price;
    const PhoneParts p = SplitPhoneNumber(m_config.sender);
    // The callback keeps whatever the caller passed in when the configured sender does not split.
    if (p.ok)
        login.callback = {p.area, p.exchange, p.line};
    return code;
}

int SmsGateway::cashCheck(const QString&, int& balance, int& price)
{
    if (!available())
        return -1;
    int messages = 0;
    const int code =
        remainCode(post("/remain/", {{"key", m_config.key}, {"user_id", m_config.user}}), messages);
    if (code == Done) {
        // The gateway counts what the balance allows, not money: one message costs one.
        m_balance = messages;
        balance = messages;
        price = 1;
    }
    return code;
}

int SmsGateway::send(int, const Message& message, int& balanceAfter)
{
    const int code = sendOne(message);
    balanceAfter = m_balance;
    return code;
}

int SmsGateway::unitSend(const Message& message)
{
    return sendOne(message);
}

int SmsGateway::sendOne(const Message& m)
{
    if (!available())
        return -1;
    // Text over SmsText::MaxBytes goes as LMS, up to the LongMaxBytes that maxBytes reports.
    QList<QPair<QByteArray, QString>> fields{
        {"key", m_config.key},
        {"user_id", m_config.user},
        {"sender", m.callback[0] + m.callback[1] + m.callback[2]},
        {"receiver", m.to[0] + m.to[1] + m.to[2]},
        {"msg", m.text},
        {"msg_type", Cp949::byteLength(m.text) > SmsText::MaxBytes ? u"LMS"_s : u"SMS"_s},
        {"testmode_yn", m_config.testMode ? u"Y"_s : u"N"_s},
    };
    // "00000000" is the library's "at once"; any other date reserves the send.
    if (!m.date.isEmpty() && m.date != u"00000000"_s) {
        fields.append({"rdate", m.date});
        // The time arrives as "hhmmss" and is sent as "hhmm", so "143000" becomes "1430".
        fields.append({"rtime", m.time.left(4)});
    }
    int sent = 0;
    const int code = sendCode(post("/send/", fields), sent);
    // Clamped at 0, so the kept balance never goes negative.
    m_balance = std::max(0, m_balance - sent);
    return code;
}

namespace {

// The answer of a call the service took; nullopt with the code that says why it was not taken.
std::optional<QJsonObject> acceptedAnswer(const SmsGateway::Reply& reply, int& code)
{
    // The checks run in order. An unreached server gives NoServer, a status other than 200 gives
    // SendFailed, a body that is not a JSON object with result_code gives NoAnswer, and a
    // result_code other than 1 gives a code taken from the message.
    code = Done;
    if (!reply.reached)
        code = NoServer;
    else if (reply.status != 200)
        code = SendFailed;
    if (code != Done)
        return std::nullopt;
    std::optional<QJsonObject> o = answerOf(reply);
    if (!o)
        code = NoAnswer;
    else if (numberOf(*o, u"result_code"_s) != 1)
        code = refusalCode(*o);
    return code == Done ? o : std::nullopt;
}

} // namespace

int SmsGateway::sendCode(const Reply& reply, int& successCount)
{
    successCount = 0;
    int code = Done;
    const std::optional<QJsonObject> o = acceptedAnswer(reply, code);
    if (!o)
        return code;
    successCount = numberOf(*o, u"success_cnt"_s);
    // An accepted answer with a success_cnt of 0 is still reported as a bad number.
    return successCount > 0 ? Done : BadNumber;
}

int SmsGateway::remainCode(const Reply& reply, int& messages)
{
    messages = 0;
    int code = Done;
    const std::optional<QJsonObject> o = acceptedAnswer(reply, code);
    if (o)
        messages = numberOf(*o, u"SMS_CNT"_s);
    return code;
}

SmsGateway::Reply SmsGateway::post(const char* path, const QList<QPair<QByteArray, QString>>& fields) const
{
    QString base = m_config.url;
    while (base.endsWith(u'/'))
        base.chop(1);
    const QByteArray url = (base + QString::fromLatin1(path)).toUtf8();
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // Values are percent-encoded; the field names are written as given.
        body += name + '=' + QUrl::toPercentEncoding(value);
    }
    // The transfer runs off the window's thread; the window keeps painting meanwhile.
    auto transfer = std::async(std::launch::async, [url, body] {
        Reply r;
        Curl::Easy easy = Curl::newEasy("https");
        if (!easy)
            return r;
        curl_easy_setopt(easy.get(), CURLOPT_URL, url.constData());
        curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDSIZE, long(body.size()));
        // The request gets at most 15 seconds to connect and 60 seconds in all.
        curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT, 15L);
        curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT, 60L);
        curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &r.body);
        // A failed transfer returns a default Reply, which acceptedAnswer reports as NoServer.
        if (curl_easy_perform(easy.get()) != CURLE_OK)
            return Reply{};
        r.reached = true;
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &r.status);
        return r;
    });
    while (transfer.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return transfer.get();
}

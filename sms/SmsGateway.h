#pragma once

#include "SmsService.h"

#include <QByteArray>
#include <QList>
#include <QPair>

// The text message service over a public HTTPS SMS API, for installations where the service's client
// library does not exist (it is built for Windows only). The API followed is the one documented by Aligo
// ("문자 API 연동 규격" on smartsms.aligo.in): a form POST to /send/ with key, user_id,
// sender, receiver, msg, msg_type (SMS or LMS), optional rdate/rtime, testmode_yn, answered with JSON
// {"result_code", "message", "success_cnt", "error_cnt"}; and a POST to /remain/ answered with the number of
// messages the balance allows ("SMS_CNT"). Its answers are mapped onto the library's result codes, so the
// screens read them as they read the library's.
class SmsGateway : public SmsService
{
public:
    struct Config
    {
        QString url;    // the API's base address, "https://host[:port]"
        QString user;   // the account
        QString key;    // the API key; never logged or shown
        QString sender; // the registered callback number
        bool testMode = false;
    };
    // From [Sms] of Install.ini.
    static Config fromSettings();

    explicit SmsGateway(Config config);

    bool available() const override;
    int maxBytes() const override;
    int connect(int& handle) override;
    int close(int handle) override;
    // The gateway has no login of its own: the key of Install.ini is the account's proof, and a call for the
    // balance shows whether it holds. The callback number is the one registered with the gateway.
    int userLogin(const QString& userId, const QString& password, Login& login) override;
    int cashCheck(const QString& userId, int& balance, int& price) override;
    int send(int handle, const Message& message, int& balanceAfter) override;
    int unitSend(const Message& message) override;

    // What the transfer gave: whether it reached the server, the HTTP status and the body.
    struct Reply
    {
        bool reached = false;
        long status = 0;
        QByteArray body;
    };
    // The library's code for a reply to /send/ (successCount set from the answer) and to /remain/.
    static int sendCode(const Reply& reply, int& successCount);
    static int remainCode(const Reply& reply, int& messages);

private:
    Reply post(const char* path, const QList<QPair<QByteArray, QString>>& fields) const;
    int sendOne(const Message& m);

    Config m_config;
    int m_balance = 0;
};

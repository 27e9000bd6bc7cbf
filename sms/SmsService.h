#pragma once

#include <QString>

#include <array>

// What the message screens ask of a text message service: the calls of the service's client library, in
// plain text. Results are the library's result codes (see SuremResult.h): a gateway maps its answers
// onto them, so the screens work the same over either.
class SmsService
{
public:
    using Parts = std::array<QString, 3>; // a telephone number: area, exchange, last four digits

    struct Login
    {
        QString businessName;
        Parts callback;
        int balance = 0;
        int price = 0;
    };

    struct Message
    {
        int connectionCount = 0; // messages this connection will send
        int sequence = 0;        // this message within the connection, from 1
        int index = 0;           // this message within the whole send, from 1
        QString userId;
        QString businessName;
        Parts to;
        QString name;
        Parts callback;
        QString text;
        QString date; // "yyyymmdd"
        QString time; // "hhmmss"
    };

    virtual ~SmsService() = default;

    // Whether the service can be used at all ("DLL OK").
    virtual bool available() const = 0;
    // The longest message in CP949 bytes: 80 for a text message, more where the service sends long ones.
    virtual int maxBytes() const { return 80; }

    virtual int connect(int& handle) = 0;
    virtual int close(int handle) = 0;
    virtual int userLogin(const QString& userId, const QString& password, Login& login) = 0;
    virtual int cashCheck(const QString& userId, int& balance, int& price) = 0;
    virtual int send(int handle, const Message& message, int& balanceAfter) = 0;
    virtual int unitSend(const Message& message) = 0;
};

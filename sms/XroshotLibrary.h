#pragma once

#include "ClientLibrary.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

// The second message service through its client library. The library reports each batch's outcome by
// calling back, on whatever thread it likes; the report is handed to the receiver on the receiver's own
// thread, so a screen updates itself only from the thread that owns it.
class XroshotLibrary
{
public:
    // Fixed values the service knows the program by.
    static const QString ClientNumber;  // "458744386033"
    static const QString ClientAddress; // "127.0.0.1"

    explicit XroshotLibrary(const QString& fileName);
    ~XroshotLibrary();
    XroshotLibrary(const XroshotLibrary&) = delete;
    XroshotLibrary& operator=(const XroshotLibrary&) = delete;

    bool load();
    bool available() const;
    ClientLibrary& library() { return m_lib; }

    // A batch's report: the service's code, the batch number and the charge.
    using Report = std::function<void(int code, int batch, int charge)>;
    // Reports go to `report`, run on `receiver`'s thread while the receiver lives.
    void setReceiver(QObject* receiver, Report report);

    struct UserInfo
    {
        QString number; // the account's number at the service
        QString name;
        QString mobile;
        int code = 0; // the service's code
    };
    struct Money
    {
        int kind = 0;
        int method = 0;
        int balance = 0;
        int code = 0;
    };

    // Each answers the library's code (1 = the call was done).
    int bind(const QString& userId, const QString& password, const QString& domain, int& serviceCode);
    int userInfo(const QString& userId, const QString& domain, UserInfo& info);
    int moneyStatus(const QString& userId, const QString& domain, const QString& number, Money& money);
    struct Submission
    {
        int kind = 1; // 1 text, 2 voice
        QString userId;
        QString domain;
        int batch = 0;
        QString subject;
        QString sendTime; // "YYYYMMDDhhmmss"
        QString callback;
        int answerKeys = 0;
        int entries = 0;
        QString list;
        QString text;
        QString voice;
    };
    int submit(const Submission& s);
    void unbind(const QString& userId, const QString& password);

private:
    using Cstr = const char*;
    using I = std::int32_t;
    using Callback = I (*)(I, I, I, I, I, I, I, I);
    using FnBind = I (*)(I, Cstr, Cstr, Cstr, I, Callback, I, I, I*);
    using FnUserInfo = I (*)(Cstr, Cstr, Cstr, Cstr, char*, char*, char*, char*, I*);
    using FnMoney = I (*)(Cstr, Cstr, Cstr, Cstr, I*, I*, I*, I*, I*, I*, I*, I*, I*, I*, I*, I*);
    using FnSubmit2 = I (*)(I, I, I, Cstr, Cstr, Cstr, Cstr, I, Cstr, Cstr, Cstr, I, I, Cstr, Cstr, Cstr, I,
                            Cstr);
    using FnUnbind = I (*)(Cstr, Cstr);
    static I callback(I, I, I, I code, I batch, I, I charge, I);

    ClientLibrary m_lib;
    FnBind m_bind = nullptr;
    FnUserInfo m_userInfo = nullptr;
    FnMoney m_money = nullptr;
    FnSubmit2 m_submit2 = nullptr;
    FnUnbind m_unbind = nullptr;
    QFunctionPointer m_submit = nullptr; // resolved, never called
};

#pragma once

#include "SendList.h"
#include "SmsService.h"

#include <functional>

// The send loop of the bulk screen: one connection, the messages one by one, a recipient whose number the
// service rejects skipped on a new connection when the operator says so. Questions and messages go through
// the dialogs service; the screen follows through the hooks.
class BulkSend
{
public:
    struct Hooks
    {
        // A row's result: "성공" or "실패"; the row is unchecked either way.
        std::function<void(int row, const QString& result)> rowResult;
        // The messages processed so far and the running index, after each success.
        std::function<void(int processed, int index)> progress;
        // Between messages: lets the window breathe and answers true when the operator asked to stop.
        std::function<bool()> stopRequested;
        // The pause between closing a connection and opening the next one.
        std::function<void(int millis)> pause;
    };

    enum class Outcome { Completed, Interrupted, NotConnected };

    struct Result
    {
        Outcome outcome = Outcome::Completed;
        int processed = 0;
        int balance = 0; // the balance the last accepted message left
    };

    BulkSend(SmsService& service, Hooks hooks);

    // The identity every message carries; date "yyyymmdd" and time "hhmmss".
    void setSender(const QString& userId, const QString& businessName, const SmsService::Parts& callback);
    void setSchedule(const QString& date, const QString& time);

    Result run(const QList<SmsSendRecord>& records);

private:
    SmsService& m_service;
    Hooks m_hooks;
    QString m_userId;
    QString m_businessName;
    SmsService::Parts m_callback;
    QString m_date;
    QString m_time;
};

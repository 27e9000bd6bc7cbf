/*
 * Sends a list of records through the SMS service, one message per record, and reports each row
 * through the hooks. When the service rejects a number, it asks the operator through Dialogs
 * whether to go on. setSender and setSchedule fill the fields copied into every message, so they
 * must be called before run. run opens the connection, reopens it after a rejected number, and
 * closes it at the end if it is still open.
 */
#include "BulkSend.h"

#include "Dialogs.h"
#include "SuremResult.h"

using namespace Qt::StringLiterals;

BulkSend::BulkSend(SmsService& service, Hooks hooks) : m_service(service), m_hooks(std::move(hooks)) {}

void BulkSend::setSender(const QString& userId, const QString& businessName,
                         const SmsService::Parts& callback)
{
    m_userId = userId;
    m_businessName = businessName;
    m_callback = callback;
}

void BulkSend::setSchedule(const QString& date, const QString& time)
{
    m_date = date;
    m_time = time;
}

BulkSend::Result BulkSend::run(const QList<SmsSendRecord>& records)
{
    Result result;
    int handle = 0;
    int code = m_service.connect(handle);
    if (code != 0) {
        Dialogs::message(SuremResult::text(code));
        result.outcome = Outcome::NotConnected;
        return result;
    }
    // m.index counts every record across all connections, while m.sequence restarts at 1 on each
    // new one. connectionCount tells the service how many messages the current connection will
    // carry.
    const int total = int(records.size());
    SmsService::Message m;
    m.connectionCount = total;
    m.sequence = 1;
    m.index = 1;
    m.userId = m_userId;
    m.businessName = m_businessName;
    m.callback = m_callback;
    m.date = m_date;
    m.time = m_time;
    bool connected = true;
    for (const SmsSendRecord& rec : records) {
        // Checked before each record, so a stop leaves the remaining records unsent and the
        // outcome Interrupted.
        if (m_hooks.stopRequested && m_hooks.stopRequested()) {
            result.outcome = Outcome::Interrupted;
            break;
        }
        m.to = {rec.hp1, rec.hp2, rec.hp3};
        m.name = rec.name;
        m.text = rec.message;
        int balance = 0;
        code = m_service.send(handle, m, balance);
        if (SuremResult::succeeded(code)) {
            ++result.processed;
            // Only accepted messages update the reported balance.
            result.balance = balance;
            if (m_hooks.progress)
                m_hooks.progress(result.processed, m.index);
            if (m_hooks.rowResult)
                m_hooks.rowResult(rec.num, SendList::Sent);
            ++m.sequence;
            ++m.index;
            continue;
        }
        if (m_hooks.rowResult)
            m_hooks.rowResult(rec.num, SendList::Failed);
        // Any error other than a number problem ends the whole run without asking.
        if (!SuremResult::isNumberProblem(code)) {
            Dialogs::message(SuremResult::text(code), u"진행 중단"_s, Dialogs::Kind::Error);
            result.outcome = Outcome::Interrupted;
            break;
        }
        if (!Dialogs::confirm(Dialogs::Kind::Error, SuremResult::text(code) + u"\r\r계속 진행 할까요?"_s)) {
            result.outcome = Outcome::Interrupted;
            break;
        }
        // The service drops a connection after a refused number: go on with the rest on a new one.
        code = m_service.close(handle);
        if (code != 0) {
            Dialogs::message(SuremResult::text(code));
            connected = false;
            result.outcome = Outcome::Interrupted;
            break;
        }
        if (m_hooks.pause)
            m_hooks.pause(100);
        code = m_service.connect(handle);
        if (code != 0) {
            Dialogs::message(SuremResult::text(code));
            connected = false;
            result.outcome = Outcome::Interrupted;
            break;
        }
        // With 10 records and the fourth rejected, index is 4 here. The new connection is told 10
        // − 4 = 6 messages (the fifth through the tenth), and index moves to 5 with sequence back
        // at 1.
        m.connectionCount = total - m.index;
        // The rejected record still counts as processed, although progress was not called for it.
        ++result.processed;
        m.sequence = 1;
        ++m.index;
    }
    // Skipped when a close or reconnect failed, so a handle is never closed twice or closed after
    // it failed to open.
    if (connected) {
        code = m_service.close(handle);
        if (code != 0)
            Dialogs::message(SuremResult::text(code));
    }
    return result;
}

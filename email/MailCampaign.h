#pragma once

#include "MailMessage.h"
#include "SmtpMulti.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

class QTimer;

// The rules of one e-mail campaign, without widgets: the send queue, one line per connection with its status
// text and marker, the lists of addresses sent and failed, and the end. The screen gathers what is typed,
// shows these and calls start and stop; everything here runs on the screen's thread.
class MailCampaign : public QObject
{
    Q_OBJECT
public:
    struct Line
    {
        int connection = 0;
        QString address; // empty: the connection is idle
        QString status;
        QString marker;
        QDateTime started;
    };
    enum class End { Done, Stopped, Failed };

    struct Account
    {
        QString server;
        QString user;
        QString password;
        QString resolveTo; // tests: see SmtpAccount
    };

    explicit MailCampaign(QObject* parent = nullptr);
    ~MailCampaign() override;

    // "발송" with the addresses of the checked rows: the checks in their order (the reason shown through
    // Dialogs), then up to 20 connections each take an address. False when nothing was started.
    bool start(const QStringList& addresses, const Account& account, const MailContent& content);
    // "중지": every transfer is aborted; addresses not yet sent stay unsent.
    void stop();
    bool running() const { return m_running; }

    const QList<Line>& lines() const { return m_lines; }
    int tick(int line) const; // seconds the connection has spent on its address
    int queued() const { return int(m_queue.size()); }

    static QString failureLine(const QString& address, int code, const QString& text);

Q_SIGNALS:
    void linesReset();
    void lineChanged(int line);
    void ticked();
    void addressSent(const QString& address);
    void addressFailed(const QString& address, const QString& line);
    void logMessage(const QString& text);
    void ended(MailCampaign::End end);

private:
    int lineOf(int connection) const;
    void setStatus(int connection, const QString& status);
    void moveToNext(int line);
    void onSent(int connection);
    void onFailed(int connection, const SmtpMulti::Failure& failure);
    void onFinished();
    void checkIdle();

    SmtpMulti* m_smtp;
    QTimer* m_timer;
    QStringList m_queue;
    QList<Line> m_lines;
    bool m_running = false;
    bool m_closing = false;
    End m_end = End::Done;
};

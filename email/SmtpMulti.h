#pragma once

#include "SmtpServer.h"

#include <QObject>
#include <QString>

#include <memory>

class MailMessage;

struct SmtpAccount
{
    SmtpServer server;
    QString user;
    QString password;
    // Tests: the address the server's name stands for ("127.0.0.1"), so a named server is reached on
    // loopback.
    QString resolveTo;
};

// The SMTP side of a campaign: up to `Connections` transfers at once on one libcurl multi handle, run on a
// worker thread. Its events come to the thread that made this object as signals, each naming its
// connection; that thread alone decides which address a connection takes next (startConnection).
// A finished connection stays open in the multi handle's cache, so the next address on it goes without a
// new log-in.
class SmtpMulti : public QObject
{
    Q_OBJECT
public:
    static constexpr int Connections = 20;
    struct Worker;

    // How a transfer ended badly. `code` is the server's reply code when it refused (550, 535, ...),
    // otherwise libcurl's result code; `account` marks a fault of the server or the account (log-in refused,
    // no encryption offered, certificate not trusted) that every other address would meet as well.
    struct Failure
    {
        int code = 0;
        QString text;
        bool account = false;
    };

    explicit SmtpMulti(QObject* parent = nullptr);
    ~SmtpMulti() override; // aborts what runs and waits for the worker

    // Starts the worker; false (with the reason) when it cannot or when one still runs.
    bool open(const SmtpAccount& account, std::shared_ptr<const MailMessage> message, QString* error);
    bool isOpen() const;
    // Sends the message to `address` on connection `index` (0 .. Connections-1), which must be idle.
    void startConnection(int index, const QString& address);
    // Aborts every transfer at once and ends the worker; `finished` follows.
    void stopAll();
    // Ends the worker once its transfers are done, closing the cached connections; `finished` follows.
    void close();

Q_SIGNALS:
    void connected(int index);
    void senderAccepted(int index);
    void recipientAccepted(int index);
    void sent(int index);
    void failed(int index, const SmtpMulti::Failure& failure);
    void logMessage(const QString& text);
    void finished();

private:
    void workerEnded();

    std::unique_ptr<Worker> d;
};

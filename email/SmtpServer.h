#pragma once

#include <QByteArray>
#include <QString>

// The server box of the e-mail screen: "host", "host:port", "smtp://host[:port]" or "smtps://host[:port]".
// The password goes only over an encrypted connection: STARTTLS, required unless the server is on this
// machine, or TLS from the start for "smtps://" (port 465 by default).
struct SmtpServer
{
    QString host;
    int port = 25;
    bool implicitTls = false;
    bool local = false; // 127.0.0.0/8, ::1 or "localhost": the only place a plain connection is allowed
    bool valid = false;

    static SmtpServer parse(const QString& box);
    QByteArray url() const;
    bool requiresTls() const { return implicitTls || !local; }
};

#include "SmtpServer.h"

#include <QHostAddress>
#include <QUrl>

using namespace Qt::StringLiterals;

SmtpServer SmtpServer::parse(const QString& box)
{
    SmtpServer s;
    QString text = box.trimmed();
    // The port of 465 is only a default: an explicit port in the box replaces it through
    // url.port(s.port) below.
    if (text.startsWith(u"smtps://"_s, Qt::CaseInsensitive)) {
        s.implicitTls = true;
        s.port = 465;
    } else if (!text.startsWith(u"smtp://"_s, Qt::CaseInsensitive)) {
        // A bare "host" or "host:port" gets the scheme, so QUrl parses the host and port;
        // "host:587" gives port 587.
        text.prepend(u"smtp://"_s);
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() ||
        (!url.path().isEmpty() && url.path() != u"/"_s) || url.hasQuery() || url.hasFragment())
        return s;
    s.host = url.host();
    s.port = url.port(s.port);
    const QHostAddress address(s.host);
    // Only "localhost" or a loopback address literal counts as local; any other name is not
    // resolved here, so it requires TLS.
    s.local = s.host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 ||
              (!address.isNull() && address.isLoopback());
    s.valid = s.port > 0 && s.port < 65536;
    return s;
}

QByteArray SmtpServer::url() const
{
    QUrl u;
    u.setScheme(implicitTls ? u"smtps"_s : u"smtp"_s);
    u.setHost(host);
    u.setPort(port);
    return u.toEncoded();
}

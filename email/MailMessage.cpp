/*
 * Builds a campaign's MIME message once. The advertising marks are applied first, attachments are
 * read and base64-encoded, and the body becomes plain text or a plain/HTML alternative, wrapped in
 * a mixed container when there are attachments. From, Subject, Date, MIME-Version and X-Mailer are
 * put in front. The result lacks only the recipient's To line, which recipientHeader makes per
 * address for the sender to put first.
 */
#include "MailMessage.h"

#include "Clock.h"
#include "Helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

const QByteArray Crlf = "\r\n"_ba;

bool isPlainAscii(const QString& text)
{
    for (const QChar c : text) {
        // Control characters count as not plain, so a name holding a tab or line break is encoded
        // instead of going raw into a header.
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// Base64 in lines of 76 characters, as MIME wants them.
QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // Each 76-character line adds 2 bytes of CRLF. For example, 200 encoded characters give lines
    // of 76, 76 and 48, and 200 + 2·2 + 2 = 206 bytes are reserved, which is exactly what is
    // written.
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        // The last slice takes whatever is left. Empty data runs no loop and gives an empty
        // result.
        out += QByteArrayView(encoded).sliced(i, std::min<qsizetype>(76, encoded.size() - i));
        out += Crlf;
    }
    return out;
}

// The plain-text alternative of an HTML body: line breaks kept, tags dropped, the common entities read.
QString plainFromHtml(const QString& html)
{
    QString text = html;
    // Source line breaks only separate words in HTML, so they become spaces before the breaking
    // tags become newlines.
    text.replace(QRegularExpression(u"\\r?\\n"_s), u" "_s);
    text.replace(QRegularExpression(u"<\\s*(br|/p|/div|/tr|/li|/h[1-6])\\b[^>]*>"_s,
                                    QRegularExpression::CaseInsensitiveOption),
                 u"\n"_s);
    text.remove(QRegularExpression(u"<[^>]*>"_s));
    text.replace(u"&nbsp;"_s, u" "_s);
    text.replace(u"&lt;"_s, u"<"_s);
    text.replace(u"&gt;"_s, u">"_s);
    text.replace(u"&quot;"_s, u"\""_s);
    // &amp; goes last, so "&amp;lt;" ends up as "&lt;" and not "<".
    text.replace(u"&amp;"_s, u"&"_s);
    return text.trimmed();
}

QString crlfText(const QString& text)
{
    QString t = text;
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(u'\r', u'\n');
    // CRLF is first reduced to LF and lone CR becomes LF, so "a\r\nb\rc" comes out as
    // "a\r\nb\r\nc" with no doubled CR.
    t.replace(u"\n"_s, u"\r\n"_s);
    return t;
}

QByteArray textPart(const QString& subtype, const QString& text)
{
    return "Content-Type: text/"_ba + subtype.toLatin1() + "; charset=UTF-8"_ba + Crlf +
           "Content-Transfer-Encoding: base64"_ba + Crlf + Crlf + base64Lines(crlfText(text).toUtf8());
}

QByteArray boundary()
{
    // Base64 never contains "_", so this boundary cannot occur inside any of the encoded bodies.
    return "=_drivana_"_ba + QUuid::createUuid().toByteArray(QUuid::Id128);
}

QByteArray multipart(const QByteArray& subtype, const QList<QByteArray>& parts)
{
    const QByteArray b = boundary();
    // Each call makes its own boundary, so a mixed container around an alternative one has two
    // different ones.
    QByteArray out = "Content-Type: multipart/"_ba + subtype + "; boundary=\""_ba + b + "\""_ba + Crlf + Crlf;
    for (const QByteArray& part : parts)
        out += "--"_ba + b + Crlf + part + Crlf;
    out += "--"_ba + b + "--"_ba + Crlf;
    return out;
}

QByteArray mailbox(const QString& name, const QString& address)
{
    if (name.trimmed().isEmpty())
        return "<"_ba + address.toUtf8() + ">"_ba;
    QByteArray shown = MailMessage::encodeWord(name.trimmed());
    if (isPlainAscii(name))
        shown = "\""_ba + shown.replace('\\', "\\\\").replace('"', "\\\"") + "\""_ba;
    return shown + " <"_ba + address.toUtf8() + ">"_ba;
}

QString htmlEscaped(const QString& text)
{
    // The footer is escaped before it goes into the HTML body, and its line breaks become <br>.
    return text.toHtmlEscaped().replace(u"\n"_s, u"<br>"_s);
}

// The advertising marks: "(광고)" before the subject, the sender's identity and the way to refuse at the end.
MailContent advertised(const MailContent& content)
{
    MailContent c = content;
    c.subject = u"(광고) "_s + content.subject;
    // The business name always heads the footer. The campaign's start refuses advertising mail
    // without one.
    QStringList footer{content.businessName.trimmed()};
    if (!content.businessAddress.trimmed().isEmpty())
        footer << u"주소: "_s + content.businessAddress.trimmed();
    if (!content.businessTel.trimmed().isEmpty())
        footer << u"전화: "_s + content.businessTel.trimmed();
    footer << u"더 이상 메일을 받지 않으시려면 "_s + content.senderAddress.trimmed() +
                  u" 로 \"수신거부\"라고 회신해 주세요."_s;
    const QString text = footer.join(u'\n');
    if (content.html)
        c.body = content.body + u"<hr><p>"_s + htmlEscaped(text) + u"</p>"_s;
    else
        c.body = content.body + u"\n\n"_s + text;
    return c;
}

} // namespace

QByteArray MailMessage::encodeWord(const QString& text)
{
    if (isPlainAscii(text))
        return text.toLatin1();
    // Each word at most 75 characters: 45 bytes of UTF-8 give 60 of base64, and no character is split.
    QList<QByteArray> words;
    QByteArray chunk;
    const auto flush = [&] {
        if (!chunk.isEmpty())
            words << "=?UTF-8?B?"_ba + chunk.toBase64() + "?="_ba;
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one(text.at(i));
        // A surrogate pair is taken whole, so its UTF-8 bytes are never split across two words.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            one += text.at(++i);
        const QByteArray bytes = one.toUtf8();
        // For example, 15 Hangul syllables at 3 bytes each fill a chunk at exactly 45 bytes, and
        // the 16th starts the next word.
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
    }
    flush();
    // Words are joined with CRLF and a space, which folds the header line. Decoders drop the
    // whitespace between adjacent encoded words.
    return words.join("\r\n "_ba);
}

QByteArray MailMessage::recipientHeader(const QString& address)
{
    return "To: <"_ba + address.trimmed().toUtf8() + ">"_ba + Crlf;
}

std::optional<MailMessage> MailMessage::build(const MailContent& typed, QString* error)
{
    // The marks are applied before anything is encoded, so subject and body go out with them.
    const MailContent content = typed.advertising ? advertised(typed) : typed;
    QList<QByteArray> attachments;
    for (const QString& path : content.attachments) {
        QFile file(path);
        // A single unreadable attachment fails the whole build.
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = u"첨부 파일을 읽을 수 없습니다.\r\n"_s + path;
            return std::nullopt;
        }
        const QByteArray name = encodeWord(QFileInfo(path).fileName());
        QByteArray part = "Content-Type: application/octet-stream; name=\""_ba + name + "\""_ba + Crlf +
                          "Content-Transfer-Encoding: base64"_ba + Crlf +
                          "Content-Disposition: attachment; filename=\""_ba + name + "\""_ba + Crlf + Crlf;
        part += base64Lines(file.readAll());
        attachments << part;
    }

    QByteArray body = content.html
                          ? multipart("alternative"_ba, {textPart(u"plain"_s, plainFromHtml(content.body)),
                                                         textPart(u"html"_s, content.body)})
                          : textPart(u"plain"_s, content.body);
    if (!attachments.isEmpty())
        body = multipart("mixed"_ba, QList<QByteArray>{body} + attachments);

    MailMessage m;
    m.m_sender = content.senderAddress.trimmed();
    m.m_common = "From: "_ba + mailbox(content.senderName, m.m_sender) + Crlf + "Subject: "_ba +
                 encodeWord(content.subject) + Crlf + "Date: "_ba +
                 Clock::now().toString(Qt::RFC2822Date).toLatin1() + Crlf + "MIME-Version: 1.0"_ba + Crlf +
                 "X-Mailer: Drivana "_ba + ProgramVersionText().toLatin1() + Crlf + body;
    return m;
}

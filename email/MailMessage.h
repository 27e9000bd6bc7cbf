#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What the operator writes for one campaign.
struct MailContent
{
    QString senderName;
    QString senderAddress;
    QString subject;
    QString body;
    bool html = true;
    QStringList attachments; // file paths
    // Advertising mail says so at the start of the subject and ends with who sends it and how to refuse
    // further mail (a reply to the sender's address).
    bool advertising = false;
    QString businessName;
    QString businessAddress;
    QString businessTel;
};

// One campaign's message in MIME form, built once and shared by every recipient: only the To header is
// written per recipient, so a large attachment is encoded once and never copied per connection. Text is
// UTF-8 and says so; subject, names and file names are RFC 2047 encoded-words.
class MailMessage
{
public:
    // Reads the attachments; nullopt with the reason in `error` when one cannot be read.
    static std::optional<MailMessage> build(const MailContent& content, QString* error = nullptr);

    // The header line naming the recipient, which goes before common().
    static QByteArray recipientHeader(const QString& address);
    const QByteArray& common() const { return m_common; }
    const QString& senderAddress() const { return m_sender; }

    // "=?UTF-8?B?...?=" words for text that is not plain ASCII; plain ASCII as it is.
    static QByteArray encodeWord(const QString& text);

private:
    QByteArray m_common;
    QString m_sender;
};

#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// An error of the table engine. Screens that do not handle it show its text as it stands.
class EngineError : public std::exception
{
public:
    explicit EngineError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// An edit that another desk overtook: the row changed or went since it was read. The component shows the
// row as it now stands.
class ChangedElsewhereError : public EngineError
{
public:
    using EngineError::EngineError;
};

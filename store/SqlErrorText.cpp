#include "SqlErrorText.h"

#include "Conflict.h"

#include <QSqlError>

using namespace Qt::StringLiterals;

namespace {

// The engine's primary result codes of a write the disk refused.
constexpr int SqliteIoError = 10;
constexpr int SqliteFull = 13;
// The server's state of a full disk.
constexpr QStringView DiskFullState = u"53100";
// The server's states of a transaction broken off for another's sake: serialization failure, deadlock.
constexpr QStringView SerializationState = u"40001";
constexpr QStringView DeadlockState = u"40P01";

} // namespace

QString DiskWriteFailedText(const QString& engineText)
{
    return u"디스크에 쓰지 못해 저장하지 않았습니다. 디스크 공간이 부족한지 확인하세요.\r\r(%1)"_s.arg(
        engineText);
}

QString SqlErrorText(const QSqlError& error)
{
    QString text = (error.databaseText().isEmpty() ? error.text() : error.databaseText()).trimmed();
    const QString code = error.nativeErrorCode();
    // The server's: its first line without the "ERROR:" in front (the context lines that follow are for a
    // log, not for a message box), and its five-character state.
    for (const QStringView severity : {u"ERROR:", u"FATAL:"}) {
        if (text.startsWith(severity)) {
            text = text.mid(severity.size()).trimmed();
            if (const qsizetype end = text.indexOf(u'\n'); end > 0)
                text.truncate(end);
            return code == DiskFullState ? DiskWriteFailedText(text) : text;
        }
    }
    bool ok = false;
    // Extended codes keep the primary one in their low byte.
    const int primary = code.toInt(&ok) & 0xff;
    if (ok && (primary == SqliteIoError || primary == SqliteFull))
        return DiskWriteFailedText(text);
    return text;
}

void ThrowSqlError(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    if (code == SerializationState || code == DeadlockState)
        throw ConflictError(SqlErrorText(error));
    throw EngineError(SqlErrorText(error));
}

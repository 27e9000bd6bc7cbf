#include "SqlErrorText.h"

#include <QSqlError>

using namespace Qt::StringLiterals;

namespace {

// The engine's primary result codes of a write the disk refused.
constexpr int SqliteIoError = 10;
constexpr int SqliteFull = 13;

} // namespace

QString DiskWriteFailedText(const QString& engineText)
{
    return u"디스크에 쓰지 못해 저장하지 않았습니다. 디스크 공간이 부족한지 확인하세요.\r\r(%1)"_s.arg(
        engineText);
}

QString SqlErrorText(const QSqlError& error)
{
    const QString text = (error.databaseText().isEmpty() ? error.text() : error.databaseText()).trimmed();
    bool ok = false;
    // Extended codes keep the primary one in their low byte.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (ok && (code == SqliteIoError || code == SqliteFull))
        return DiskWriteFailedText(text);
    return text;
}

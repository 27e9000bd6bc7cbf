#pragma once

#include <QList>
#include <QString>

#include <functional>

class TDataSet;

// One row of a bulk screen's recipient grid.
struct SmsRecipient
{
    int row = 0; // the grid's row number, from 1
    bool checked = true;
    QString name;
    QString hp1, hp2, hp3;
    QString birthday; // "mm월dd일" or empty
    QString expiry;   // "mm월dd일" or empty
    QString result;   // "준비", "성공", "실패"
};

// One message of a send, in grid order.
struct SmsSendRecord
{
    int num = 0; // the grid row number
    QString name;
    QString hp1, hp2, hp3;
    QString message;
    QString phone; // the parts joined
};

namespace SendList {

inline const QString Ready = QStringLiteral("준비");
inline const QString Sent = QStringLiteral("성공");
inline const QString Failed = QStringLiteral("실패");
inline const QString NoName = QStringLiteral("회원");

// The recipients of a recipient list (fields Name and HandPhone, yBirthDay and EndDate where the list has
// them) in its order; members whose mobile number does not split are left out. progress(done, total) is
// called as rows are read.
QList<SmsRecipient> recipientsFrom(TDataSet& list, const std::function<void(int, int)>& progress = {});

// What an advertisement adds around every message (empty for other messages).
struct Frame
{
    QString prefix;
    QString suffix;
};

struct Built
{
    QList<SmsSendRecord> records;
    int overlongRow = 0; // the first row whose message is too long (then records is empty), else 0
};

// The messages of a send: the checked rows in order, each with the text personalised and framed; a number
// already in the list is skipped (the first row wins). A message longer than maxBytes stops the whole
// list: nothing is sent.
Built build(const QList<SmsRecipient>& rows, const QString& text, int maxBytes, const Frame& frame = {});

// "[12] 번 회원 메세지 길이 초과 "
QString overlongText(int row);

} // namespace SendList

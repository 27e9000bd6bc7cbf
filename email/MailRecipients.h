#pragma once

#include <QList>
#include <QString>

#include <functional>

class TDataSet;

// A member of a report's recipient list that the e-mail screen lists: the name ("없음" when empty) and an
// address that passes the address rule.
struct MailRecipient
{
    QString name;
    QString email;
};

namespace MailRecipients {

// Reads the list (fields Name and Email) from its first row, keeping the members whose address passes the
// rule; `progress` is told each row read. A list without an Email column gives nothing.
QList<MailRecipient> read(TDataSet& list, const std::function<void(int row, int count)>& progress = {});

} // namespace MailRecipients

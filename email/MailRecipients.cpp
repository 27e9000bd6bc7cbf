/*
 * Turns the dataset rows whose Email passes IsMailAddress into MailRecipient entries, in row
 * order, with a fixed name for a missing or empty Name.
 */
#include "MailRecipients.h"

#include "DataSet.h"
#include "Helpers.h"

using namespace Qt::StringLiterals;

QList<MailRecipient> MailRecipients::read(TDataSet& list, const std::function<void(int, int)>& progress)
{
    QList<MailRecipient> out;
    const int nameField = list.fieldIndex(u"Name"_s);
    const int emailField = list.fieldIndex(u"Email"_s);
    // An inactive dataset or one without an Email column returns before progress is ever called.
    if (!list.active() || emailField < 0)
        return out;
    const int count = list.recordCount();
    for (int row = 0; row < count; ++row) {
        const QString email = list.rowValue(row, emailField).toString();
        if (IsMailAddress(email)) {
            const QString name = nameField < 0 ? QString() : list.rowValue(row, nameField).toString();
            out << MailRecipient{name.isEmpty() ? u"없음"_s : name, email};
        }
        // progress counts every row, whether it was kept or skipped.
        if (progress)
            progress(row + 1, count);
    }
    return out;
}

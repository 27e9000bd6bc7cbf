/*
 * Applies the advertising rules to a message: it decides whether a message is an advertisement,
 * builds the mark and opt-out line around it, refuses a send that lacks a name or an opt-out
 * number, and checks night hours.
 */
#include "Advertising.h"

#include "MessageLibrary.h"

using namespace Qt::StringLiterals;

bool Advertising::isAdvertisement(bool marked, int theme, const QString& message)
{
    return marked || theme == MessageLibrary::AdvertisingTheme || message.startsWith(Mark);
}

SendList::Frame Advertising::frameFor(const QString& message, const QString& businessName,
                                      const QString& optOutNumber)
{
    SendList::Frame f;
    if (!message.startsWith(Mark))
        f.prefix = Mark + businessName.trimmed() + u' ';
    if (!message.contains(OptOutWord))
        f.suffix = u'\n' + OptOutWord + u' ' + optOutNumber.trimmed();
    return f;
}

QString Advertising::refusal(const QString& businessName, const QString& optOutNumber)
{
    // The opt-out number is checked first, so when both are empty NoOptOutText is returned.
    if (optOutNumber.trimmed().isEmpty())
        return NoOptOutText;
    if (businessName.trimmed().isEmpty())
        return NoNameText;
    return {};
}

bool Advertising::atNight(const QDateTime& moment)
{
    const QTime t = moment.time();
    return t >= QTime(21, 0) || t < QTime(8, 0);
}

QDateTime Advertising::nextMorning(const QDateTime& moment)
{
    // 23:30 on a day gives 08:00 of the next day; 03:00 gives 08:00 of the same day.
    const QDate day = moment.time() < QTime(8, 0) ? moment.date() : moment.date().addDays(1);
    return QDateTime(day, QTime(8, 0));
}

#pragma once

#include <QList>
#include <QString>

class TDatabase;
class TDm;

// A member who came without the card is found by the last four digits of the mobile number.
namespace ForgottenCard {

struct Match
{
    QString gono;
    QString name;
    QString handPhone;
    QString validity; // the period, the uses left, or the member kind
};

// Four digits, nothing else.
bool isLastFour(const QString& text);

// The index on the last four digits of HandPhone (separators left out), made when missing.
void ensureIndex(TDatabase& db);

// The members whose mobile number ends in these four digits, by name; through the index.
QList<Match> find(TDm& dm, const QString& lastFour);

// Makes the member current (the member table in member number order, as a card read leaves it).
bool go(TDm& dm, const QString& gono);

} // namespace ForgottenCard

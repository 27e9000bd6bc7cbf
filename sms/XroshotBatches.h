#pragma once

#include <QList>
#include <QString>

#include <functional>

class TDataSet;

// The recipients of the second service and the batches a send goes in.
namespace XroshotBatches {

struct Recipient
{
    int row = 0;
    bool checked = true;
    QString name;
    QString mobile; // digits, or empty
    QString other;  // digits, or empty
};

struct Batch
{
    QString text; // entries "name:number;"
    int count = 0;
};

constexpr int MaxEntries = 100;
constexpr int MaxBytes = 3300;
constexpr int MaxBatches = 100;
inline const QString TooManyText =
    QStringLiteral("동시 전송할 인원수가 허용범위를 초과하였습니다.\r\r분할하여 발송하시기 바랍니다.");

// A name fit for an entry: without blanks, ":" and ";" (nor control characters); "성명없음" if nothing is
// left.
QString entryName(const QString& name);
// The rows of a recipient list (fields Name, Tel1, HandPhone): a mobile number is kept with more than 9
// digits beginning "01", another number with more than 8 beginning "0"; rows with neither are left out.
QList<Recipient> recipientsFrom(TDataSet& list);

enum class Kind { Text = 1, Voice = 2 };
struct Built
{
    QList<Batch> batches;
    int entries = 0;
    bool tooMany = false; // more than 100 batches: nothing is sent
};
// The checked rows in batches of at most 100 entries and 3,300 bytes. A text message goes to the mobile
// number; a voice message to the other number when preferOther (else the mobile), falling back to the
// one there is.
Built build(const QList<Recipient>& rows, Kind kind, bool preferOther);

} // namespace XroshotBatches

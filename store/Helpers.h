#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// Small helpers that many screens and rules share.

// A date text "YYYY-MM-DD" once blanks are removed (a single blank, the empty date of a new member, is not).
// The date of a valid date text, else an invalid date.
QDate DateFromText(const QString& text);
bool IsValidDateText(const QString& text);

// Today, this month and now from the program's clock, in the program's text forms.
QString TodayText();                 // "YYYY-MM-DD"
QString MonthText();                 // "YYYY-MM"
QString TimeText();                  // "hh:mm"
QString DateText(const QDate& date); // "YYYY-MM-DD", empty for an invalid date

// "일" .. "토", Sunday first; empty for an invalid date.
QString WeekdayLetter(const QDate& date);

// The text of the standard error shown when a text is not a whole number where one is read.
QString ConversionErrorText(const QString& text);
// The same where an amount (a real number) is read.
QString FloatConversionErrorText(const QString& text);

struct ResidentCheck
{
    bool ok = false;
    QString birthDate; // "YYYY-MM-DD"
    QString sex;       // "남" or "여"
    int age = 0;       // Korean age: this year - birth year + 1
    // Set when a non-digit stood where a digit is read: the conversion error the caller shows.
    QString error;
    // A whole number of digits whose check digit does not match.
    bool wrongCheckDigit = false;
};

// Resident registration number "YYMMDD-SNNNNNN": check digit, sex and century from the eighth character,
// birth date and age. Passes only with a right check digit, an eighth character of 1 to 4 and a real date,
// so a passing check always has every result to fill in.
ResidentCheck CheckResidentNo(const QString& text);

// `text` without every occurrence of `part`.
QString RemoveText(const QString& text, const QString& part);
// `text` without `part` once at its start, or at its end, when it stands there.
QString CutPrefix(const QString& text, const QString& part);
QString CutSuffix(const QString& text, const QString& part);
// Every occurrence replaced, left to right; the inserted text is not scanned again.
QString ReplaceText(const QString& text, const QString& oldPart, const QString& newPart);

struct PhoneParts
{
    QString area;
    QString exchange;
    QString line;
    bool ok = false;
};

// Area code, exchange and the last four digits of a telephone number; ok when the exchange has 3 or 4 digits.
PhoneParts SplitPhoneNumber(const QString& text);

bool IsMailAddress(const QString& text);

// The program's version, four numbers joined by dots; "알수없음" when it cannot be read.
QString ProgramVersionText();
QString ProgramVersionText(const QString& declared);

// True when the computer's host name resolves and its last address is not a loopback address.
// The lookup gives the addresses of the local host name as text, empty when it does not resolve.
using HostLookup = std::function<QStringList()>;
bool IsNetworkPresent();
bool IsNetworkPresent(const HostLookup& lookup);

#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class TDm;
class TTable;

// The rules of the cash book ("금전출납부"): book order, running balances, the period's totals, deletions.
namespace CashBook {

// An entry's place in book order: by date, then by entry number.
struct Position
{
    QString date;
    int num = 0;
    bool operator<(const Position& other) const
    {
        return date != other.date ? date < other.date : num < other.num;
    }
};

// Monday and Sunday of the week of `day`.
std::pair<QDate, QDate> weekOf(const QDate& day);

struct Totals
{
    double income = 0;
    double expense = 0;
    double difference() const { return income - expense; }
};
// The income and expense of the entries from <= GDate <= to.
Totals periodTotals(TDm& dm, const QString& from, const QString& to);

using Progress = std::function<void(int done, int total)>;

// Balances: each entry's Janpay is the one before it in book order plus its Inpay minus its Outpay (the
// first entry's, its Inpay minus its Outpay). Recomputing from a position rewrites the balances from there
// to the end of the book (and from any entry saved earlier in this process without its balance, if that
// lies before it): the result is that of walking the whole book. One transaction (or the caller's). Answers
// the entries visited. The balances are written past Dm's Account component: whoever shows it refreshes it
// (the ledger reloads its list after each change). Throws EngineError.
int recomputeFrom(TDm& dm, const Position& from, const Progress& progress = {});
// The whole book ("고침").
int recomputeAll(TDm& dm, const Progress& progress = {});
// An entry saved without its balance ("계속F8"): the next recomputation of this book starts no later
// than it.
void leftUnbalanced(TDm& dm, const Position& at);
std::optional<Position> unbalancedFrom(TDm& dm);

// Posts Dm's Account component (appending or editing an entry) and brings the balances up to date from
// the earlier of the entry's old and new places; one transaction. With Balances::Later ("계속F8") the entry
// keeps its balance 0 and the next recomputation starts no later than it. The places are those of the entry
// posted, wherever the component's cursor is left (a period shown may not hold the entry). Throws
// EngineError; nothing is saved then.
enum class Balances { Now, Later };
void postEntry(TDm& dm, Balances balances = Balances::Now, const Progress& progress = {});

// Deleting one entry by its number, with the balances after it; one transaction. false when there is no
// such entry. Throws EngineError.
bool deleteEntry(TDm& dm, int num, const Progress& progress = {});

// The period deletion: the entries from <= GDate <= to go, one summary entry ("0000", "자료삭제", the two
// dates as typed joined by "~", their totals) dated today takes their place, and the balances follow; all
// in one transaction. Throws EngineError.
void deletePeriod(TDm& dm, const QString& from, const QString& to, const Progress& progress = {});
inline constexpr char16_t SummaryCode[] = u"0000";
inline constexpr char16_t SummaryName[] = u"자료삭제";

// Account codes: four digits. The code a typed text stands for ("3" -> "0003"), empty when it is not a
// number; the account nearest at or after it (the first account for text that is not a number).
QString codeOf(const QString& typed);
void findNearestCode(TTable& accounts, const QString& typed);
// The code of a new account: the last account's plus one, "0001" in an empty chart.
QString nextCode(TTable& accounts);

} // namespace CashBook

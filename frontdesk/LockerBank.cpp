/*
 * Runs the locker commands of the personal and club banks against the Raca1 and Raca2 tables,
 * GoMast and the locker log. open reads one locker and classifies it as refused, missing, free or
 * rented for the dialog. assign, change and giveBack then write the locker, the member's locker
 * field and a log row inside one shared transaction. create and reset rebuild or empty a whole
 * bank. Each command refreshes the bank's table afterwards, but only when that table is open.
 */
#include "LockerBank.h"

#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"
#include "SalePosting.h"

using namespace Qt::StringLiterals;

namespace {

bool personal(LockerBank::Bank bank)
{
    return bank == LockerBank::Bank::Personal;
}

// Member and locker log tables go through the shared sale posting, so their writes commit together
// or not at all.
template <typename Work> void together(TDm& dm, Work work)
{
    SalePosting::together(dm, {dm.DbGomast, dm.DbRacaUsed}, work);
}

void writeLocker(TDm& dm, LockerBank::Bank bank, const LockerBank::Deal& d, bool rented)
{
    TQuery q(dm.Database);
    q.setSql(u"UPDATE "_s + LockerBank::tableName(bank) +
             u" SET Status = :status, Gono = :gono, Name = :name, sDate = :sDate, eDate = :eDate, "
             u"Pay = :pay, prePay = :prePay WHERE RacaNo = :racaNo"_s);
    // Freeing a locker clears its holder, dates and amounts while keeping its number.
    q.setParam(u"status"_s, rented);
    q.setParam(u"gono"_s, rented ? d.gono : QString());
    q.setParam(u"name"_s, rented ? d.name : QString());
    q.setParam(u"sDate"_s, rented ? d.sDate : QString());
    q.setParam(u"eDate"_s, rented ? d.eDate : QString());
    q.setParam(u"pay"_s, rented ? d.pay : 0.0);
    q.setParam(u"prePay"_s, rented ? d.prePay : 0.0);
    q.setParam(u"racaNo"_s, d.racaNo);
    // A count other than one means no locker has that number. The throw ends the enclosing
    // transaction without its writes.
    if (q.execSql() != 1)
        throw EngineError(u"라카 %1번이 없습니다."_s.arg(d.racaNo));
}

// The log row of an assignment or a refund, on the member the log follows.
void logDeal(TDm& dm, const QString& kind, const LockerBank::Deal& d, double pay, double prePay)
{
    TTable& used = *dm.DbRacaUsed;
    used.append();
    used.field(u"Gubun"_s).setAsString(kind);
    used.field(u"GDate"_s).setAsString(TodayText());
    used.field(u"GMonth"_s).setAsString(MonthText());
    used.field(u"Gtime"_s).setAsString(TimeText());
    used.field(u"RacaNo"_s).setAsInteger(d.racaNo);
    used.field(u"Gono"_s).setAsString(d.gono);
    used.field(u"Name"_s).setAsString(d.name);
    used.field(u"sDate"_s).setAsString(d.sDate);
    used.field(u"eDate"_s).setAsString(d.eDate);
    used.field(u"Pay"_s).setAsFloat(pay);
    used.field(u"PrePay"_s).setAsFloat(prePay);
    used.post();
}

// Moves the desk to the holder; false when no member has the number.
bool findHolder(TDm& dm, const QString& gono)
{
    // The current member row is used when it already has the number; otherwise the table is
    // searched for it.
    TTable& members = *dm.DbGomast;
    if (members.recNo() >= 0 && members.field(u"Gono"_s).asString() == gono)
        return true;
    return !gono.isEmpty() && members.locate(u"Gono"_s, gono);
}

void setMemberLocker(TDm& dm, LockerBank::Bank bank, int racaNo)
{
    TTable& members = *dm.DbGomast;
    members.edit();
    members.field(LockerBank::memberField(bank)).setAsInteger(racaNo);
    members.post();
}

} // namespace

LockerBank::Bank LockerBank::bankOf(int number)
{
    // Only 2 means club; every other number, such as 0 or 3, means personal.
    return number == 2 ? Bank::Club : Bank::Personal;
}

QString LockerBank::tableName(Bank bank)
{
    return personal(bank) ? u"Raca1"_s : u"Raca2"_s;
}

QString LockerBank::memberField(Bank bank)
{
    return personal(bank) ? u"RacaNo1"_s : u"RacaNo2"_s;
}

TTable* LockerBank::table(TDm& dm, Bank bank)
{
    return personal(bank) ? dm.DbRaca1 : dm.DbRaca2;
}

QString LockerBank::caption(Bank bank)
{
    return personal(bank) ? u"개인 라카"_s : u"클럽 라카"_s;
}

QString LockerBank::notCreatedText(Bank bank)
{
    return personal(bank) ? u"개인 라카가 생성되지 않았습니다.\r\r개인 라카를 생성하세요"_s
                          : u"클럽 라카가 생성되지 않았습니다.\r\r클럽 라카를 생성하세요"_s;
}

QString LockerBank::resetQuestion(Bank bank)
{
    return personal(bank) ? u"개인 라카의 모든 자료가 삭제됩니다.\r\r삭제 할까요?"_s
                          : u"클럽 라카의 모든 자료가 삭제됩니다.\r\r삭제 할까요?"_s;
}

void LockerBank::create(TDm& dm, Bank bank)
{
    const QString name = tableName(bank);
    {
        TTransaction tx(dm.Database);
        // The bank is emptied and refilled in one transaction. The recursive statement counts from
        // 1 up to the bound Size and inserts each number as free with zero amounts.
        dm.Database.exec(u"DELETE FROM "_s + name);
        // One statement makes the whole bank: numbers 1 to 1620, all free.
        dm.Database.exec(u"INSERT INTO "_s + name +
                             u" (RacaNo, Status, Pay, prePay) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                             u"SELECT i + 1 FROM n WHERE i < ?) SELECT i, ?, 0, 0 FROM n"_s,
                         {Size, false});
        tx.commit();
    }
    TTable* t = table(dm, bank);
    if (t->active())
        t->refresh();
}

bool LockerBank::reset(TDm& dm, Bank bank)
{
    if (!Dialogs::confirmDeletion(resetQuestion(bank)))
        return false;
    // Any pending member edit is dropped before the bulk update rewrites every member's locker
    // field to 0.
    dm.DbGomast->cancel();
    {
        TTransaction tx(dm.Database);
        dm.Database.exec(u"DELETE FROM "_s + tableName(bank));
        TQuery q(dm.Database);
        q.setSql(u"Update Gomast Set "_s + memberField(bank) + u" = 0"_s);
        q.execSql();
        tx.commit();
    }
    TTable* t = table(dm, bank);
    if (t->active())
        t->refresh();
    if (dm.DbGomast->active())
        dm.DbGomast->refresh();
    return true;
}

LockerBank::Opening LockerBank::open(TDm& dm, Bank bank, int racaNo)
{
    Opening out;
    if (!LockerPage::bankExists(dm, bank)) {
        out.kind = Opening::Kind::Refused;
        out.message = notCreatedText(bank);
        return out;
    }
    TQuery q(dm.Database);
    q.setSql(u"SELECT Status, Gono, Name, sDate, eDate, Pay, prePay FROM "_s + tableName(bank) +
             u" WHERE RacaNo = :racaNo"_s);
    q.setParam(u"racaNo"_s, racaNo);
    q.open();
    // A locker number not in the table leaves the kind Missing with an empty deal.
    if (q.isEmpty())
        return out;
    out.deal.racaNo = racaNo;
    // A rented locker is shown as stored, whoever the current member is.
    if (q.field(u"Status"_s).asBoolean()) {
        out.kind = Opening::Kind::Rented;
        out.deal.gono = q.field(u"Gono"_s).asString();
        out.deal.name = q.field(u"Name"_s).asString();
        out.deal.sDate = q.field(u"sDate"_s).asString();
        out.deal.eDate = q.field(u"eDate"_s).asString();
        out.deal.pay = q.field(u"Pay"_s).asFloat();
        out.deal.prePay = q.field(u"prePay"_s).asFloat();
        return out;
    }
    TTable& members = *dm.DbGomast;
    if (members.isEmpty() || members.recNo() < 0) {
        out.kind = Opening::Kind::Refused;
        out.message = u"라카를 부여할 회원이 없습니다.\r\r회원을 먼저 선택하세요."_s;
        return out;
    }
    const QString gono = members.field(u"Gono"_s).asString();
    // The bank is checked only when the member's field shows a locker. The member is refused when
    // the bank holds any locker under this member number.
    if (members.field(memberField(bank)).asInteger() != 0) {
        TQuery held(dm.Database);
        held.setSql(u"SELECT Count(*) as CNT FROM "_s + tableName(bank) + u" WHERE gono = :gono"_s);
        held.setParam(u"gono"_s, gono);
        held.open();
        if (held.field(u"CNT"_s).asInteger() >= 1) {
            out.kind = Opening::Kind::Refused;
            out.message = u"이미 다른 라카를 사용중인 회원입니다."_s;
            return out;
        }
    }
    // A free locker is offered to the current member, with the member's own start and end dates as
    // its period.
    out.kind = Opening::Kind::Free;
    out.deal.gono = gono;
    out.deal.name = members.field(u"Name"_s).asString();
    out.deal.sDate = members.field(u"StartDate"_s).asString();
    out.deal.eDate = members.field(u"EndDate"_s).asString();
    return out;
}

void LockerBank::assign(TDm& dm, Bank bank, const Deal& deal)
{
    together(dm, [&] {
        writeLocker(dm, bank, deal, true);
        // The locker is written even when no member has the number; then only the member's locker
        // field is skipped.
        if (findHolder(dm, deal.gono))
            setMemberLocker(dm, bank, deal.racaNo);
        logDeal(dm, u"판매"_s, deal, deal.pay, deal.prePay);
    });
    if (TTable* t = table(dm, bank); t->active())
        t->refresh();
}

void LockerBank::change(TDm& dm, Bank bank, const Deal& deal)
{
    // Only the locker row is rewritten: the member's field and the log stay as they are.
    together(dm, [&] { writeLocker(dm, bank, deal, true); });
    if (TTable* t = table(dm, bank); t->active())
        t->refresh();
}

QString LockerBank::giveBack(TDm& dm, Bank bank, const Deal& deal)
{
    // The holder is looked up before the transaction, so a missing holder changes nothing.
    if (!findHolder(dm, deal.gono))
        return u"에러 고객번호를 찾을수 없습니다."_s;
    together(dm, [&] {
        setMemberLocker(dm, bank, 0);
        // The refund is logged only for a paid deposit, as zero pay and the deposit negated: a
        // prePay of 10,000 logs -10,000.
        if (deal.prePay > 0)
            logDeal(dm, u"환불"_s, deal, 0, -deal.prePay);
        writeLocker(dm, bank, deal, false);
    });
    if (TTable* t = table(dm, bank); t->active())
        t->refresh();
    return {};
}

Dialogs::Question LockerBank::giveBackQuestion(const Deal& deal)
{
    // The locker number is padded to four digits, so 7 shows as "0007".
    return {Dialogs::Kind::Question,
            {},
            u"%1번 라카를 회수합니다.\r\r회수 할까요?"_s.arg(deal.racaNo, 4, 10, QChar(u'0')),
            true};
}

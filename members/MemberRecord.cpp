#include "MemberRecord.h"

#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"
#include "MemberNumber.h"
#include "MemberStatus.h"

using namespace Qt::StringLiterals;

bool MemberRecord::isBlankName(const QString& name)
{
    // Full-width blanks are typed in Korean input mode too.
    for (const QChar c : name) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

void MemberRecord::appendNew(TDm& dm, const QString& gono, const QString& name)
{
    TTable& m = *dm.DbGomast;
    m.append();
    m.field(u"Gono"_s).setAsString(gono);
    m.field(u"Name"_s).setAsString(name);
    m.field(u"Gubun"_s).setAsString(MemberKinds::Period);
    // The kind's status is decided on confirmation; until then the row says false.
    m.field(u"Status"_s).setAsString(u"F"_s);
    for (const QString& f :
         {u"Incount"_s, u"Outcount"_s, u"Jancount"_s, u"OutPay"_s, u"BonusJanPay"_s, u"MiPay"_s, u"Nai"_s})
        m.field(f).setAsFloat(0);
    m.field(u"FirstDate"_s).setAsString(TodayText());
    m.field(u"LastDate"_s).setAsString(TodayText());
    // A single blank: no period yet, and not a valid date.
    m.field(u"StartDate"_s).setAsString(u" "_s);
    m.field(u"EndDate"_s).setAsString(u" "_s);
    m.field(u"Dmto"_s).setAsString(u"자택"_s);
    m.field(u"Dmyn"_s).setAsString(u"발송함"_s);
}

const QStringList& MemberRecord::nameTables()
{
    static const QStringList tables{u"Inout"_s,    u"Inout3"_s,   u"Raca1"_s, u"Raca2"_s,
                                    u"RacaUsed"_s, u"Registry"_s, u"Visit"_s};
    return tables;
}

void MemberRecord::postWithName(TDm& dm)
{
    TTable& m = *dm.DbGomast;
    const bool inserting = m.state() == TDataSet::State::Insert;
    QVariantList values;
    for (int i = 0; i < m.fieldCount(); ++i)
        values << m.value(i);

    try {
        TTransaction tx(dm.Database);
        if (inserting && dm.Database.isServer()) {
            // Two desks may have handed out the same next number: the first to save keeps it.
            dm.Database.lockForWrites(u"GoMast"_s);
            const QString wanted = m.field(u"Gono"_s).asString();
            if (MemberNumber::inUse(dm, wanted))
                throw EngineError(
                    u"고객번호 %1은(는) 다른 자리에서 먼저 등록되었습니다. 번호를 바꾸어 저장하세요."_s.arg(
                        wanted));
        }
        m.post();
        const QString gono = m.field(u"Gono"_s).asString();
        const QString name = m.field(u"Name"_s).asString();
        TQuery q(dm.Database);
        for (const QString& table : nameTables()) {
            // Table names come from the fixed list above; the values are bound.
            q.setSql(u"UPDATE "_s + table + u" SET Name = :Name WHERE Gono = :Gono"_s);
            q.setParam(u"Name"_s, name);
            q.setParam(u"Gono"_s, gono);
            q.execSql();
        }
        tx.commit();
    } catch (const ChangedElsewhereError&) {
        // Another desk changed or removed the member meanwhile: the screen shows its values.
        throw;
    } catch (const EngineError&) {
        // The rollback has read every component anew and dropped the row's edit: give it back, so the
        // screen goes on with what the operator entered.
        if (inserting)
            m.append();
        else
            m.edit();
        for (int i = 0; i < m.fieldCount(); ++i) {
            if (m.fieldDef(i).type != FieldType::AutoInc)
                m.setBufferValue(i, values[i]);
        }
        throw;
    }
    for (const QString& table : nameTables()) {
        if (TTable* t = dm.table(table))
            t->refresh();
    }
}

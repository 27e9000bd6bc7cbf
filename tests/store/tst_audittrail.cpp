/*
 * Checks that each audited change writes one entry in the same transaction as the change, and that
 * entries then stay fixed. Each test gets a fresh data module with the clock fixed and a logged-in
 * operator, whose name becomes the first field of every entry. Saves and removes go through the
 * data module's tables. The results are read back through entries(), which lists rows in the order
 * they were written. An audit scope supplies the screen name; where none is open, the screen field
 * is empty.
 */
#include "AppState.h"
#include "AuditTrail.h"
#include "Clock.h"
#include "Dm.h"
#include "EngineError.h"
#include "TestDataModule.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// The audit trail: written with each change of an audited table in its transaction, never changed after.
class TestAuditTrail : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDataModule> t;

    TDm& dm() { return *t->dm; }

    // Entries as "operator|screen|table|row|action|changes", oldest first.
    QStringList entries()
    {
        QStringList out;
        QSqlQuery q(dm().Database.connection());
        // Ordering by Num keeps insertion order, so each test can compare against a list of
        // entries written in sequence.
        q.exec(u"SELECT Operator, Screen, TableName, RowKey, Action, Changes FROM AuditLog ORDER BY Num"_s);
        while (q.next()) {
            QStringList parts;
            for (int i = 0; i < 6; ++i)
                parts << q.value(i).toString();
            out << parts.join(u'|');
        }
        return out;
    }

private Q_SLOTS:
    void init()
    {
        t = std::make_unique<TestDataModule>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        QVERIFY(t->dm);
        OperatorName = u"김직원"_s;
        LoggedIn = true;
    }
    void cleanup()
    {
        t.reset();
        // Resetting the operator and login here means each test starts with only what init() sets.
        OperatorName.clear();
        LoggedIn = false;
    }

    void postsAndDeletesOfAuditedTablesLeaveEntries()
    {
        // While this scope lives, every entry records 회원관리 as its screen.
        const AuditTrail::Scope scope(u"회원관리"_s);
        TTable& m = *dm().DbGomast;
        m.append();
        m.field(u"Gono"_s).setAsString(u"000001"_s);
        m.field(u"Gubun"_s).setAsString(u"기간회원"_s);
        m.field(u"Juno"_s).setAsString(u"800315-1357913"_s);
        m.field(u"MiPay"_s).setAsFloat(0);
        m.field(u"Tel1"_s).setAsString(u"02-111-2222"_s);
        m.post();
        // The row key combines the posted key and Gono, e.g. "7 / 000001" if postedKey() returns
        // 7.
        const QString row = QString::number(m.postedKey()) + u" / 000001"_s;
        m.edit();
        m.field(u"Tel1"_s).setAsString(u"02-333-4444"_s); // nothing worth tracing: no entry
        m.post();
        m.edit();
        m.field(u"MiPay"_s).setAsFloat(5000);
        m.field(u"EndDate"_s).setAsString(u"2027-01-31"_s);
        m.post();
        // A table without money or removals of note leaves nothing.
        dm().DbSangMast->append();
        dm().DbSangMast->field(u"Pay"_s).setAsFloat(1000);
        dm().DbSangMast->post();
        // The removal entry lists the last saved values, so it shows MiPay 5000 and the EndDate
        // from the second edit.
        m.remove();

        QCOMPARE(
            entries(),
            (QStringList{
                u"김직원|회원관리|GoMast|%1|추가|Gono: 000001, Gubun: 기간회원, MiPay: 0"_s.arg(row),
                u"김직원|회원관리|GoMast|%1|수정|MiPay: 0 → 5000, EndDate: (없음) → 2027-01-31"_s.arg(row),
                u"김직원|회원관리|GoMast|%1|삭제|Gono: 000001, Gubun: 기간회원, MiPay: 5000, "
                "EndDate: 2027-01-31"_s.arg(row)}));
        // The resident number never reaches the trail, whole or masked.
        QVERIFY(!entries().join(u' ').contains(u"800315"_s));
        QCOMPARE(dm().Database.scalar(u"SELECT ADate || ' ' || ATime FROM AuditLog LIMIT 1"_s).toString(),
                 u"2026-12-17 10:00:00"_s);
    }

    // The entry cannot be written: the change is not written either, and the screen's values stay in the
    // component for another try.
    void changeAndEntryGoTogether()
    {
        TTable& m = *dm().DbGomast;
        // With AuditLog renamed, the entry insert fails, and the member insert in the same
        // transaction must fail with it.
        dm().Database.exec(u"ALTER TABLE AuditLog RENAME TO AuditLogAside"_s);
        m.append();
        m.field(u"Gono"_s).setAsString(u"000009"_s);
        QVERIFY_THROWS_EXCEPTION(EngineError, m.post());
        // After the failed post, the record stays in Insert state with its typed values, so
        // calling post() again after the restore saves it without re-entering anything.
        QCOMPARE(m.state(), TDataSet::State::Insert);
        QCOMPARE(m.field(u"Gono"_s).asString(), u"000009"_s);
        QCOMPARE(dm().Database.scalar(u"SELECT count(*) FROM GoMast"_s).toInt(), 0);
        dm().Database.exec(u"ALTER TABLE AuditLogAside RENAME TO AuditLog"_s);
        m.post();
        QCOMPARE(dm().Database.scalar(u"SELECT count(*) FROM GoMast"_s).toInt(), 1);
        QCOMPARE(entries().size(), 1);
    }

    void entriesAreNeverChangedAndOnlyTheMasterClearsOldOnes()
    {
        TTable& v = *dm().DbVisit;
        v.append();
        v.field(u"Gono"_s).setAsString(u"000001"_s);
        v.post();
        v.emptyTable();
        QCOMPARE(entries().last(), u"김직원||Visit||전체삭제|1건"_s);

        QVERIFY_THROWS_EXCEPTION(EngineError, dm().Database.exec(u"UPDATE AuditLog SET Changes = ''"_s));
        QVERIFY_THROWS_EXCEPTION(EngineError, dm().Database.exec(u"DELETE FROM AuditLog"_s));
        QVERIFY_THROWS_EXCEPTION(EngineError, AuditTrail::purgeBefore(dm().Database, QDate(2027, 1, 1)));
        QCOMPARE(entries().size(), 2);

        // Moving the clock to 2027-03-02 dates the next entry after the 2027-01-01 cutoff, so that
        // purge keeps it.
        Clock::setFixed(QDateTime(QDate(2027, 3, 2), QTime(9, 0)));
        v.append();
        v.field(u"Gono"_s).setAsString(u"000002"_s);
        v.post();
        OperatorName = u"마스터"_s;
        // The count of 2 covers the two 2026 entries. A new entry keyed by the cutoff date records
        // the clean-up.
        QCOMPARE(AuditTrail::purgeBefore(dm().Database, QDate(2027, 1, 1)), 2);
        QStringList left = entries();
        QCOMPARE(left.size(), 2);
        QVERIFY(left[0].startsWith(u"김직원||Visit|"_s));
        QCOMPARE(left[1], u"마스터||AuditLog|2027-01-01|감사 기록 정리|2027-01-01 이전 2건"_s);
        // A recorded clean-up covers only its own dates.
        QVERIFY_THROWS_EXCEPTION(EngineError, dm().Database.exec(u"DELETE FROM AuditLog"_s));
        QCOMPARE(entries().size(), 2);

        // A date past today clears all before it but its own entry, and covers nothing written after it.
        QCOMPARE(AuditTrail::purgeBefore(dm().Database, QDate(2027, 3, 3)), 2);
        // Both removed entries are dated before 2027-03-03: the 2027-03-02 visit and the previous
        // clean-up record.
        QCOMPARE(entries(), QStringList{u"마스터||AuditLog|2027-03-03|감사 기록 정리|2027-03-03 이전 2건"_s});
        v.append();
        v.field(u"Gono"_s).setAsString(u"000003"_s);
        v.post();
        // The new visit entry is not covered by the clean-up record, so deleting it is still
        // refused.
        QVERIFY_THROWS_EXCEPTION(
            EngineError, dm().Database.exec(u"DELETE FROM AuditLog WHERE Action <> '감사 기록 정리'"_s));
        QCOMPARE(entries().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestAuditTrail)
#include "tst_audittrail.moc"

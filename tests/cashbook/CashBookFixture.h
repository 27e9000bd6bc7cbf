/*
 * Sets up a test data module with a fixed clock, lets tests post cash-book entries to the Account
 * table and accounts to the Gaejung table, and reads the book back in date then number order. open
 * must run before any other call, and close drops the module and the fixed clock. wrongBalances
 * recomputes the running balance over the whole book and lists every row whose stored Janpay
 * differs.
 */
#pragma once

#include "CashBook.h"
#include "Clock.h"
#include "Dm.h"
#include "TestDataModule.h"

#include <QTest>

// A data module with a cash book to fill: entries, accounts, and the book read back in book order.
struct CashBookFixture
{
    std::unique_ptr<TestDataModule> t;
    // Points into t's module, so it is valid only between open and close.
    TDm* dm = nullptr;

    void open()
    {
        t = std::make_unique<TestDataModule>();
        dm = t->dm.get();
        // A fixed clock gives every run the same current day and time.
        Clock::setFixed(QDateTime(QDate(2024, 3, 13), QTime(10, 30))); // a Wednesday
    }
    void close()
    {
        t.reset();
        dm = nullptr;
        // Restores the real clock so later tests are not held at the fixed time.
        Clock::reset();
    }

    // One entry posted as the screens post it, its balance 0; answers its number.
    int add(const QString& date, double in, double out, const QString& code = QStringLiteral("0001"),
            const QString& name = QStringLiteral("회비"), const QString& text = QString())
    {
        TTable* a = dm->DbAccount;
        // Opens the table on first use, so callers need not open it.
        if (!a->active())
            a->open();
        a->append();
        a->field(QStringLiteral("GDate")).setAsString(date);
        a->field(QStringLiteral("GaejungCode")).setAsString(code);
        a->field(QStringLiteral("GaejungName")).setAsString(name);
        a->field(QStringLiteral("InOutText")).setAsString(text);
        a->field(QStringLiteral("Inpay")).setAsFloat(in);
        a->field(QStringLiteral("Outpay")).setAsFloat(out);
        a->field(QStringLiteral("Janpay")).setAsFloat(0);
        a->post();
        // Read after post, so this is the number the stored row carries.
        return a->field(QStringLiteral("Num")).asInteger();
    }

    void addAccount(const QString& code, const QString& name, const QString& kind)
    {
        TTable* g = dm->DbGaejung;
        if (!g->active())
            g->open();
        g->append();
        g->field(QStringLiteral("GaejungCode")).setAsString(code);
        g->field(QStringLiteral("GaejungName")).setAsString(name);
        g->field(QStringLiteral("InorOut")).setAsString(kind);
        g->post();
    }

    struct Entry
    {
        int num;
        QString date;
        QString code;
        QString name;
        QString text;
        double in;
        double out;
        double balance;
    };
    QList<Entry> book()
    {
        TQuery q(dm->Database);
        q.setSql(
            QStringLiteral("SELECT Num, GDate, GaejungCode, GaejungName, InOutText, Inpay, Outpay, Janpay "
                           "FROM Account ORDER BY GDate, Num"));
        q.open();
        QList<Entry> out;
        // Field indexes follow the SELECT list: 0 is Num through 7 is Janpay.
        for (q.first(); !q.eof(); q.next())
            out.append({q.field(0).asInteger(), q.field(1).asString(), q.field(2).asString(),
                        q.field(3).asString(), q.field(4).asString(), q.field(5).asFloat(),
                        q.field(6).asFloat(), q.field(7).asFloat()});
        return out;
    }
    // The balances as the whole-book walk gives them, beside the stored ones; "" when they agree.
    QString wrongBalances()
    {
        double running = 0;
        QStringList wrong;
        for (const Entry& e : book()) {
            // E.g. rows with in 100 then out 30 give running 100, then 70.
            running = running + e.in - e.out;
            // Exact comparison; a row stored as 0 where 70 is expected adds "<date> <num>: 0 !=
            // 70".
            if (e.balance != running)
                wrong << QStringLiteral("%1 %2: %3 != %4").arg(e.date).arg(e.num).arg(e.balance).arg(running);
        }
        return wrong.join(QLatin1Char('\n'));
    }
    double balanceOf(int num)
    {
        for (const Entry& e : book()) {
            if (e.num == num)
                return e.balance;
        }
        // Returned when no row has that number.
        return -1e18;
    }
};

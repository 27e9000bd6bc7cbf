#pragma once

#include "Cp949.h"
#include "ProgramFolder.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTest>

// The fake client library of the text message service, put beside the program under the name the loader
// looks for. Answers are scripted per export; every call is read back with its arguments.
class FakeSurem
{
public:
    explicit FakeSurem(const QString& fileName = QStringLiteral("libsurem.so"), bool install = true)
        : m_script(ProgramFolder::file(QStringLiteral("surem-script.txt")))
    {
        qputenv("FAKE_SUREM_SCRIPT", QFile::encodeName(m_script));
        QFile::remove(m_script);
        QFile::remove(m_script + QStringLiteral(".log"));
        QFile(m_script).open(QIODevice::WriteOnly);
        if (install)
            installAs(fileName);
    }

    static bool installAs(const QString& fileName)
    {
        return QFile::copy(QStringLiteral(FAKE_SUREM_PATH), ProgramFolder::file(fileName));
    }

    static QByteArray hex(const QString& text) { return Cp949::encode(text).toHex(); }

    // One answer of an export: "result" and out-values such as "balance=50", "name=" + hex(...).
    void answer(const QString& exportName, int result, const QStringList& outs = {})
    {
        QFile f(m_script);
        QVERIFY(f.open(QIODevice::Append));
        QByteArray line = exportName.toLatin1() + '\t' + QByteArray::number(result);
        for (const QString& o : outs)
            line += '\t' + o.toLatin1();
        f.write(line + '\n');
    }

    struct Call
    {
        QString name;
        QList<QByteArray> args; // texts as their CP949 bytes, numbers in decimal
        QString text(int i) const { return Cp949::decode(args.value(i)); }
        int number(int i) const { return args.value(i).toInt(); }
    };

    // The calls so far; texts come back decoded from hex.
    QList<Call> calls(const QString& only = {}) const
    {
        QList<Call> out;
        QFile f(m_script + QStringLiteral(".log"));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const QList<QByteArray> lines = f.readAll().split('\n');
        for (const QByteArray& line : lines) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> fields = line.split('\t');
            Call c;
            c.name = QString::fromLatin1(fields.first());
            if (!only.isEmpty() && c.name != only)
                continue;
            for (qsizetype i = 1; i < fields.size(); ++i)
                c.args << (isNumberArg(c.name, int(i - 1)) ? fields[i] : QByteArray::fromHex(fields[i]));
            out << c;
        }
        return out;
    }

private:
    static bool isNumberArg(const QString& name, int i)
    {
        if (name == QStringLiteral("SMSClose"))
            return true;
        if (name == QStringLiteral("SMSSend"))
            return i < 4;
        if (name == QStringLiteral("UserCashCheck"))
            return i == 2;
        if (name == QStringLiteral("SMSUnitSend"))
            return i == 14;
        return false;
    }

    QString m_script;
};

#pragma once

#include "Database.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

// Rows of "SELECT a || '|' || b ... <rest>" as SQLite's own concatenation prints them (a real with its
// ".0", a boolean as 0 or 1, NULL as nothing), whichever engine holds the data: the columns are read one by
// one and joined here with the literals that stood between them ('|', ' ', ...).
inline QStringList joinedRowList(TDatabase& db, const QString& concatenation, const QString& rest,
                                 const QVariantList& values = {})
{
    static const QRegularExpression literal(QStringLiteral("\\s*\\|\\|\\s*'([^']*)'\\s*\\|\\|\\s*"));
    static const QRegularExpression trailingZeros(QStringLiteral("(\\.\\d*?[1-9])0+$"));
    QStringList columns;
    QStringList between;
    qsizetype from = 0;
    for (auto it = literal.globalMatch(concatenation); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        columns << concatenation.mid(from, m.capturedStart() - from);
        between << m.captured(1);
        from = m.capturedEnd();
    }
    columns << concatenation.mid(from);
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT ") + columns.join(u", ") + u' ' + rest);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    QStringList rows;
    if (!q.exec())
        return rows;
    while (q.next()) {
        QString out;
        for (int i = 0; i < columns.size(); ++i) {
            if (i > 0)
                out += between[i - 1];
            const QVariant v = q.value(i);
            if (v.isNull())
                continue;
            if (v.typeId() == QMetaType::Double)
                out += QString::number(v.toDouble(), 'f', v.toDouble() == qint64(v.toDouble()) ? 1 : 6)
                           .remove(trailingZeros);
            else if (v.typeId() == QMetaType::Bool)
                out += QString::number(v.toBool() ? 1 : 0);
            else
                out += v.toString();
        }
        rows << out;
    }
    return rows;
}

// The first of those rows.
inline QString joinedRow(TDatabase& db, const QString& concatenation, const QString& rest,
                         const QVariantList& values = {})
{
    const QStringList rows = joinedRowList(db, concatenation, rest, values);
    return rows.isEmpty() ? QStringLiteral("(no row)") : rows.first();
}

#pragma once

#include "Database.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

// The first row of "SELECT a || '|' || b ... <rest>" as SQLite's own concatenation prints it (a real with
// its ".0", a boolean as 0 or 1, NULL as nothing), whichever engine holds the data: the columns are read
// one by one and joined here.
inline QString joinedRow(TDatabase& db, const QString& concatenation, const QString& rest,
                         const QVariantList& values = {})
{
    static const QRegularExpression bar(QStringLiteral("\\s*\\|\\|\\s*'\\|'\\s*\\|\\|\\s*"));
    const QStringList columns = concatenation.split(bar);
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT ") + columns.join(u", ") + u' ' + rest);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec() || !q.next())
        return QStringLiteral("(no row)");
    QStringList out;
    for (int i = 0; i < columns.size(); ++i) {
        const QVariant v = q.value(i);
        if (v.isNull())
            out << QString();
        else if (v.typeId() == QMetaType::Double)
            out << QString::number(v.toDouble(), 'f', v.toDouble() == qint64(v.toDouble()) ? 1 : 6)
                       .remove(QRegularExpression(QStringLiteral("(\\.\\d*?[1-9])0+$")));
        else if (v.typeId() == QMetaType::Bool)
            out << QString::number(v.toBool() ? 1 : 0);
        else
            out << v.toString();
    }
    return out.join(u'|');
}

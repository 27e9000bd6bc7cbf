#pragma once

#include <QSqlError>
#include <QString>

// The engine's own words for a failed statement, as the operator sees them: SQLite's message as it is;
// from the server its first line without the "ERROR:" in front (the context lines and the state code that
// follow are for a log, not for a message box).
inline QString SqlErrorText(const QSqlError& e)
{
    QString text = (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed();
    for (const QStringView severity : {u"ERROR:", u"FATAL:"}) {
        if (text.startsWith(severity)) {
            text = text.mid(severity.size()).trimmed();
            const qsizetype end = text.indexOf(u'\n');
            if (end > 0)
                text.truncate(end);
            break;
        }
    }
    return text;
}

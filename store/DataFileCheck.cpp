/*
 * Checks a database file read-only and moves a damaged one, with its side files, into a folder
 * beside it. inspect opens its own connection under a one-time name and runs the engine's quick
 * check. It sets damaged only when a result code or the check's rows show broken bytes; any other
 * failure leaves the file undamaged with no reason. putAside picks a free name from the program
 * clock and moves the main file first, then each side file present, undoing earlier moves if one
 * fails.
 */
#include "DataFileCheck.h"

#include "Clock.h"
#include "Database.h"
#include "Engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The engine's primary result codes that mean the bytes themselves are wrong.
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

bool isDamageCode(const QSqlError& error)
{
    bool ok = false;
    // An empty or non-numeric native code leaves ok false, so the error is not counted as damage.
    // An extended code of 267 masks to 267 & 0xff = 11 and counts as corrupt.
    const int code = error.nativeErrorCode().toInt(&ok);
    // Extended codes keep the primary one in their low byte.
    return ok && ((code & 0xff) == SqliteCorrupt || (code & 0xff) == SqliteNotADatabase);
}

QString textOf(const QSqlError& error)
{
    // Prefers the engine's own message and falls back to Qt's text when the driver gave none.
    return (error.databaseText().isEmpty() ? error.text() : error.databaseText()).trimmed();
}

} // namespace

namespace DataFileCheck {

Verdict inspect(const QString& file)
{
    Verdict verdict;
    // A fresh name for each call keeps this check from sharing or replacing any other connection,
    // including the desk's own.
    const QString name = u"FileCheck-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Engine::driverName(), name);
        db.setDatabaseName(file);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"_s);
        // A file that will not open keeps the default verdict: undamaged, with no reason.
        if (db.open()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // A failing check, such as one on a file that is not a database, counts as damage only
            // when its code says so.
            if (!q.exec(u"PRAGMA quick_check"_s)) {
                verdict.damaged = isDamageCode(q.lastError());
                verdict.reason = textOf(q.lastError());
            } else {
                QStringList problems;
                while (q.next())
                    problems << q.value(0).toString();
                // An error raised while stepping through the rows is judged the same way as one
                // raised by exec.
                if (q.lastError().isValid()) {
                    verdict.damaged = isDamageCode(q.lastError());
                    verdict.reason = textOf(q.lastError());
                } else if (problems != QStringList{u"ok"_s}) {
                    verdict.damaged = true;
                    verdict.reason = problems.mid(0, 5).join(u'\n');
                }
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // A reason left by a non-damage error is dropped, so reason is non-empty only for a damaged
    // file.
    if (!verdict.damaged)
        verdict.reason.clear();
    return verdict;
}

QString putAside(const QString& file, QString* error)
{
    const QFileInfo info(file);
    const QDir folder(info.absoluteDir().filePath(u"Damaged"_s));
    // mkpath also succeeds when the folder already exists. On failure the error names only the
    // folder.
    if (!QDir().mkpath(folder.path())) {
        if (error)
            *error = QDir::toNativeSeparators(folder.path());
        return {};
    }
    const QString stamp = Clock::now().toString(u"yyMMdd_hhmmss"_s);
    QString target = folder.filePath(u"%1_%2.%3"_s.arg(info.completeBaseName(), stamp, info.suffix()));
    // A second put-aside in the same second gets a counter: name_stamp_2.db, then _3, and so on.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target =
            folder.filePath(u"%1_%2_%3.%4"_s.arg(info.completeBaseName(), stamp).arg(n).arg(info.suffix()));

    // The file itself first: until it has moved, its side files stay beside it and belong to it.
    QFile database(file);
    if (!database.rename(target)) {
        if (error)
            *error = QDir::toNativeSeparators(file) + u": "_s + database.errorString();
        return {};
    }
    // A log left behind would be replayed into the next database made here: all go, or none.
    const QStringList sides = TDatabase::sideFiles(info.fileName());
    // Both lists come from the same function in the same order, so index i pairs each side file
    // with its new name.
    const QStringList sideTargets = TDatabase::sideFiles(QFileInfo(target).fileName());
    QList<std::pair<QString, QString>> moved{{file, target}};
    for (int i = 0; i < sides.size(); ++i) {
        const QString side = info.absoluteDir().filePath(sides.at(i));
        // A side file that is absent is skipped and not recorded, so only files that really moved
        // are moved back.
        if (!QFileInfo::exists(side))
            continue;
        QFile sideFile(side);
        const QString sideTarget = folder.filePath(sideTargets.at(i));
        if (!sideFile.rename(sideTarget)) {
            if (error)
                *error = QDir::toNativeSeparators(side) + u": "_s + sideFile.errorString();
            // Moves back every file moved so far, the main file included.
            for (const auto& [from, to] : std::as_const(moved))
                QFile::rename(to, from);
            return {};
        }
        moved.append({side, sideTarget});
    }
    return target;
}

} // namespace DataFileCheck

#include "Startup.h"

#include "AppState.h"
#include "DataFileCheck.h"
#include "Database.h"
#include "Engine.h"
#include "EngineError.h"
#include "ProgramFolder.h"
#include "ResidentSeal.h"
#include "SchemaSetup.h"
#include "ServerConnection.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

Startup::Result fail(const QString& message)
{
    return {false, message};
}

// The alias as written in the configuration, matched trimmed and without regard to case; empty when none.
QString findAlias()
{
    const QString wanted = QString::fromLatin1(Engine::AliasName).toLower();
    for (const QString& name : Engine::aliasNames()) {
        if (name.trimmed().toLower() == wanted)
            return name;
    }
    return {};
}

} // namespace

Startup::Result Startup::prepareDataFolder()
{
    // The engine
    if (!Engine::initialize())
        return fail(u"볼랜드 데이터 베이스 엔진를 설치하세요."_s);

    // The alias, made with the folder Data beside the program when there is none
    const QString defaultPath = ProgramFolder::file(u"Data"_s);
    QString alias;
    try {
        alias = findAlias();
        if (alias.isEmpty()) {
            if (!QFileInfo(defaultPath).isDir() && !QDir().mkdir(defaultPath))
                return fail(u"데이터 경로를 설정할 수 없습니다."_s);
            alias = QString::fromLatin1(Engine::AliasName);
            Engine::addAlias(alias, {{u"TYPE"_s, u"STANDARD"_s},
                                     {u"PATH"_s, QDir::toNativeSeparators(defaultPath)},
                                     {u"DEFAULT DRIVER"_s, u"SQLITE"_s}});
        }
    } catch (const EngineError&) {
        return fail(u"데이터 경로를 설정할 수 없습니다."_s);
    }

    // Its path
    try {
        DataPath = QDir::cleanPath(QDir::fromNativeSeparators(Engine::aliasParams(alias).value(u"PATH"_s)));
    } catch (const EngineError&) {
        DataPath = defaultPath;
    }
    if (DataPath.isEmpty())
        return fail(u"데이터 경로를 알 수 없습니다."_s);

    // The folder itself, one level
    if (!QFileInfo(DataPath).isDir() && !QDir().mkdir(DataPath))
        return fail(u"데이터 경로를 만들 수 없습니다."_s);

    // A damaged file is never opened for writing: the engine would write into it and could make it worse.
    const QString file = QDir(DataPath).filePath(TDatabase::fileName());
    if (!ServerConnection::configured() && QFileInfo(file).isFile()) {
        if (const DataFileCheck::Verdict verdict = DataFileCheck::inspect(file); verdict.damaged) {
            Result damaged = fail(u"데이터 파일이 손상되었습니다: "_s + QDir::toNativeSeparators(file) +
                                  u"\n"_s + verdict.reason);
            damaged.damaged = true;
            return damaged;
        }
    }

    // The schema, then its version
    try {
        TDatabase db;
        db.open(DataPath);
        // Desks that start together on one server make and check the schema one after the other (the
        // server refuses two replacements of one trigger at once); the lock goes with the connection.
        if (db.isServer())
            db.scalar(u"SELECT pg_advisory_lock(hashtext('drivana schema'))"_s);
        SchemaSetup::upgrade(db, SchemaSetup::readVersion());
        SchemaSetup::createMissing(db);
        // Without the key the numbers stay as they are (sealed ones unreadable, whole ones whole) and the
        // desk says why; everything else works.
        if (ResidentSeal::prepare(db) == ResidentSeal::KeyState::Ready)
            ResidentSeal::sealStoredNumbers(db);
    } catch (const EngineError& e) {
        return fail(e.message());
    }
    SchemaSetup::writeVersion();
    return {};
}

/*
 * Keeps the SQL driver name and the alias configuration path in two file-level globals, and reads
 * and writes aliases as sections of that INI file through TIniFile. Each alias call finds the
 * configuration file again, checks it is readable and opens a fresh TIniFile, so setConfigFile
 * takes effect on the next call.
 */
#include "Engine.h"

#include "EngineError.h"
#include "IniFile.h"
#include "ProgramFolder.h"

#include <QFileInfo>
#include <QSqlDatabase>

using namespace Qt::StringLiterals;

namespace {
QString g_driver = u"QSQLITE"_s;
QString g_configFile;

// The configuration file must be readable when it exists; a missing one holds no alias.
void checkReadable(const QString& file)
{
    const QFileInfo fi(file);
    // A missing file passes, so alias lists come out empty; a folder or an unreadable file throws.
    if (fi.exists() && (!fi.isFile() || !fi.isReadable()))
        throw EngineError(u"엔진 설정 파일을 읽을 수 없습니다: "_s + file);
}
} // namespace

bool Engine::initialize()
{
    return QSqlDatabase::isDriverAvailable(g_driver);
}

void Engine::setDriverName(const QString& driver)
{
    g_driver = driver.isEmpty() ? u"QSQLITE"_s : driver;
}

QString Engine::driverName()
{
    return g_driver;
}

void Engine::setConfigFile(const QString& file)
{
    g_configFile = file;
}

QString Engine::configFile()
{
    return g_configFile.isEmpty() ? ProgramFolder::file(u"engine.cfg"_s) : g_configFile;
}

QStringList Engine::aliasNames()
{
    const QString file = configFile();
    checkReadable(file);
    TIniFile ini(file);
    return ini.sections();
}

QMap<QString, QString> Engine::aliasParams(const QString& alias)
{
    const QString file = configFile();
    checkReadable(file);
    TIniFile ini(file);
    if (!ini.sectionExists(alias))
        throw EngineError(u"별칭이 없습니다: "_s + alias);
    QMap<QString, QString> params;
    // QMap insert replaces, so two keys that differ only in case keep the value of the later one
    // in file order.
    for (const QString& key : ini.sectionKeys(alias))
        params.insert(key.toUpper(), ini.readString(alias, key));
    return params;
}

void Engine::addAlias(const QString& alias, const QMap<QString, QString>& params)
{
    const QString file = configFile();
    checkReadable(file);
    TIniFile ini(file);
    // Each write saves the whole file, so a failure partway leaves the earlier parameters already
    // saved.
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (!ini.writeString(alias, it.key(), it.value()))
            throw EngineError(u"엔진 설정 파일을 쓸 수 없습니다: "_s + file);
    }
}

#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The engine configuration: the SQL driver the tables live in and the aliases that name data folders.
// Aliases are kept in `engine.cfg` in the program folder, one section per alias with its parameters, so a
// data folder can be moved by editing one line. Tests point the configuration at their own folder.
namespace Engine {

inline constexpr auto AliasName = "Drivana";

// True when the driver is there to open tables.
bool initialize();

// Tests: another driver name (an unknown one makes initialize() fail), another configuration file.
void setDriverName(const QString& driver);
QString driverName();
void setConfigFile(const QString& file); // empty: engine.cfg in the program folder
QString configFile();

// Alias names as written; throws EngineError when the configuration cannot be read.
QStringList aliasNames();
// The parameters of an alias (keys in upper case); throws EngineError when they cannot be read.
QMap<QString, QString> aliasParams(const QString& alias);
// Adds an alias with its parameters and saves the configuration; throws EngineError on failure.
void addAlias(const QString& alias, const QMap<QString, QString>& params);

} // namespace Engine

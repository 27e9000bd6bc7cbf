#pragma once

#include <QString>

// The start-up steps that bring the data folder into being before any window opens: the engine, the alias
// `Drivana` and its data folder, the schema, the schema version.
namespace Startup {

struct Result
{
    bool ok = true;
    QString message; // shown before the program ends; empty ends it without a word
    // The database file is damaged (message says so). It was only read: the caller decides what becomes
    // of it.
    bool damaged = false;
};

inline const QString ApplicationTitle = QStringLiteral("드리바나+");

// Sets DataPath. Each failure stops at its step; later steps do not run and nothing more is written.
Result prepareDataFolder();

} // namespace Startup

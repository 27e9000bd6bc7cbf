#pragma once

#include <QString>
#include <QStringList>

// The settings files beside the program looked at once at the start. A damaged one (see
// TIniFile::isDamaged) would give defaults on every read and be written over by the first save, the
// engine's configuration by a new alias on the default data folder: it is moved aside whole instead, so
// the desk starts on defaults, says so once, and the file can still be looked at.
namespace SettingsCheck {

// Drivana.ini, Install.ini, SaleInfo.ini and the engine's configuration.
QStringList files();

// Each damaged file moved into the folder "Damaged" beside it. The one message to show, naming them;
// empty when every file was sound or missing.
QString setAsideDamaged();

} // namespace SettingsCheck

#pragma once

#include <QString>

// The folder the program runs from: Drivana.ini, SaleInfo.ini, Data, sound, pic and Backup live here.
// It is the executable's folder unless set (tests give each case its own temporary folder).
namespace ProgramFolder {

QString path();                      // without a trailing separator
QString file(const QString& name);   // path() + "/" + name
QString drivanaIni();                // the desk's own settings file, Drivana.ini in path()
void setPath(const QString& folder); // empty returns to the executable's folder

} // namespace ProgramFolder

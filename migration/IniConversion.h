#pragma once

#include <QString>

class TIniFile;

// The old program's settings files (Drivana.ini, SaleInfo.ini) were written in CP949. Their sections and
// keys, Korean names included, are carried into this program's UTF-8 files as they were.
namespace IniConversion {

// Writes every key of the old file into `into` (over a key of the same section and name); the number of
// keys written, -1 when the old file cannot be read or `into` cannot be written.
int convert(const QString& oldFile, TIniFile& into);

// The text of an old settings file: UTF-8 when it is valid UTF-8, else CP949.
QString decode(const QByteArray& bytes);

} // namespace IniConversion

#pragma once

#include <QDate>
#include <QString>

class TDm;

// What closing the main window after a login writes before the program ends.
namespace ClosingSteps {

// Section LastExec of Drivana.ini: key "0" becomes today; when the year differs from the one written last
// (or the file did not exist yet), key "1" becomes "False", marking the first exit of a new year.
void writeYearMark(const QString& iniFile, const QDate& today);

// Whether the automatic backup is due: the days between the last offer (today when empty) and today,
// without sign, reach the backup period. A date that cannot be read counts as due, so the offer comes
// and writes a sound date.
bool backupDue(const QString& backupDate, double backupChk, const QDate& today);

// When the backup is due, moves Setup.BackupDate to today and posts the row, before the backup screen is
// shown: cancelling that screen still starts a new period. True when due. Throws EngineError.
bool takeAutoBackupTurn(TDm& dm, const QDate& today);

} // namespace ClosingSteps

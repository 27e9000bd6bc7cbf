#pragma once

#include <QString>
#include <QStringList>

class TDm;
class TTable;

// The one-row tables Setup and User as the settings screens edit them.
namespace SettingsRows {

// The values the settings screen offers, in the order it lists them.
inline const QStringList Readers = {QStringLiteral("KBTYPE"),  QStringLiteral("KT2220"),
                                    QStringLiteral("JST1320"), QStringLiteral("WMR-100"),
                                    QStringLiteral("MST1222"), QStringLiteral("NONE")};
inline const QStringList ReaderPorts = {
    QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
    QStringLiteral("COM4"), QStringLiteral("COM5"), QStringLiteral("COM6"),
    QStringLiteral("COM7"), QStringLiteral("COM8"), QStringLiteral("NONE")};
inline const QStringList Printers = {QStringLiteral("YJ_360S/T"), QStringLiteral("SRP-350"),
                                     QStringLiteral("NONE")};
inline const QStringList PrinterPorts = {QStringLiteral("COM1"), QStringLiteral("COM2"),
                                         QStringLiteral("NONE")};

inline const QString DuplicatePortText =
    QStringLiteral("포트가 중복설정되었습니다.\r\r포트설정을 다시 하세요");

// Puts the table's row into edit state, or appends one when the table has none.
void editOrAppend(TTable& table);

// The settings row in edit state. The backup folder stays as stored: an empty one is the program folder's
// own Backup, which the screen shows as that folder (BackupFolder).
void beginSetup(TDm& dm);

// True when the reader and the receipt printer are set to the same real port.
bool portsConflict(const QString& readerPort, const QString& printerPort);

enum class ApplyResult { Posted, DuplicatePort };

// Posts the settings row being edited: an empty BackupDate becomes today; two devices on one port are
// refused and nothing is written. Engine errors are thrown.
ApplyResult applySetup(TDm& dm);

} // namespace SettingsRows

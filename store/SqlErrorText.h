#pragma once

#include <QString>

class QSqlError;

// The text of an engine error as the program shows it: the engine's own words, except where the disk
// refused a write (full, or the file may grow no further), which the operator must be told plainly.
QString SqlErrorText(const QSqlError& error);

// What the operator is told when a write could not reach the disk; nothing of it was saved.
QString DiskWriteFailedText(const QString& engineText);

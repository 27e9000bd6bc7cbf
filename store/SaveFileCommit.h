#pragma once

#include <QString>

class QSaveFile;

// Puts a QSaveFile's new content in place only when all of it reached the disk. QSaveFile::commit() alone
// misses a failed write of the bytes it still buffers (a full disk) and then replaces the good file with a
// short one; the buffer is flushed and checked first. False, with the old file untouched, on any failure.
bool CommitWhole(QSaveFile& file);

// What the operator is told of a file that could not be saved: the file, then the reason when there is one.
QString SaveFailedText(const QString& fileName, const QString& reason = {});
// The same for a QSaveFile that failed to open, write or commit. A refused write is, on a desk, almost
// always a full disk, and Qt's own words for it are English (or only "canceled" once the write was given
// up), so it is said in Korean; other failures keep Qt's words as the reason.
QString SaveFailedText(const QSaveFile& file);

#pragma once

class QSaveFile;

// Puts a QSaveFile's new content in place only when all of it reached the disk. QSaveFile::commit() alone
// misses a failed write of the bytes it still buffers (a full disk) and then replaces the good file with a
// short one; the buffer is flushed and checked first. False, with the old file untouched, on any failure.
bool CommitWhole(QSaveFile& file);

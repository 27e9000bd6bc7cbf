#include "SaveFileCommit.h"

#include <QSaveFile>

bool CommitWhole(QSaveFile& file)
{
    if (!file.flush())
        file.cancelWriting();
    return file.commit();
}

#include "SaveFileCommit.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

bool CommitWhole(QSaveFile& file)
{
    if (!file.flush())
        file.cancelWriting();
    return file.commit();
}

QString SaveFailedText(const QString& fileName, const QString& reason)
{
    QString text = u"파일을 저장할 수 없습니다.\r\r"_s + QDir::toNativeSeparators(fileName);
    if (!reason.isEmpty())
        text += u"\r"_s + reason;
    return text;
}

QString SaveFailedText(const QSaveFile& file)
{
    // Closing the file after a refused write may clear the error again: no error left means that one too.
    const QFileDevice::FileError error = file.error();
    const bool refusedWrite = error == QFileDevice::NoError || error == QFileDevice::WriteError ||
                              error == QFileDevice::ResizeError;
    return SaveFailedText(file.fileName(),
                          refusedWrite ? u"디스크에 쓰지 못했습니다. 디스크 공간이 부족한지 확인하세요."_s
                                       : file.errorString());
}

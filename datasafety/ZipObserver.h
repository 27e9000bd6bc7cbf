#pragma once

#include <QString>

#include <functional>

// What a backup or restore tells its screen while it runs. Every member may be left empty. The texts
// given to `status` are the status line's own texts; the screen shows them as they are and may let the
// window repaint from any of these calls.
struct ZipObserver
{
    std::function<void(const QString& archivePath)> archiveStarted; // the archive being written ("저장경로")
    std::function<void(const QString& fileName)> fileStarted;       // add the name to the list
    std::function<void(int filePercent, int totalPercent)> progress; // the "파일" and "전체" bars
    std::function<void(const QString& text)> status;                 // the status line; empty clears it
    std::function<void()> listCleared; // restore: the list starts again for the extraction

    void notifyArchiveStarted(const QString& path) const
    {
        if (archiveStarted)
            archiveStarted(path);
    }
    void notifyFileStarted(const QString& name) const
    {
        if (fileStarted)
            fileStarted(name);
    }
    void notifyProgress(int filePercent, int totalPercent) const
    {
        if (progress)
            progress(filePercent, totalPercent);
    }
    void notifyStatus(const QString& text) const
    {
        if (status)
            status(text);
    }
    void notifyListCleared() const
    {
        if (listCleared)
            listCleared();
    }
};

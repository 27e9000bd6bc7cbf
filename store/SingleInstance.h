#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// One copy of the program at a time on this computer. The lock is a file in the system's temporary folder
// that names the process holding it; a copy that crashed leaves a file whose process is gone, and the next
// start takes it over instead of being shut out.
class SingleInstance
{
public:
    // The lock shared by every copy of the program; tests give their own file.
    static QString defaultLockFile();

    explicit SingleInstance(const QString& lockFile = defaultLockFile());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Waits at most waitMs for the lock; true when this copy holds it now. Held until destroyed.
    bool acquire(int waitMs = 250);
    bool held() const;

private:
    std::unique_ptr<QLockFile> m_lock;
};

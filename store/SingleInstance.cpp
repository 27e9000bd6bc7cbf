#include "SingleInstance.h"

#include <QDir>

using namespace Qt::StringLiterals;

QString SingleInstance::defaultLockFile()
{
    return QDir::temp().filePath(u"Drivana-{B3331481-F3FA-4DB0-A382-B8BF13E4B295}.lock"_s);
}

SingleInstance::SingleInstance(const QString& lockFile) : m_lock(std::make_unique<QLockFile>(lockFile))
{
    // A live holder is never stale however long the desk has been running; only a lock whose process
    // is gone is taken over.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire(int waitMs)
{
    if (m_lock->isLocked())
        return true;
    return m_lock->tryLock(waitMs);
}

bool SingleInstance::held() const
{
    return m_lock->isLocked();
}

#include "SoundFolderSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

SoundFolderSwap::SoundFolderSwap(QString folder) : m_folder(std::move(folder)) {}

SoundFolderSwap::~SoundFolderSwap()
{
    if (m_begun && !m_kept)
        putBack();
}

bool SoundFolderSwap::begin(QString* error)
{
    if (QFileInfo::exists(m_folder)) {
        // Qt makes the user's recycle bin only inside an existing data folder (~/.local/share), and
        // without one it moves the folder under the working folder instead.
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        QString inTrash;
        if (!QFile::moveToTrash(m_folder, &inTrash)) {
            *error = u"음성 폴더를 휴지통으로 옮길 수 없습니다."_s;
            return false;
        }
        // Qt may name a place in the recycle bin relative to the working folder.
        m_trashed = QFileInfo(inTrash).absoluteFilePath();
    }
    m_begun = true;
    if (!QDir().mkpath(m_folder)) {
        *error = u"음성 폴더를 만들 수 없습니다."_s;
        putBack();
        return false;
    }
    return true;
}

bool SoundFolderSwap::putBack()
{
    m_begun = false;
    QDir(m_folder).removeRecursively();
    if (m_trashed.isEmpty())
        return true;
    if (!QDir().rename(m_trashed, m_folder))
        return false;
    // The recycle bin's note of where the folder came from (freedesktop: info/<name>.trashinfo beside
    // files/<name>) has nothing left to describe.
    const QFileInfo inTrash(m_trashed);
    QFile::remove(inTrash.dir().filePath(u"../info/"_s + inTrash.fileName() + u".trashinfo"_s));
    m_trashed.clear();
    return true;
}

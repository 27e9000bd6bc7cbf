/*
 * Turns the backup-path setting into a folder. An empty setting, or one naming a Backup folder
 * inside some program folder, means the program's own Backup, found anew on each call; any other
 * setting resolves against the program folder.
 */
#include "BackupFolder.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString BackupFolder::programDefault()
{
    return ProgramFolder::file(u"Backup"_s);
}

bool BackupFolder::isProgramDefault(const QString& setting)
{
    const QString trimmed = setting.trimmed();
    if (trimmed.isEmpty())
        return true;
    // A row written on Windows keeps "\" whatever system reads it now.
    QString path = trimmed;
    // Backslashes become slashes, so "D:\Gym\Backup" splits into "D:/Gym" and "Backup"; a bare
    // "Backup" has no slash (cut is -1) and counts as the default.
    path.replace(u'\\', u'/');
    path = QDir::cleanPath(path);
    const qsizetype cut = path.lastIndexOf(u'/');
    if (path.mid(cut + 1).compare(u"Backup"_s, Qt::CaseInsensitive) != 0)
        return false;
    if (cut < 0)
        return true;
    // When cut is 0 the parent is the root; a relative parent is taken from the program folder.
    const QFileInfo parent(QDir(ProgramFolder::path()).filePath(cut == 0 ? u"/"_s : path.left(cut)));
    if (!parent.exists())
        return true; // the program folder of an installation on another computer
    return parent == QFileInfo(ProgramFolder::path()) ||
           QFileInfo(QDir(parent.filePath()).filePath(u"Drivana.ini"_s)).isFile();
}

QString BackupFolder::resolve(const QString& setting)
{
    if (isProgramDefault(setting))
        return programDefault();
    return QDir::cleanPath(
        QDir(ProgramFolder::path()).filePath(QDir::fromNativeSeparators(setting.trimmed())));
}

QString BackupFolder::shown(const QString& setting)
{
    return isProgramDefault(setting) ? QDir::toNativeSeparators(programDefault()) : setting.trimmed();
}

QString BackupFolder::stored(const QString& typed)
{
    return isProgramDefault(typed) ? QString() : typed.trimmed();
}

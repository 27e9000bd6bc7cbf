/*
 * Resolves the program folder: the path given to setPath(), made absolute and cleaned, or else the
 * executable's folder. file() and drivanaIni() join names onto it.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_path;
}

QString ProgramFolder::path()
{
    if (!g_path.isEmpty())
        return g_path;
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString ProgramFolder::file(const QString& name)
{
    return path() + u'/' + name;
}

QString ProgramFolder::drivanaIni()
{
    return file(QStringLiteral("Drivana.ini"));
}

void ProgramFolder::setPath(const QString& folder)
{
    g_path = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

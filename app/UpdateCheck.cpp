/*
 * Starts the external updater only when an update server is set, AutoUpdate::decide() agrees and
 * drivana-update beside the program is executable. It passes the program folder and the built
 * version. Any unmet condition returns false with nothing started, and a given launcher replaces
 * the detached start.
 */
#include "UpdateCheck.h"

#include "AutoUpdate.h"
#include "InstallSettings.h"
#include "ProgramFolder.h"

#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

bool UpdateCheck::start(const Launcher& launch)
{
    if (InstallSettings::updateServer().isEmpty())
        return false;
    if (!AutoUpdate::decide())
        return false;
    const QString updater = ProgramFolder::file(u"drivana-update"_s);
    if (!QFileInfo(updater).isExecutable())
        return false;
    const QStringList arguments{u"--folder"_s, ProgramFolder::path(), u"--current"_s,
                                QStringLiteral(DRIVANA_VERSION)};
    if (launch)
        return launch(updater, arguments, ProgramFolder::path());
    return QProcess::startDetached(updater, arguments, ProgramFolder::path());
}

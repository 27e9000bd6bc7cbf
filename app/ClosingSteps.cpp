#include "ClosingSteps.h"

#include "Dm.h"
#include "Helpers.h"
#include "IniFile.h"
#include "ServerConnection.h"

#include <QFile>

#include <cstdlib>

using namespace Qt::StringLiterals;

void ClosingSteps::writeYearMark(const QString& iniFile, const QDate& today)
{
    const bool existed = QFile::exists(iniFile);
    TIniFile ini(iniFile);
    const QString section = u"LastExec"_s;
    const QString last = ini.readString(section, u"0"_s);
    const QString now = DateText(today);
    ini.writeString(section, u"0"_s, now);
    if (!existed || last.left(4) != now.left(4))
        ini.writeString(section, u"1"_s, u"False"_s);
}

bool ClosingSteps::backupDue(const QString& backupDate, double backupChk, const QDate& today)
{
    QDate last = today;
    if (!backupDate.trimmed().isEmpty()) {
        if (!IsValidDateText(backupDate))
            return true;
        last = DateFromText(backupDate);
    }
    return double(std::abs(last.daysTo(today))) >= backupChk;
}

bool ClosingSteps::takeAutoBackupTurn(TDm& dm, const QDate& today)
{
    // Desks sharing the server's data share its backup date too: only the desk named for it takes its turn.
    if (dm.Database.isServer() && !ServerConnection::backsUpAtExit())
        return false;
    TTable& setup = *dm.DbSetUp;
    if (!setup.active() || setup.isEmpty())
        return false;
    // A settings edit left pending belongs to its own screen, not to this step.
    if (setup.state() != TDataSet::State::Browse)
        setup.cancel();
    setup.first();
    if (!backupDue(setup.field(u"BackupDate"_s).asString(), setup.field(u"BackupChk"_s).asFloat(), today))
        return false;
    setup.edit();
    setup.field(u"BackupDate"_s).setAsString(DateText(today));
    setup.post();
    return true;
}

#include "ClosingSteps.h"

#include "Dm.h"
#include "Helpers.h"
#include "IniFile.h"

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
    // Data on the server is backed up on the server (pg_dump), not by whichever desk closes first.
    if (dm.Database.isServer())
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

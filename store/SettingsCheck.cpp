/*
 * Goes through the four settings files beside the program, skips each that is missing or sound,
 * and moves each damaged one aside with DataFileCheck::putAside, gathering one line per file for a
 * single message.
 */
#include "SettingsCheck.h"

#include "DataFileCheck.h"
#include "Engine.h"
#include "IniFile.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace SettingsCheck {

QStringList files()
{
    return {ProgramFolder::drivanaIni(), ProgramFolder::file(u"Install.ini"_s),
            ProgramFolder::file(u"SaleInfo.ini"_s), Engine::configFile()};
}

QString setAsideDamaged()
{
    QStringList lines;
    for (const QString& file : files()) {
        if (!QFileInfo(file).isFile() || !TIniFile::isDamaged(file))
            continue;
        QString error;
        const QString aside = DataFileCheck::putAside(file, &error);
        // Left in place it still reads as empty; only its bytes are not kept apart.
        lines << (aside.isEmpty()
                      ? u"%1 (%2)"_s.arg(QFileInfo(file).fileName(), error)
                      : u"%1 → %2"_s.arg(QFileInfo(file).fileName(), QDir::toNativeSeparators(aside)));
    }
    if (lines.isEmpty())
        return {};
    // The heading, a blank line, then the file lines, all separated by "\r".
    return u"설정 파일이 손상되어 기본값으로 시작합니다. 손상된 파일은 옮겨 두었습니다.\r\r"_s +
           lines.join(u"\r"_s);
}

} // namespace SettingsCheck

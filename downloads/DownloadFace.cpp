/*
 * Describes the four download screens as values: the server paths each fetches, the texts it
 * shows, whether the file must be signed, and the local folder each path lands in. of() returns
 * fixed descriptions for three kinds and builds the voice prompt description anew each time, since
 * its paths depend on a setting. targetOf() puts only a fetched path's file name under folder(),
 * so the server's subfolders are not recreated locally.
 */
#include "DownloadFace.h"

#include "AppState.h"
#include "InstallSettings.h"
#include "ProgramFolder.h"
#include "VoicePrompt.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The failure text of every kind but Zipcode, which names its file.
const QString Generic = u"서버에 파일이 없거나, 서버에 연결할 수 없습니다."_s;

QStringList soundPaths()
{
    QString folder = InstallSettings::soundPath();
    while (folder.endsWith(u'/'))
        folder.chop(1);
    if (!folder.isEmpty() && !folder.startsWith(u'/'))
        folder.prepend(u'/');
    QStringList paths;
    for (VoicePrompt p :
         {VoicePrompt::NoCoupon, VoicePrompt::AlreadyToday, VoicePrompt::OutOfPeriod, VoicePrompt::OutOfTime,
          VoicePrompt::WrongWeekday, VoicePrompt::LockerExpired, VoicePrompt::Ok})
        paths << folder + u'/' + VoicePrompts::fileName(p);
    return paths;
}

// The data folder of the alias; the program folder's Data when it is not known.
QString dataFolder()
{
    // The program folder's Data is used when DataPath is empty.
    return DataPath.isEmpty() ? ProgramFolder::file(u"Data"_s) : DataPath;
}

} // namespace

DownloadFace DownloadFace::of(DownloadKind kind)
{
    // Built once, on the first call, and copied out on each call after.
    static const DownloadFace utility{DownloadKind::Utility,
                                      u"FrmDownload"_s,
                                      u"유틸리티 다운로드"_s,
                                      {u"/upfile/Vanafix.exe"_s},
                                      u"받기가  완료 되었습니다."_s,
                                      Generic,
                                      true};
    static const DownloadFace help{DownloadKind::Help,
                                   u"FrmHelpDown"_s,
                                   u"도움말 다운로드"_s,
                                   {u"/help/Fitvana.chm"_s},
                                   u"받기가  완료 되었습니다."_s,
                                   Generic,
                                   false};
    static const DownloadFace zipcode{DownloadKind::Zipcode,
                                      u"FrmZipcodeDownload"_s,
                                      u"우편번호 다운로드"_s,
                                      {u"/zipcode/Zipcode.DB"_s},
                                      u"받기가 완료 되었습니다.프로그램을 다시 실행하세요"_s,
                                      u"서버에 파일[Zipcode.DB]이 없거나, 서버에 연결할 수 없습니다."_s,
                                      false};
    switch (kind) {
    case DownloadKind::Utility:
        return utility;
    case DownloadKind::Help:
        return help;
    case DownloadKind::Zipcode:
        return zipcode;
    case DownloadKind::Sound:
        break;
    }
    // The voice prompts' server folder is a setting, read each time the screen opens.
    return {DownloadKind::Sound,
            u"FrmSoundDownload"_s,
            u"음성 알림 파일 다운로드"_s,
            soundPaths(),
            u"받기가 완료 되었습니다"_s,
            Generic,
            false};
}

QString DownloadFace::folder() const
{
    switch (kind) {
    case DownloadKind::Zipcode:
        // The zipcode file goes to the data folder, the voice prompts to the program folder's
        // sound folder, and the other two to the program folder itself.
        return dataFolder();
    case DownloadKind::Sound:
        return ProgramFolder::file(u"sound"_s);
    case DownloadKind::Utility:
    case DownloadKind::Help:
        break;
    }
    return ProgramFolder::path();
}

QString DownloadFace::targetOf(const QString& path) const
{
    // For example, "/help/Fitvana.chm" is stored as Fitvana.chm directly in the program folder.
    return QDir(folder()).filePath(QFileInfo(path).fileName());
}

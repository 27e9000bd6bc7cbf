// drivana-update: brings the program in its folder up to the version on the maker's update server.
//   drivana-update [--folder DIR] [--current VERSION] [--check]
// Exit codes: 0 up to date or updated, 1 failure (the old program stays as it was), 2 (with --check) a newer
// version is there.
#include "Downloader.h"
#include "InstallSettings.h"
#include "ProgramFolder.h"
#include "ProgramUpdate.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"프로그램을 업데이트 서버의 새 버전으로 바꿉니다."_s);
    parser.addHelpOption();
    const QCommandLineOption folder(u"folder"_s, u"프로그램 폴더"_s, u"DIR"_s);
    const QCommandLineOption current(u"current"_s, u"실행 중인 프로그램의 버전"_s, u"VERSION"_s,
                                     QStringLiteral(DRIVANA_VERSION));
    const QCommandLineOption check(u"check"_s, u"새 버전이 있는지만 확인합니다."_s);
    parser.addOptions({folder, current, check});
    parser.process(app);
    if (parser.isSet(folder))
        ProgramFolder::setPath(parser.value(folder));

    ProgramUpdate::Request request;
    request.server = InstallSettings::updateServer();
    request.publicKey = InstallSettings::publicKey();
    request.programFile = ProgramFolder::file(u"Drivana"_s);
    request.currentVersion = parser.value(current);
    request.checkOnly = parser.isSet(check);
    Downloader downloader;
    const ProgramUpdate::Outcome out = ProgramUpdate::run(downloader, request);

    QTextStream(out.kind == ProgramUpdate::Outcome::Kind::Failed ? stderr : stdout) << out.text << Qt::endl;
    switch (out.kind) {
    case ProgramUpdate::Outcome::Kind::Failed:
        return 1;
    case ProgramUpdate::Outcome::Kind::Available:
        return 2;
    case ProgramUpdate::Outcome::Kind::UpToDate:
    case ProgramUpdate::Outcome::Kind::Updated:
        break;
    }
    return 0;
}

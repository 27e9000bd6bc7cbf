#include "StagedSwap.h"

#include "Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

std::filesystem::path fsPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// A plain rename: atomic on one file system, and it moves a link itself rather than what it points at.
bool renamePath(const QString& from, const QString& to, QString* error)
{
    std::error_code code;
    std::filesystem::rename(fsPath(from), fsPath(to), code);
    if (code && error)
        *error = u"%1 → %2: %3"_s.arg(from, to, QString::fromLocal8Bit(code.message()));
    return !code;
}

bool existsOrLink(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

StagedSwap::Result StagedSwap::run(const QString& dataFolder, const QString& asideFolder,
                                   const QList<File>& files, const RestoreHooks& hooks)
{
    Result result;
    result.outcome = Result::Outcome::NotStarted;
    const QDir data(dataFolder);
    if (!data.exists() && !QDir().mkpath(data.path())) {
        result.error = QDir::toNativeSeparators(data.path());
        return result;
    }
    for (const File& file : files) {
        const QFileInfo live(data.filePath(file.name));
        if (live.isDir() && !live.isSymLink()) {
            result.error = u"자료 폴더에 같은 이름의 폴더가 있습니다 : %1"_s.arg(file.name);
            return result;
        }
    }

    if (hooks.closeTables)
        hooks.closeTables();
    const QDir aside(asideFolder);
    std::vector<std::pair<QString, QString>> done; // renames made, to undo in reverse on failure
    auto move = [&](const QString& from, const QString& to) {
        if (!renamePath(from, to, &result.error))
            return false;
        done.emplace_back(from, to);
        return true;
    };
    auto putAside = [&](const QString& name) {
        const QString live = data.filePath(name);
        return !existsOrLink(live) || move(live, aside.filePath(name));
    };
    bool moved = QDir().mkpath(aside.path());
    if (!moved)
        result.error = aside.path();
    // The server's database goes first: it either takes the live one's place whole or leaves it as it was.
    bool switched = false;
    if (moved && hooks.switchDatabase) {
        moved = hooks.switchDatabase(&result.error);
        switched = moved;
    }
    for (const File& file : files) {
        if (!moved)
            break;
        if (file.database) {
            // The old database's WAL or journal would be replayed into the new file and corrupt it.
            const QStringList sides = TDatabase::sideFiles(file.name);
            for (const QString& side : sides)
                moved = moved && putAside(side);
        }
        moved = moved && putAside(file.name) && move(file.staged, data.filePath(file.name));
    }
    if (!moved) {
        for (auto it = done.rbegin(); it != done.rend(); ++it)
            result.undone = renamePath(it->second, it->first, nullptr) && result.undone;
        if (switched)
            result.undone = false; // the files are back, but the server's database is the restored one
        result.outcome = (!hooks.openTables || hooks.openTables()) ? Result::Outcome::Failed
                                                                   : Result::Outcome::ReopenFailed;
        return result;
    }
    result.error.clear();
    result.moved = true;
    result.outcome =
        (!hooks.openTables || hooks.openTables()) ? Result::Outcome::Moved : Result::Outcome::ReopenFailed;
    return result;
}

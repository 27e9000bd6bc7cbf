/*
 * Stores, finds and removes member photo files in the folder named by ImagePath and records the
 * file name in GoMast.imgpath. Every path goes through `fileNameFor` and `pathOf`, which refuse
 * names that cannot stay in that folder. The store methods write through a QSaveFile that is
 * committed whole. Only after the file is in place do they call `recordName`, which posts the
 * member row. `removeAsked` deletes the file first and then clears the name.
 */
#include "MemberPhoto.h"

#include "AppState.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

bool safeFileName(const QString& name)
{
    // "." and ".." would name the folder itself or its parent rather than a file.
    if (name.trimmed().isEmpty() || name == u"."_s || name == u".."_s)
        return false;
    for (const QChar c : name) {
        // Control characters and the characters a Windows file name cannot hold, including both
        // separators, are refused.
        if (c.unicode() < 0x20 || u"/\\:*?\"<>|"_s.contains(c))
            return false;
    }
    return true;
}

QString folder()
{
    // Normalises separators and removes "." and ".." segments so the folder comparison in `pathOf`
    // matches.
    return QDir::cleanPath(ImagePath);
}

MemberPhoto::Outcome failed(const QString& message)
{
    return {false, message};
}

// Sets the photo name on the member row and posts it; the row's own pending changes go with it.
MemberPhoto::Outcome recordName(TDm& dm, const QString& fileName)
{
    try {
        dm.DbGomast->edit();
        dm.DbGomast->field(u"imgpath"_s).setAsString(fileName);
        dm.DbGomast->post();
    } catch (const EngineError& e) {
        return failed(e.message());
    }
    return {true, {}};
}

bool hasMember(TDm& dm)
{
    return dm.DbGomast->active() && dm.DbGomast->recNo() >= 0;
}

} // namespace

QString MemberPhoto::fileNameFor(const QString& gono)
{
    if (!safeFileName(gono))
        return {};
    return gono + u".jpg"_s;
}

QString MemberPhoto::pathOf(const QString& imgpath)
{
    if (!safeFileName(imgpath) || ImagePath.isEmpty())
        return {};
    const QString path = QDir::cleanPath(folder() + u'/' + imgpath);
    // A last guard: whatever the name held, the file sits directly in the photo folder.
    if (QFileInfo(path).absolutePath() != QFileInfo(folder()).absoluteFilePath())
        return {};
    return path;
}

QString MemberPhoto::currentFile(TDm& dm)
{
    if (!hasMember(dm))
        return {};
    const QString path = pathOf(dm.DbGomast->field(u"imgpath"_s).asString());
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

bool MemberPhoto::ensureFolder()
{
    return !ImagePath.isEmpty() && QDir().mkpath(folder());
}

MemberPhoto::Outcome MemberPhoto::storeFromFile(TDm& dm, const QString& file)
{
    // No member gives a default Outcome: nothing stored and no message, a silent no.
    if (!hasMember(dm))
        return {};
    QImageReader reader(file);
    // The reader detects the format from the file's content, not from its extension.
    const QByteArray format = reader.format().toLower();
    const QImage picture = reader.read();
    if (picture.isNull())
        return failed(reader.errorString());
    // The type is checked after reading, so an unreadable file reports the reader's own error
    // instead.
    if (format != "bmp" && format != "jpeg" && format != "jpg")
        return failed(WrongType);

    const QString name = fileNameFor(dm.DbGomast->field(u"Gono"_s).asString());
    if (name.isEmpty())
        return failed(BadNumber);
    if (!ensureFolder())
        return failed(u"사진 폴더를 만들 수 없습니다: "_s + QDir::toNativeSeparators(folder()));
    const QString target = pathOf(name);

    // QSaveFile writes to a temporary file; the target is replaced only on commit, so an early
    // return leaves any earlier photo untouched.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return failed(SaveFailedText(out));
    if (format == "bmp") {
        // Left uncommitted, the half-written file goes with `out`.
        if (!picture.save(&out, "JPG"))
            return failed(out.error() == QFileDevice::NoError
                              ? u"JPEG로 저장할 수 없습니다: "_s + QDir::toNativeSeparators(target)
                              : SaveFailedText(out));
    } else {
        // A JPEG goes in unchanged, byte for byte.
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return failed(in.errorString());
        const QByteArray bytes = in.readAll();
        // A short write counts as a failure.
        if (out.write(bytes) != bytes.size())
            return failed(SaveFailedText(out));
    }
    if (!CommitWhole(out))
        return failed(SaveFailedText(out));
    // If posting fails, the new file stays in the folder while imgpath keeps its old value.
    return recordName(dm, name);
}

MemberPhoto::Outcome MemberPhoto::storeImage(TDm& dm, const QImage& image)
{
    // A null image is a silent no, like having no member.
    if (!hasMember(dm) || image.isNull())
        return {};
    const QString name = fileNameFor(dm.DbGomast->field(u"Gono"_s).asString());
    if (name.isEmpty())
        return failed(BadNumber);
    if (!ensureFolder())
        return failed(u"사진 폴더를 만들 수 없습니다: "_s + QDir::toNativeSeparators(folder()));
    QSaveFile out(pathOf(name));
    if (!out.open(QIODevice::WriteOnly))
        return failed(SaveFailedText(out));
    if (!image.save(&out, "JPG") || !CommitWhole(out))
        return failed(SaveFailedText(out));
    return recordName(dm, name);
}

bool MemberPhoto::removeAsked(TDm& dm)
{
    const QString file = currentFile(dm);
    if (file.isEmpty())
        return false;
    if (!Dialogs::confirmDeletion(DeleteQuestion))
        return false;
    // The file goes first. If emptying imgpath then fails, the operator is told, yet the result is
    // still true because the photo is gone.
    if (!QFile::remove(file)) {
        Dialogs::message(u"사진 파일을 지울 수 없습니다: "_s + QDir::toNativeSeparators(file));
        return false;
    }
    const Outcome o = recordName(dm, {});
    if (!o.message.isEmpty())
        Dialogs::message(o.message);
    return true;
}

QRect MemberPhoto::selection(const QPoint& from, const QPoint& to)
{
    // Width and height are the distances between the two points, as the operator drew them.
    const int left = std::min(from.x(), to.x());
    // From (30,40) to (10,10) this gives left 10, top 10, width 20 and height 30.
    const int top = std::min(from.y(), to.y());
    return QRect(left, top, std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
}

QImage MemberPhoto::insideSelection(const QImage& still, const QRect& sel)
{
    // A width of 3 would leave one pixel inside; at 2 or less, nothing is left.
    if (still.isNull() || sel.width() <= 2 || sel.height() <= 2)
        return {};
    // A 20x30 selection at (10,10) yields the 18x28 area starting at (11,11).
    return still.copy(sel.adjusted(1, 1, -1, -1));
}

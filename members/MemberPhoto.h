#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class TDm;

// Member photos: one JPEG per member in the photo folder (ImagePath), named after the member number, its
// name kept in `GoMast.imgpath`. Every path is built here and stays inside the photo folder whatever a
// member number or a stored name holds.
namespace MemberPhoto {

// "<number>.jpg"; empty when the number cannot name a file inside the folder (separators, characters a
// file name cannot hold, nothing at all).
QString fileNameFor(const QString& gono);
// The full path of a stored photo name; empty when the name is empty or would lead out of the folder.
QString pathOf(const QString& imgpath);
// The current member's photo file when it exists; empty otherwise (also with no member).
QString currentFile(TDm& dm);
// Creates the photo folder when missing.
bool ensureFolder();

struct Outcome
{
    bool stored = false;
    QString message; // what the operator is told when nothing was stored; empty for a silent no
};

// "사진": stores a picture file as the current member's photo. A bitmap is converted to JPEG, a JPEG is kept
// as it is, any other picture is refused; then imgpath is set and the member row posted.
Outcome storeFromFile(TDm& dm, const QString& file);
// "캠": stores a captured picture as the current member's photo (JPEG), sets imgpath and posts the row.
Outcome storeImage(TDm& dm, const QImage& image);
// "삭제": after the question, deletes the photo file, empties imgpath and posts the row. False when there
// was no photo or the operator said no.
bool removeAsked(TDm& dm);

// The capture selection: the rectangle between the press and release points with its corners in order.
QRect selection(const QPoint& from, const QPoint& to);
// The area inside the selection's border line (one pixel in on every side), so the photo is two pixels
// narrower and lower than the selection; a null image when nothing is left inside.
QImage insideSelection(const QImage& still, const QRect& selection);

inline const QString WrongType = QStringLiteral("파일을 형식이 BMP 또는 JPG 형식만 지원됩니다.");
inline const QString DeleteQuestion = QStringLiteral("회원의 사진를 삭제합니다.\r\r삭제 할까요?");
inline const QString BadNumber = QStringLiteral("이 고객번호로는 사진 파일을 만들 수 없습니다.");

} // namespace MemberPhoto

#pragma once

#include <QString>

// Field sizes and message limits count bytes of the Korean code page CP949: a Hangul syllable takes two
// bytes, ASCII one. A character that CP949 cannot encode counts two bytes.
namespace Cp949 {

int byteLength(const QString& text);

// The longest prefix of `text` that fits in `maxBytes`, never splitting a character.
QString cut(const QString& text, int maxBytes);

// The text in CP949 bytes (unencodable characters become "?"), and back.
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

} // namespace Cp949

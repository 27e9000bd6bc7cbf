/*
 * Checks a voice prompt file by walking its RIFF chunks in memory from offset 12. It requires a
 * valid "fmt " chunk before a non-empty "data" chunk.
 */
#include "WavCheck.h"

#include <QFile>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

quint16 u16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

} // namespace

QString WavCheck::check(const QString& path)
{
    const QString notWav = u"음성 파일이 아닙니다."_s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"파일을 읽을 수 없습니다."_s;
    // Voice prompts are a few seconds long.
    if (file.size() > 64 * 1024 * 1024)
        return notWav;
    const QByteArray b = file.readAll();
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return notWav;
    bool format = false;
    qsizetype at = 12;
    while (at + 8 <= b.size()) {
        const QByteArray id = b.mid(at, 4);
        const quint32 size = u32(b, at + 4);
        const qsizetype body = at + 8;
        // The comparison is done in 64 bits so a huge chunk size cannot wrap around. A chunk that
        // runs beyond the file fails.
        if (quint64(body) + size > quint64(b.size()))
            return notWav;
        if (id == "fmt ") {
            if (size < 16)
                return notWav;
            const quint16 tag = u16(b, body);
            const quint16 channels = u16(b, body + 2);
            const quint32 rate = u32(b, body + 4);
            // Bits per sample sits at offset 14 of the fmt body, after the byte rate and the block
            // align.
            const quint16 bits = u16(b, body + 14);
            const bool pcm = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floats = tag == 3 && bits == 32;
            if (!(pcm || floats) || channels < 1 || channels > 8 || rate < 1000 || rate > 384000)
                return notWav;
            format = true;
        } else if (id == "data") {
            // A data chunk met before any fmt chunk fails, and so does an empty one.
            return format && size > 0 ? QString() : notWav;
        }
        // Chunks are padded to an even length: a 5-byte chunk at 12 puts the next one at 12 + 8 +
        // 6 = 26.
        at = body + size + (size & 1);
    }
    return notWav;
}

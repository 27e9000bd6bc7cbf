#include "Cp949.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <vector>

namespace {

// iconv handles carry conversion state and cannot be shared between threads: one pair per thread.
class Converter
{
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() const { return m_cd; }
    void reset() const { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_cd;
};

const Converter& toCp949()
{
    thread_local const Converter c("CP949", "UTF-32LE");
    return c;
}

const Converter& fromCp949()
{
    thread_local const Converter c("UTF-8", "CP949");
    return c;
}

// Bytes of one code point in CP949 written to `out` (room for 4); 0 when CP949 has no such character.
int encodeOne(char32_t cp, char* out)
{
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    const Converter& c = toCp949();
    if (!c.valid())
        return 0;
    char in[4] = {static_cast<char>(cp & 0xff), static_cast<char>((cp >> 8) & 0xff),
                  static_cast<char>((cp >> 16) & 0xff), static_cast<char>((cp >> 24) & 0xff)};
    char* inPtr = in;
    size_t inLeft = sizeof in;
    char* outPtr = out;
    size_t outLeft = 4;
    if (iconv(c.handle(), &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
        c.reset();
        return 0;
    }
    return static_cast<int>(4 - outLeft);
}

// Walks the text a code point at a time; a lone surrogate is a character of its own.
template <typename F> void forEachCodePoint(const QString& text, F&& f)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            if (!f(QChar::surrogateToUcs4(c, text.at(i + 1)), i, 2))
                return;
            i += 2;
        } else {
            if (!f(char32_t(c.unicode()), i, 1))
                return;
            ++i;
        }
    }
}

bool isAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

int encodedWidth(char32_t cp)
{
    char buf[4];
    const int n = encodeOne(cp, buf);
    return n == 0 ? 2 : n;
}

int widthOf(char32_t cp)
{
    if (cp < 0x80)
        return 1;
    if (cp > 0xFFFF)
        return encodedWidth(cp);
    // iconv is asked once per character and thread: a send list of 100,000 messages measures millions.
    thread_local std::vector<std::uint8_t> widths; // 0: not asked yet
    if (widths.empty())
        widths.resize(0x10000);
    std::uint8_t& w = widths[cp];
    if (w == 0)
        w = static_cast<std::uint8_t>(encodedWidth(cp));
    return w;
}

} // namespace

int Cp949::byteLength(const QString& text)
{
    if (isAscii(text))
        return static_cast<int>(text.size());
    int total = 0;
    forEachCodePoint(text, [&](char32_t cp, qsizetype, int) {
        total += widthOf(cp);
        return true;
    });
    return total;
}

QString Cp949::cut(const QString& text, int maxBytes)
{
    if (maxBytes <= 0)
        return {};
    // No character takes more than two bytes (one CP949 cannot encode counts two, as does a pair of
    // surrogates): a text of at most half the bytes fits whole without being measured.
    if (text.size() <= maxBytes / 2)
        return text;
    if (isAscii(text))
        return text.size() <= maxBytes ? text : text.left(maxBytes);
    int total = 0;
    qsizetype end = 0;
    forEachCodePoint(text, [&](char32_t cp, qsizetype pos, int units) {
        const int w = widthOf(cp);
        if (total + w > maxBytes)
            return false;
        total += w;
        end = pos + units;
        return true;
    });
    return end == text.size() ? text : text.left(end);
}

QByteArray Cp949::encode(const QString& text)
{
    if (isAscii(text))
        return text.toLatin1();
    QByteArray out;
    out.reserve(text.size() * 2);
    forEachCodePoint(text, [&](char32_t cp, qsizetype, int) {
        char buf[4];
        const int n = encodeOne(cp, buf);
        if (n == 0)
            out.append('?');
        else
            out.append(buf, n);
        return true;
    });
    return out;
}

QString Cp949::decode(const QByteArray& bytes)
{
    bool ascii = true;
    for (const char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes);

    const Converter& c = fromCp949();
    if (!c.valid())
        return QString::fromLatin1(bytes);
    QByteArray utf8;
    utf8.resize(bytes.size() * 3 + 4);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* out = utf8.data();
    size_t outLeft = static_cast<size_t>(utf8.size());
    while (inLeft > 0) {
        if (iconv(c.handle(), &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // A byte that starts no CP949 character (or a cut-off lead byte) becomes U+FFFD; go on after it.
        c.reset();
        static constexpr char replacement[] = "\xEF\xBF\xBD";
        if (outLeft < 3)
            break;
        std::copy(replacement, replacement + 3, out);
        out += 3;
        outLeft -= 3;
        ++in;
        --inLeft;
    }
    utf8.truncate(static_cast<qsizetype>(out - utf8.constData()));
    return QString::fromUtf8(utf8);
}

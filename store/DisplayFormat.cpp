/*
 * Turns a double into text by a sectioned pattern. The pattern is split on semicolons outside
 * quotes, each section is parsed into a prefix, a suffix, a thousands flag and digit counts, and
 * the result is cached per thread by pattern text. FormatFloat takes the negative section when the
 * pattern has a non-empty one, and otherwise the positive one with a leading minus. It rounds the
 * magnitude to that section's decimals as a string of digits and has render lay them out; values
 * that round to zero take the zero section. Amount parsing and the masking of registration numbers
 * sit beside it.
 */
#include "DisplayFormat.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// minInt counts integer places from the first '0' onward, minDec is the place of the last '0'
// after the point and maxDec counts all decimal places: "#,##0.0#" gives minInt 1, minDec 1 and
// maxDec 2.
struct Section
{
    QString prefix;
    QString suffix;
    bool thousands = false;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool hasDigits = false;
};

QStringList splitSections(const QString& format)
{
    QStringList sections;
    QString current;
    QChar quote;
    // Quote characters stay in the section text so parseSection can still tell literals from
    // pattern characters; a ';' inside quotes does not split.
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    sections.append(current);
    return sections;
}

Section parseSection(const QString& text)
{
    Section s;
    bool afterPoint = false;
    bool zeroSeen = false;
    int intPlaces = 0;
    int decPlaces = 0;
    QString literal;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\'' || c == u'"') {
            const qsizetype close = text.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? text.size() : close;
            literal += text.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == u'0' || c == u'#') {
            if (!s.hasDigits)
                s.prefix = literal;
            literal.clear();
            s.hasDigits = true;
            if (afterPoint) {
                ++decPlaces;
                if (c == u'0')
                    s.minDec = decPlaces;
            } else {
                zeroSeen = zeroSeen || c == u'0';
                if (zeroSeen)
                    ++s.minInt;
                ++intPlaces;
            }
        } else if (c == u',') {
            s.thousands = true;
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
        } else {
            literal += c;
        }
    }
    if (s.hasDigits)
        s.suffix = literal;
    else
        s.prefix = literal;
    s.maxDec = decPlaces;
    return s;
}

// The magnitude rounded to `decimals` places as a string of digits (the last `decimals` are the fraction).
// Going through 15 significant digits first keeps 1.005 from rounding as 1.00499999...
QString roundedDigits(double magnitude, int decimals)
{
    // Whole amounts, the common case of every grid: round directly unless the value sits at a half.
    if (decimals == 0 && magnitude < 1e15) {
        // Values within a millionth of a half take the 15-digit path below instead.
        const double fraction = magnitude - std::floor(magnitude);
        if (std::fabs(fraction - 0.5) > 1e-6)
            return QString::number(qint64(std::llround(magnitude)));
    }
    // For 1.005 at two places, scaled is just under 100.5; its 15-digit form "100.5" reads back as
    // 100.5, which std::round takes away from zero to 101.
    const double scaled = magnitude * std::pow(10.0, decimals);
    const double tidy = QString::number(scaled, 'g', 15).toDouble();
    QString digits = QString::number(std::round(tidy), 'f', 0);
    // Pads to at least one integer digit: 0.05 at two places rounds to "5" and becomes "005", so
    // render always finds an integer part.
    if (digits.size() < decimals + 1)
        digits = QString(decimals + 1 - digits.size(), u'0') + digits;
    return digits;
}

QString render(const Section& s, QStringView digits, bool minus)
{
    QStringView intPart = digits.left(digits.size() - s.maxDec);
    QStringView frac = digits.right(s.maxDec);
    // Trailing zeros beyond minDec go, then leading zeros, which the minInt padding puts back:
    // digits "101" with maxDec 2 and minDec 2 become "1" and "01", shown as "1.01".
    while (frac.size() > s.minDec && frac.endsWith(u'0'))
        frac.chop(1);
    while (!intPart.isEmpty() && intPart.front() == u'0')
        intPart = intPart.mid(1);
    // Grids format every amount they show: the text is put together in one piece.
    const qsizetype pad = std::max<qsizetype>(0, s.minInt - intPart.size());
    const qsizetype intLength = intPart.size() + pad;
    QString out;
    out.reserve(1 + s.prefix.size() + intLength + intLength / 3 + 1 + frac.size() + s.suffix.size());
    if (minus)
        out += u'-';
    out += s.prefix;
    for (qsizetype i = 0; i < intLength; ++i) {
        // A comma goes before each place whose count of remaining integer digits is a multiple of
        // three: intLength 4 gives "1,234".
        if (s.thousands && i > 0 && (intLength - i) % 3 == 0)
            out += u',';
        out += i < pad ? QChar(u'0') : intPart[i - pad];
    }
    if (!frac.isEmpty()) {
        out += u'.';
        out += frac;
    }
    out += s.suffix;
    return out;
}

// A format's sections, parsed once: grids format every numeric cell they show.
struct Parsed
{
    QList<Section> sections; // positive, then negative and zero when the format has them (empty ones kept)
    // Marks non-empty section texts, so ",0.;;" treats negatives and zero as if they had no
    // section and uses the positive one.
    QList<bool> present;
};

const Parsed& parsed(const QString& format)
{
    thread_local QHash<QString, Parsed> cache;
    auto it = cache.constFind(format);
    if (it == cache.cend()) {
        Parsed p;
        for (const QString& text : splitSections(format)) {
            p.sections.append(parseSection(text));
            p.present.append(!text.isEmpty());
        }
        it = cache.insert(format, p);
    }
    return it.value();
}

} // namespace

QString FormatFloat(const QString& format, double value)
{
    if (format.isEmpty() || !std::isfinite(value))
        return QString::number(value, 'g', 15);

    const Parsed& p = parsed(format);
    const Section& positive = p.sections.at(0);
    const bool negative = value < 0;
    // With ",0.;-,0.", -1234.4 takes the second section, whose "-" prefix supplies the sign, so
    // render adds no extra minus: "-1,234".
    const bool ownNegative = negative && p.sections.size() > 1 && p.present.at(1);
    const Section& chosen = ownNegative ? p.sections.at(1) : positive;

    const double magnitude = std::fabs(value);
    // Whole amounts with no decimals to show, the common case of every grid: the digits are written
    // straight into the text, without a string of their own.
    if (chosen.maxDec == 0 && magnitude < 1e15 && std::fabs(magnitude - std::floor(magnitude) - 0.5) > 1e-6) {
        qint64 whole = std::llround(magnitude);
        // Zero falls through so the zero section decides it; a whole below 1e15 has at most 16
        // digits and fits the buffer.
        if (whole != 0) {
            char16_t buffer[20];
            qsizetype start = std::size(buffer);
            for (; whole > 0; whole /= 10)
                buffer[--start] = char16_t(u'0' + whole % 10);
            return render(chosen, QStringView(buffer + start, std::size(buffer) - start),
                          negative && !ownNegative);
        }
    }
    const QString digits = roundedDigits(magnitude, chosen.maxDec);
    const bool zero = digits.count(u'0') == digits.size();
    if (zero) {
        // A value that rounds to nothing shows as zero, never as "-0".
        const bool ownZero = p.sections.size() > 2 && p.present.at(2);
        const Section& z = ownZero ? p.sections.at(2) : positive;
        return render(z, roundedDigits(0, z.maxDec), false);
    }
    return render(chosen, digits, negative && !ownNegative);
}

QString FormatAmount(double value)
{
    return FormatFloat(u",0"_s, value);
}

double ParseAmount(const QString& text, bool* ok)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text)
        if (c != u',' && !c.isSpace())
            s.append(c);
    bool valid = true;
    double value = 0;
    if (!s.isEmpty()) {
        value = s.toDouble(&valid);
        if (!valid || !std::isfinite(value)) {
            valid = false;
            value = 0;
        }
    }
    if (ok)
        *ok = valid;
    return value;
}

QString MaskResidentNumber(const QString& number)
{
    const QString text = number.trimmed();
    // At least six stars hide the rest, so "123456-7" becomes "123456-7******" even with nothing
    // after the seventh digit.
    static const QRegularExpression pattern(u"^(\\d{6})-?(\\d)(.*)$"_s);
    if (const QRegularExpressionMatch m = pattern.match(text); m.hasMatch())
        return m.captured(1) + u'-' + m.captured(2) +
               QString(std::max<qsizetype>(6, m.capturedLength(3)), u'*');
    constexpr qsizetype Shown = 8;
    if (text.size() <= Shown)
        return text;
    return text.left(Shown) + QString(text.size() - Shown, u'*');
}

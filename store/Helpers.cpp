/*
 * Converts between the program's text forms and values: dates as YYYY-MM-DD from the program
 * clock, resident numbers checked and unpacked, telephone numbers split, and mail addresses and
 * version texts checked. It also makes small text edits that leave the text alone when the part is
 * empty. IsNetworkPresent takes its address lookup as a function so the check can run on given
 * addresses.
 */
#include "Helpers.h"

#include "Clock.h"

#include <QHostAddress>
#include <QHostInfo>

using namespace Qt::StringLiterals;

namespace {

QString withoutBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            out.append(c);
    return out;
}

QString onlyDigits(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            out.append(c);
    return out;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QDate DateFromText(const QString& text)
{
    const QString s = withoutBlanks(text);
    // A shorter text cannot hold a four-digit year, month and day; fromString then rejects wrong
    // separators, extra characters and impossible dates.
    if (s.size() < 10)
        return {};
    return QDate::fromString(s, u"yyyy-MM-dd"_s);
}

bool IsValidDateText(const QString& text)
{
    return DateFromText(text).isValid();
}

QString DateText(const QDate& date)
{
    return date.isValid() ? date.toString(u"yyyy-MM-dd"_s) : QString();
}

QString TodayText()
{
    return DateText(Clock::today());
}

QString MonthText()
{
    return Clock::today().toString(u"yyyy-MM"_s);
}

QString TimeText()
{
    return Clock::now().time().toString(u"hh:mm"_s);
}

QString WeekdayLetter(const QDate& date)
{
    static const QString letters[] = {u"월"_s, u"화"_s, u"수"_s, u"목"_s, u"금"_s, u"토"_s, u"일"_s};
    if (!date.isValid())
        return {};
    // Qt numbers Monday 1 to Sunday 7, so index 0 is Monday.
    return letters[date.dayOfWeek() - 1];
}

QString ConversionErrorText(const QString& text)
{
    return u"'%1'은(는) 올바른 정수 값이 아닙니다."_s.arg(text);
}

QString FloatConversionErrorText(const QString& text)
{
    return u"'%1'은(는) 올바른 실수 값이 아닙니다."_s.arg(text);
}

ResidentCheck CheckResidentNo(const QString& text)
{
    ResidentCheck r;
    const QString s = withoutBlanks(text);
    if (s.size() != 14)
        return r;

    // The seventh character (the hyphen) is skipped, whatever it is.
    int d[13];
    for (int i = 0, k = 0; i < 14; ++i) {
        if (i == 6)
            continue;
        const QChar c = s.at(i);
        if (!isAsciiDigit(c)) {
            r.error = ConversionErrorText(QString(c));
            return r;
        }
        d[k++] = c.unicode() - u'0';
    }

    static constexpr int weights[12] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += weights[i] * d[i];
    // The first twelve digits are weighted 2 to 9, then 2 to 5; for a sum of 100, 100 % 11 is 1,
    // 11 - 1 is 10, and % 10 gives the check digit 0.
    if ((11 - sum % 11) % 10 != d[12]) {
        r.wrongCheckDigit = true;
        return r;
    }

    // Other eighth characters (foreigners, those born before 1900 or after 2099) give no century or sex:
    // such a number fills nothing in.
    if (d[6] < 1 || d[6] > 4)
        return r;
    // 1 and 2 mean the 1900s, 3 and 4 the 2000s; an odd digit means 남, an even one 여.
    const int century = d[6] <= 2 ? 1900 : 2000;
    const QString sex = d[6] % 2 == 1 ? u"남"_s : u"여"_s;

    const int year = century + d[0] * 10 + d[1];
    const QDate birth(year, d[2] * 10 + d[3], d[4] * 10 + d[5]);
    // QDate checks month and day, so a number with month 13 fills nothing in.
    if (!birth.isValid())
        return r;

    r.ok = true;
    r.birthDate = DateText(birth);
    r.sex = sex;
    // Only the years are compared, so the age stays the same all year whatever the birthday.
    r.age = Clock::today().year() - year + 1;
    return r;
}

QString RemoveText(const QString& text, const QString& part)
{
    if (part.isEmpty())
        return text;
    QString out = text;
    return out.remove(part);
}

QString CutPrefix(const QString& text, const QString& part)
{
    return !part.isEmpty() && text.startsWith(part) ? text.mid(part.size()) : text;
}

QString CutSuffix(const QString& text, const QString& part)
{
    return !part.isEmpty() && text.endsWith(part) ? text.left(text.size() - part.size()) : text;
}

QString ReplaceText(const QString& text, const QString& oldPart, const QString& newPart)
{
    if (oldPart.isEmpty())
        return text;
    QString out = text;
    return out.replace(oldPart, newPart);
}

PhoneParts SplitPhoneNumber(const QString& text)
{
    PhoneParts p;
    QString digits = onlyDigits(text);
    // Six digits or fewer are too short for an exchange and a four-digit line, and give ok false
    // with every part empty.
    if (digits.size() <= 6)
        return p;

    p.line = digits.right(4);
    digits.chop(4);
    // With no leading 0 there is no area code: all remaining digits are the exchange.
    if (!digits.startsWith(u'0')) {
        p.exchange = digits;
    } else if (digits.startsWith(u"013"_s)) {
        p.area = u"0130"_s;
        p.exchange = CutPrefix(digits, p.area);
    } else {
        // 02-123-4567 leaves 02123 after the line: area 02, exchange 123; 010-1234-5678 leaves
        // 0101234: area 010, exchange 1234.
        p.area = digits.startsWith(u"02"_s) ? u"02"_s : digits.left(3);
        p.exchange = digits.mid(p.area.size());
    }
    p.ok = p.exchange.size() == 3 || p.exchange.size() == 4;
    return p;
}

bool IsMailAddress(const QString& text)
{
    const qsizetype at = text.indexOf(u'@');
    // Only the first @ splits; a second one lands in the domain and fails the character test
    // below.
    if (at < 0 || text.contains(u".."_s))
        return false;
    const QString local = text.left(at);
    const QString domain = text.mid(at + 1);
    if (domain.size() <= 3 || !domain.contains(u'.') || domain.startsWith(u'.') || domain.endsWith(u'.') ||
        domain.at(domain.size() - 2) == u'.')
        return false;
    const auto allowed = [](const QString& part) {
        for (const QChar c : part) {
            const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || isAsciiDigit(c) ||
                            c == u'-' || c == u'.' || c == u'_';
            if (!ok)
                return false;
        }
        return true;
    };
    return allowed(local) && allowed(domain);
}

QString ProgramVersionText(const QString& declared)
{
    const QString unknown = u"알수없음"_s;
    const QStringList parts = declared.trimmed().split(u'.');
    if (declared.trimmed().isEmpty() || parts.size() > 4)
        return unknown;
    QStringList numbers;
    for (const QString& part : parts) {
        bool ok = false;
        const uint n = part.toUInt(&ok);
        if (!ok || part.isEmpty() || !isAsciiDigit(part.front()))
            return unknown;
        numbers.append(QString::number(n));
    }
    // Fewer than four parts are padded with zeros: 3 becomes 3.0.0.0.
    while (numbers.size() < 4)
        numbers.append(u"0"_s);
    return numbers.join(u'.');
}

QString ProgramVersionText()
{
#ifdef DRIVANA_VERSION
    return ProgramVersionText(QStringLiteral(DRIVANA_VERSION));
#else
    return ProgramVersionText(QString());
#endif
}

bool IsNetworkPresent(const HostLookup& lookup)
{
    const QStringList addresses = lookup ? lookup() : QStringList();
    if (addresses.isEmpty())
        return false;
    // A computer without a network resolves its own name to loopback only (127.0.0.1 on Windows, 127.0.1.1
    // on Debian), so any loopback address counts as no network.
    const QHostAddress last(addresses.last().trimmed());
    // Only the last address is judged; text that is not an address parses as null and counts as no
    // network.
    return !last.isNull() && !last.isLoopback();
}

bool IsNetworkPresent()
{
    return IsNetworkPresent([] {
        const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
        QStringList out;
        if (info.error() != QHostInfo::NoError)
            return out;
        for (const QHostAddress& a : info.addresses())
            out.append(a.toString());
        return out;
    });
}

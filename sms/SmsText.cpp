/*
 * Handles message texts for the message screens. It counts their CP949 bytes against 80 or the
 * service's longer limit, fills the name, birthday and expiry placeholders for each recipient, and
 * writes dates as month and day. It also strips control characters from outside values and
 * supplies the palette with what each cell inserts.
 */
#include "SmsText.h"

#include "Cp949.h"
#include "Helpers.h"

#include <iterator>
#include <utility>

using namespace Qt::StringLiterals;

int SmsText::limitFor(const QString& text, int serviceMaxBytes)
{
    // A service limit of 80 or less means no long messages, so 80 is the answer.
    if (serviceMaxBytes <= MaxBytes)
        return MaxBytes;
    // With a 2000-byte service, a 60-byte text is held to 80 and an 81-byte text to 2000.
    return Cp949::byteLength(text) > MaxBytes ? serviceMaxBytes : MaxBytes;
}

QString SmsText::counterText(const QString& text, int serviceMaxBytes)
{
    return QString::number(Cp949::byteLength(text)) + u'/' + QString::number(limitFor(text, serviceMaxBytes));
}

QString SmsText::personalise(const QString& text, const QString& name, const QString& birthday,
                             const QString& expiry)
{
    // One pass, left to right: a value that looks like a placeholder (a name typed so) stays as it is.
    if (!text.contains(u"{{"_s))
        return text;
    // Each placeholder is paired with the value that replaces it; the first one matching at a
    // position wins.
    const std::pair<const QString*, const QString*> parts[] = {
        {&NamePlaceholder, &name}, {&BirthdayPlaceholder, &birthday}, {&ExpiryPlaceholder, &expiry}};
    QString out;
    out.reserve(text.size() + 16);
    qsizetype from = 0;
    for (;;) {
        // Only positions of "{{" are examined; the text between them is copied unchanged.
        const qsizetype at = text.indexOf(u"{{"_s, from);
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        bool replaced = false;
        for (const auto& [placeholder, value] : parts) {
            // In "Hi {{성명}}!" the match at position 3 appends the name and resumes at position 9,
            // after the six-character placeholder.
            if (QStringView(text).mid(at).startsWith(*placeholder)) {
                out += *value;
                from = at + placeholder->size();
                replaced = true;
                break;
            }
        }
        // An unknown "{{" is copied as it is and the search resumes two characters on, so "{{x}}"
        // stays unchanged.
        if (!replaced) {
            out += u"{{"_s;
            from = at + 2;
        }
    }
    // The tail after the last "{{" handled, copied as it is.
    out += QStringView(text).mid(from);
    return out;
}

namespace {

// "mm월dd일" of a date given exactly as "YYYY-MM-DD"; an invalid date otherwise. A list of 100,000
// members has two dates a row, and the general parser costs more than the rest of the row.
QDate plainIsoDate(const QString& text)
{
    // Only this exact shape is parsed here; anything else goes on to DateFromText in monthDayText.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    // Reads a fixed run of digits by hand; any non-digit makes the part -1, which yields an
    // invalid date.
    const auto number = [&text](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    const int y = number(0, 4);
    const int m = number(5, 2);
    const int d = number(8, 2);
    // QDate rejects impossible values such as month 13 or day 30 of February, which sends the
    // caller on to the general parser.
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}

} // namespace

QString SmsText::monthDayText(const QString& date)
{
    QDate d = plainIsoDate(date);
    if (!d.isValid())
        d = DateFromText(date); // blanks and the rest, as everywhere else
    if (!d.isValid())
        return {};
    const auto digit = [](int n) { return char16_t(u'0' + n); };
    // Month and day always take two digits: month 3 and day 5 give "03월05일".
    const char16_t text[] = {digit(d.month() / 10), digit(d.month() % 10), u'월',
                             digit(d.day() / 10),   digit(d.day() % 10),   u'일'};
    return QStringView(text, std::size(text)).toString();
}

QString SmsText::clean(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Control and format characters are dropped wherever they stand, zero-width marks included;
    // the ends are trimmed only afterwards.
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            out += c;
    return out.trimmed();
}

const QList<QStringList>& SmsText::palette()
{
    // Built once, on first use; the first four cells of the first row are labels that
    // paletteInsert replaces.
    static const QList<QStringList> rows{
        {u"성명"_s, u"생일"_s, u"만료"_s, u"예약"_s, u"『"_s, u"』"_s, u"※"_s, u"☆"_s, u"★"_s, u"→"_s,
         u"←"_s},
        {u"◁"_s, u"◀"_s, u"▷"_s, u"▶"_s, u"♡"_s, u"♥"_s, u"♧"_s, u"◈"_s, u"▣"_s, u"♨"_s, u"☏"_s},
        {u"☎"_s, u"☜"_s, u"☞"_s, u"↑"_s, u"↓"_s, u"↔"_s, u"ㅠ.ㅠ"_s, u"♡.♡"_s, u"⊙.⊙"_s, u"★.★"_s, u"@_@"_s},
        {u"Θ_Θ"_s, u"q.p"_s, u"☞_☜"_s, u"~o~"_s, u"(g_g)"_s, u"T.T"_s, u"^____^"_s, u"^_~♥"_s, u"*♥o♥*"_s,
         u"(o).(o)"_s, u"`_`"_s},
        {u"(*^▽^*)"_s, u"(^*^)kiss"_s, u"(( > < ))"_s, u"(-.-)Zz"_s, u"(!_!)"_s, u"@[_]~~"_s, u"＼(`0`ㆀ)"_s,
         u"@_O"_s, u"┏(` `)┛"_s, u"@)-)-"_s, u"(*^ㅡ^*)"_s},
    };
    return rows;
}

QString SmsText::paletteInsert(int row, int column)
{
    if (row == 0) {
        switch (column) {
        case 0:
            return NamePlaceholder;
        case 1:
            return BirthdayPlaceholder;
        case 2:
            return ExpiryPlaceholder;
        case 3:
            return {};
        default:
            break;
        }
    }
    // Any other cell inserts its own text; a row or column outside the palette gives an empty
    // string, because QList::value returns a default for it.
    return palette().value(row).value(column);
}

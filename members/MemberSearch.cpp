/*
 * Opens member searches by home phone, mobile or name with a bound "contains" LIKE pattern, and
 * keeps the chosen condition in the program's ini file. Backslash is the escape character, so the
 * typed text's '%', '_' and '\' match literally.
 */
#include "MemberSearch.h"

#include "IniFile.h"
#include "ProgramFolder.h"
#include "Query.h"

using namespace Qt::StringLiterals;

namespace {

TIniFile settings()
{
    return TIniFile(ProgramFolder::drivanaIni());
}

} // namespace

QString MemberSearch::cleaned(const QString& text)
{
    QString s = text.trimmed();
    // Besides trimming, every apostrophe is removed from the text.
    return s.remove(u'\'');
}

QString MemberSearch::containsPattern(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

void MemberSearch::openContaining(TQuery& query, Condition condition, const QString& text)
{
    // Any condition other than HomePhone or Mobile searches the name.
    const QString field = condition == HomePhone ? u"Tel1"_s
                          : condition == Mobile  ? u"HandPhone"_s
                                                 : u"Name"_s;
    query.close();
    query.setSql(u"SELECT Gono, Name, Tel1, HandPhone FROM GoMast WHERE "_s + field +
                 u" LIKE :Pattern ESCAPE \"\\\" ORDER BY Gono"_s);
    query.setParam(u"Pattern"_s, containsPattern(text));
    query.open();
    // Captions are set after `open`, once the fields exist.
    query.setFieldCaption(u"Gono"_s, u"고객번호"_s);
    query.setFieldCaption(u"Name"_s, u"성명"_s);
    query.setFieldCaption(u"Tel1"_s, u"자택전화"_s);
    query.setFieldCaption(u"HandPhone"_s, u"이동전화"_s);
}

MemberSearch::Condition MemberSearch::savedCondition()
{
    // Read from section "GoFind", key "0", with 0 as the default when missing.
    const int c = settings().readInteger(u"GoFind"_s, u"0"_s, 0);
    // A stored value outside the range from HomePhone to Number falls back to HomePhone.
    return c >= HomePhone && c <= Number ? Condition(c) : HomePhone;
}

void MemberSearch::saveCondition(Condition condition)
{
    settings().writeInteger(u"GoFind"_s, u"0"_s, int(condition));
}

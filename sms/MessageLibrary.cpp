/*
 * Reads and writes the saved messages of table Emoticon by theme number. Each write returns the
 * engine's error text, or an empty string on success.
 */
#include "MessageLibrary.h"

#include "EngineError.h"
#include "Query.h"

using namespace Qt::StringLiterals;

const QStringList& MessageLibrary::themes()
{
    static const QStringList t{u"전체"_s,      u"사랑&우정"_s, u"엽기&유머"_s, u"축하&안부"_s,
                               u"위로&격려"_s, u"날씨&계절"_s, u"안내&홍보"_s, u"기타"_s};
    return t;
}

void MessageLibrary::list(TQuery& q, int theme)
{
    q.close();
    // Theme 0 lists every message; any other number filters on gubun, with no range check.
    if (theme == AllThemes) {
        q.setSql(u"SELECT num, atext  FROM emoticon "_s);
    } else {
        q.setSql(u"SELECT num, atext  FROM emoticon WHERE gubun = :P0"_s);
        q.setParam(u"P0"_s, theme);
    }
    q.open();
}

QString MessageLibrary::saveRefusal(int theme, const QString& text)
{
    if (text.isEmpty())
        return u"저장할 내용이 없습니다."_s;
    // Rejects 0 (the listing-only "전체"), the -1 of no choice, and any number from 8 up.
    if (theme < 1 || theme >= themes().size())
        return u"저장할 테마를 선택하세요."_s;
    return {};
}

QString MessageLibrary::save(TDatabase& db, int theme, const QString& text)
{
    try {
        TQuery q(db);
        q.setSql(u"INSERT INTO Emoticon (Gubun, aText) VALUES (:P0, :P1)"_s);
        q.setParam(u"P0"_s, theme);
        q.setParam(u"P1"_s, text);
        q.execSql();
    } catch (const EngineError& e) {
        // An engine error is returned as text instead of being passed on to the caller.
        return e.message();
    }
    return {};
}

QString MessageLibrary::remove(TDatabase& db, int num)
{
    try {
        TQuery q(db);
        q.setSql(u"DELETE FROM emoticon  WHERE num = :P0"_s);
        q.setParam(u"P0"_s, num);
        q.execSql();
    } catch (const EngineError& e) {
        return e.message();
    }
    return {};
}

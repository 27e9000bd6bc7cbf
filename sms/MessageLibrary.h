#pragma once

#include <QString>
#include <QStringList>

class TDatabase;
class TQuery;

// The saved messages of table Emoticon, kept by theme. Both message screens list, save and delete through
// here; the bulk screen on a query of its own, the second service's screen on the data module's QrSms.
namespace MessageLibrary {

// The themes by number: 0 "전체" (listing only), 1 "사랑&우정" ... 6 "안내&홍보", 7 "기타".
const QStringList& themes();
constexpr int AllThemes = 0;
constexpr int AdvertisingTheme = 6;

// Opens q on the messages of a theme (all of them for "전체").
void list(TQuery& q, int theme);

// What saving would refuse ("저장할 내용이 없습니다.", "저장할 테마를 선택하세요."), or empty. theme is
// the chosen theme's number, -1 while none is chosen.
QString saveRefusal(int theme, const QString& text);
// Saves a message under a theme; the engine's error text, or empty.
QString save(TDatabase& db, int theme, const QString& text);
// Deletes the saved message of that number; the engine's error text, or empty.
QString remove(TDatabase& db, int num);

} // namespace MessageLibrary

#pragma once

#include <QString>
#include <QStringList>

class TDm;
class TDataSource;
class TTable;

// The program catalogue (`Program`) and the four tables of basic items a program is built from. A program
// copies the code and the value of each item it is built from, so later changes to the items do not touch
// it, nor do changes to a program touch the registrations that copied it.
namespace ProgramCatalog {

enum class Item { Gubun, Daesang, ProgramTime, Week };
inline constexpr Item Items[] = {Item::Gubun, Item::Daesang, Item::ProgramTime, Item::Week};

struct ItemText
{
    QString table;      // the table of the item
    QString codeField;  // in the item table and in `Program`
    QString valueField; // likewise
    QString title;      // the panel's title
    QString addTitle, addPrompt;
    QString editTitle, editPrompt;
    QString deleteQuestion;
};
const ItemText& text(Item item);
TTable* table(TDm& dm, Item item);
TDataSource* source(TDm& dm, Item item); // the data source the item's grid shows

// "추가": the next code, an input box for the value, the row stored; cancelling adds nothing. A last code
// that is not a number, or a period that is not a whole number, is refused with the conversion error and
// nothing is stored. True when a row was added.
bool addItem(TDm& dm, Item item);
// "수정": the value of the current row asked again; the code stays. True when it was stored.
bool editItem(TDm& dm, Item item);
// "삭제": asked first; nothing on an empty table. Programs keep what they copied.
bool deleteItem(TDm& dm, Item item);

// The fields a list of programs shows, in its order: what a program is and costs; its codes stay in the row.
QStringList listedFields();

// "추가" of the program list: the next program code and a row appended with it and `Pay` 0, left in insert
// state for the input screen. False (with the conversion error shown) when no code can be computed.
bool appendProgram(TDm& dm);
// "삭제" of the program list, asked first. Registrations of the program keep what they copied.
bool deleteProgram(TDm& dm);
// The current item of the item table copied into the program row being edited.
void chooseItem(TDm& dm, Item item);

} // namespace ProgramCatalog

/*
 * Maintains the program catalogue and its four basic item tables. Items are added, edited and
 * deleted through input boxes and prompts, programs are appended and deleted, and an item's code
 * and value are copied into the current program row. Each Item maps by its enum value to a row of
 * kTexts and to a table and data source of the data module, so the enum order, the kTexts order
 * and the switches must agree. Typed item values pass through itemValue and storeItem, which
 * either post the row or cancel it.
 */
#include "ProgramCatalog.h"

#include "CatalogCode.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Indexed by int(Item), so the rows must stay in the order Gubun, Daesang, ProgramTime, Week.
const ProgramCatalog::ItemText kTexts[] = {
    {u"Gubun"_s, u"GubunCode"_s, u"Gubun"_s, u"프로그램 분류"_s, u"프로그램 분류"_s,
     u"프로그램명을 입력하세요"_s, u"프로그램 분류"_s, u"프로그램명을 입력하세요"_s,
     u"프로그램이 삭제 됩니다.\r\r 삭제할까요?"_s},
    {u"Daesang"_s, u"DaesangCode"_s, u"Daesang"_s, u"프로그램 대상"_s, u"프로그램 대상"_s,
     u"프로그램 대상을 입력하세요"_s, u"프로그램 대상"_s, u"프로그램 대상을 입력하세요"_s,
     u"대상이 삭제 됩니다.\r\r 삭제할까요?"_s},
    {u"ProramTime"_s, u"TimeCode"_s, u"ProgramTime"_s, u"프로그램 기간"_s, u"프로그램 기간"_s,
     u"프로그램 기간(숫자만)을 입력하세요"_s, u"프로그램 기간"_s, u"프로그램 기간을 입력하세요"_s,
     u"기간이 삭제 됩니다.\r\r 삭제할까요?"_s},
    {u"Week"_s, u"WeekCode"_s, u"Week"_s, u"프로그램 요일"_s, u"이용 요일"_s,
     u"이용가능한 요일을 입력하세요"_s, u"프로그램 시간"_s, u"프로그램 시간을 입력하세요"_s,
     u"요일이 삭제 됩니다.\r\r 삭제할까요?"_s},
};

// The value typed for an item as it is stored. A period is a whole number of months: anything else is
// refused as the integer field's conversion refuses it, where the table would quietly cut "3.5" to 3.
std::optional<QVariant> itemValue(ProgramCatalog::Item item, const QString& typed)
{
    // Only the period is converted; every other item is stored as the text typed, an empty one
    // included.
    if (item != ProgramCatalog::Item::ProgramTime)
        return QVariant(typed);
    bool ok = false;
    // Surrounding spaces are allowed, so " 3 " gives 3, while "3.5" or an empty text fails and
    // shows the conversion error.
    const int months = typed.trimmed().toInt(&ok);
    if (!ok) {
        Dialogs::message(ConversionErrorText(typed));
        return std::nullopt;
    }
    return QVariant(months);
}

// Stores the value into the row being added or edited; any refusal leaves the row out of edit state and
// the table as it was.
bool storeItem(TTable* t, ProgramCatalog::Item item, const QString& typed)
{
    const std::optional<QVariant> value = itemValue(item, typed);
    if (!value) {
        // Cancelling here drops the appended code or the started edit, so no half-made row stays
        // in the table.
        t->cancel();
        return false;
    }
    try {
        t->field(ProgramCatalog::text(item).valueField).setValue(*value);
        t->post();
    } catch (...) {
        // The row leaves edit state before the engine error goes on to the caller.
        t->cancel();
        throw;
    }
    return true;
}

} // namespace

const ProgramCatalog::ItemText& ProgramCatalog::text(Item item)
{
    return kTexts[int(item)];
}

TTable* ProgramCatalog::table(TDm& dm, Item item)
{
    switch (item) {
    case Item::Gubun:
        return dm.DbGubun;
    case Item::Daesang:
        return dm.DbDaesang;
    case Item::ProgramTime:
        return dm.DbProgramTime;
    case Item::Week:
        return dm.DbWeek;
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

TDataSource* ProgramCatalog::source(TDm& dm, Item item)
{
    switch (item) {
    case Item::Gubun:
        return dm.DsGubun;
    case Item::Daesang:
        return dm.DsDaesang;
    case Item::ProgramTime:
        return dm.DsProgramtime;
    case Item::Week:
        return dm.DsWeek;
    }
    return nullptr;
}

bool ProgramCatalog::addItem(TDm& dm, Item item)
{
    TTable* t = table(dm, item);
    const ItemText& tx = text(item);
    // Item codes follow the last entered code, where appendProgram uses the highest instead. A
    // code that cannot be computed is refused before any row is appended.
    const CatalogCode::Next next = CatalogCode::next(*t, tx.codeField, CatalogCode::Last::Entered);
    if (!next.ok()) {
        Dialogs::message(next.error);
        return false;
    }
    t->append();
    t->field(tx.codeField).setAsString(next.code);
    const std::optional<QString> typed = Dialogs::input(tx.addTitle, tx.addPrompt);
    if (!typed) {
        t->cancel();
        return false;
    }
    return storeItem(t, item, *typed);
}

bool ProgramCatalog::editItem(TDm& dm, Item item)
{
    TTable* t = table(dm, item);
    // An empty table has nothing to edit; the check comes before edit() so no edit state is
    // started.
    if (t->isEmpty())
        return false;
    const ItemText& tx = text(item);
    t->edit();
    const std::optional<QString> typed =
        Dialogs::input(tx.editTitle, tx.editPrompt, t->field(tx.valueField).asString());
    if (!typed) {
        t->cancel();
        return false;
    }
    return storeItem(t, item, *typed);
}

bool ProgramCatalog::deleteItem(TDm& dm, Item item)
{
    TTable* t = table(dm, item);
    if (t->isEmpty())
        return false;
    if (!Dialogs::confirmDeletion(text(item).deleteQuestion))
        return false;
    t->remove();
    return true;
}

bool ProgramCatalog::appendProgram(TDm& dm)
{
    TTable* programs = dm.DbProgram;
    const CatalogCode::Next next = CatalogCode::next(*programs, u"ProgramCode"_s, CatalogCode::Last::Highest);
    if (!next.ok()) {
        Dialogs::message(next.error);
        return false;
    }
    programs->append();
    programs->field(u"ProgramCode"_s).setAsString(next.code);
    programs->field(u"Pay"_s).setAsFloat(0);
    // The row stays in insert state; the input screen posts or cancels it.
    return true;
}

bool ProgramCatalog::deleteProgram(TDm& dm)
{
    TTable* programs = dm.DbProgram;
    if (programs->isEmpty())
        return false;
    if (!Dialogs::confirmDeletion(u"선태된 프로그램이 삭제 됩니다.\r\r 삭제할까요?"_s))
        return false;
    programs->remove();
    return true;
}

void ProgramCatalog::chooseItem(TDm& dm, Item item)
{
    TTable* items = table(dm, item);
    if (items->isEmpty())
        return;
    const ItemText& tx = text(item);
    TTable* programs = dm.DbProgram;
    // The code and the value are copied, not referenced, so the program row keeps them when the
    // item changes later. The program row is expected to be in edit or insert state.
    programs->field(tx.codeField).setValue(items->field(tx.codeField).value());
    programs->field(tx.valueField).setValue(items->field(tx.valueField).value());
}

QStringList ProgramCatalog::listedFields()
{
    return {u"ProgramName"_s, u"Pay"_s, u"Daesang"_s, u"Gubun"_s, u"Week"_s, u"ProgramTime"_s};
}

/*
 * Lists the goods catalogue from Dm->DsSangMast and edits it in DbSangMast.
 * ListCommands::catalogueFace builds the grid and its buttons, and the same actions are also bound
 * to its keys. Add appends a row coded on SangCode, then opens TFrmSangpumInput over that row.
 * Edit opens the same screen on the current row. Delete asks before removing the current row.
 * Search asks for a name and moves to the nearest match on the name index. A plain Space on the
 * grid also starts the search.
 */
#include "TFrmSangPum.h"

#include "Dialogs.h"
#include "Dm.h"
#include "ListCommands.h"
#include "SaleCatalogue.h"
#include "TFrmSangpumInput.h"

#include <QKeyEvent>
#include <QTableView>

using namespace Qt::StringLiterals;

TFrmSangPum::TFrmSangPum(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"상품등록"_s);
    resize(520, 420);
    m_grid = ListCommands::catalogueFace(this, Dm->DsSangMast,
                                         {{{}, u"추가"_s, {}, [this] { btnAddClick(); }},
                                          {{}, u"수정"_s, {}, [this] { btnEditClick(); }},
                                          {{}, u"삭제"_s, {}, [this] { btnDeleteClick(); }},
                                          {{}, u"검색"_s, {}, [this] { btnSearchClick(); }},
                                          {{}, u"닫기"_s, {}, [this] { reject(); }}},
                                         {.add = [this] { btnAddClick(); },
                                          .edit = [this] { btnEditClick(); },
                                          .remove = [this] { btnDeleteClick(); },
                                          .close = [this] { reject(); }});
    // The filter lets this dialog see the grid's keys before the grid acts on them.
    m_grid->installEventFilter(this);
}

bool TFrmSangPum::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only an unmodified Space searches; Shift+Space and other combinations reach the grid.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            btnSearchClick();
            // Returning true eats the key, so the grid does not also handle the Space.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmSangPum::btnAddClick()
{
    ListCommands::add([] { return SaleCatalogue::appendNew(*Dm->DbSangMast, u"SangCode"_s); },
                      [this] { openInput(); });
}

void TFrmSangPum::btnEditClick()
{
    ListCommands::edit(*Dm->DbSangMast, [this] { openInput(); });
}

void TFrmSangPum::openInput()
{
    TFrmSangpumInput input(this);
    input.exec();
}

void TFrmSangPum::btnDeleteClick()
{
    // On an empty table nothing is asked and nothing is removed.
    if (Dm->DbSangMast->isEmpty())
        return;
    if (!Dialogs::confirmDeletion(u"상품을 삭제하시겠습니까?"_s))
        return;
    ListCommands::run([] { Dm->DbSangMast->remove(); });
}

void TFrmSangPum::btnSearchClick()
{
    const auto name = Dialogs::input(u"상품찾기"_s, u"상품명을 입력하세요"_s);
    // When the input dialog gives back no name, nothing is searched.
    if (!name)
        return;
    ListCommands::run([&] {
        // The index is switched to ISangPumName so findNearest matches on the name. The switch is
        // not undone afterwards, so the grid keeps that order.
        Dm->DbSangMast->setIndexName(u"ISangPumName"_s);
        Dm->DbSangMast->findNearest({*name});
    });
}

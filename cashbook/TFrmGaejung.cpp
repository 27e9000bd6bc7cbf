/*
 * Shows the chart of accounts held in the data module's DbGaejung table in a grid, with add, edit,
 * delete and close reached both through buttons and through the list keys. Adding puts a new row
 * in append with the next code and 지출 as its kind, then opens the input screen on that row;
 * editing opens the same screen on the current row through ListCommands::edit. The input screen
 * writes straight into the shared table component, and openInput calls cancel after it closes.
 */
#include "TFrmGaejung.h"

#include "CashBook.h"
#include "Dialogs.h"
#include "Dm.h"
#include "KeyNavigator.h"
#include "ListCommands.h"
#include "TDataGridModel.h"
#include "TFrmGaejungInput.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// m_codes is the data module's own table, not a copy, so the grid and the input screen see the
// same cursor and the same pending append or edit.
TFrmGaejung::TFrmGaejung(QWidget* parent) : QDialog(parent), m_codes(Dm->DbGaejung)
{
    setWindowTitle(u"계정"_s);
    resize(480, 420);
    // The table is opened only when it is not already active, so a table another screen holds open
    // is reused as it stands.
    if (!m_codes->active())
        m_codes->open();
    m_codes->setIndexName(u"iGaejungCode"_s);
    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableView;
    m_grid->setObjectName(u"grid"_s);
    auto* model = new TDataGridModel(Dm->DsGaejung, this);
    model->bindView(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ListCommands::addButtons(buttons, this,
                             {{{}, u"추가"_s, {}, [this] { btnAddClick(); }},
                              {{}, u"수정"_s, {}, [this] { btnEditClick(); }},
                              {{}, u"삭제"_s, {}, [this] { btnDeleteClick(); }},
                              {{}, u"닫기"_s, {}, [this] { reject(); }}});
    layout->addLayout(buttons);
    KeyNavigator::installList(m_grid, {.add = [this] { btnAddClick(); },
                                       .edit = [this] { btnEditClick(); },
                                       .remove = [this] { btnDeleteClick(); },
                                       .close = [this] { reject(); }});
    m_grid->setFocus();
}

void TFrmGaejung::btnAddClick()
{
    ListCommands::add(
        [this] {
            // The next code is worked out from the table before append puts it into insert mode on
            // a blank row.
            const QString code = CashBook::nextCode(*m_codes);
            m_codes->append();
            m_codes->field(u"GaejungCode"_s).setAsString(code);
            // New accounts start as expense; the input screen's combo box picks this text up as
            // its current item.
            m_codes->field(u"InorOut"_s).setAsString(u"지출"_s);
            return true;
        },
        [this] { openInput(); });
}

void TFrmGaejung::btnEditClick()
{
    ListCommands::edit(*m_codes, [this] { openInput(); });
}

void TFrmGaejung::openInput()
{
    TFrmGaejungInput input(*m_codes, this);
    runSubScreen(input);
    // cancel runs however the input screen closed: after 확인 it follows the post, and after 취소 it
    // ends the append or edit still pending on the row.
    m_codes->cancel();
}

void TFrmGaejung::btnDeleteClick()
{
    // An empty table has no current row, so this returns before the confirmation is asked.
    if (m_codes->isEmpty())
        return;
    if (!Dialogs::confirmDeletion(u"계정코드를 삭제하시겠습니까?"_s))
        return;
    ListCommands::run([this] { m_codes->remove(); });
}

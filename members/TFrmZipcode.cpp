/*
 * Lists the rows of the Zipcode table in a grid and lets the operator add, edit, delete and search
 * them. The dialog owns a TTable, opened in the constructor and closed in the destructor, which
 * the grid reads through a TDataGridModel. The buttons, the KeyNavigator keys and Space on the
 * grid all call the same btn methods. Add and edit hand the table's current row to
 * TFrmZipcodeInput, which posts or cancels it.
 */
#include "TFrmZipcode.h"

#include "Dialogs.h"
#include "Dm.h"
#include "KeyNavigator.h"
#include "ListCommands.h"
#include "TDataGridModel.h"
#include "TFrmZipcodeInput.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmZipcode::TFrmZipcode(QWidget* parent)
    : QDialog(parent), m_table(new TTable(Dm->Database, u"Zipcode"_s, this))
{
    setWindowTitle(u"우편번호 "_s);
    resize(760, 480);
    m_table->open();

    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    ListCommands::addButtons(buttons, this,
                             {{{}, u"추가"_s, {}, [this] { btnAddClick(); }},
                              {{}, u"수정"_s, {}, [this] { btnEditClick(); }},
                              {{}, u"삭제"_s, {}, [this] { btnDeleteClick(); }},
                              {{}, u"닫기"_s, {}, [this] { reject(); }},
                              {{}, u"검색"_s, {}, [this] { btnSearchClick(); }}});
    buttons->addStretch();
    layout->addLayout(buttons);

    m_grid = new QTableView;
    m_grid->setObjectName(u"grid"_s);
    layout->addWidget(m_grid, 1);
    auto* model = new TDataGridModel(new TDataSource(m_table, this), this);
    model->bindView(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    KeyNavigator::installList(m_grid, {.add = [this] { btnAddClick(); },
                                       .edit = [this] { btnEditClick(); },
                                       .remove = [this] { btnDeleteClick(); },
                                       .close = [this] { reject(); }});
    // Installed after KeyNavigator, so Qt offers the grid's key presses to this filter before any
    // filter installed earlier on the grid.
    m_grid->installEventFilter(this);
    m_grid->setFocus();
}

TFrmZipcode::~TFrmZipcode()
{
    m_table->close();
}

bool TFrmZipcode::eventFilter(QObject* watched, QEvent* event)
{
    // Only an unmodified Space on the grid starts a search and is consumed; every other event goes
    // on to the default handling.
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        btnSearchClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmZipcode::btnAddClick()
{
    ListCommands::add(
        [this] {
            m_table->append();
            return true;
        },
        [this] { openInput(); });
}

void TFrmZipcode::btnEditClick()
{
    ListCommands::edit(*m_table, [this] { openInput(); });
}

void TFrmZipcode::openInput()
{
    // The input screen works on whatever row the table is on, which after btnAddClick is the
    // appended one.
    TFrmZipcodeInput input(*m_table, this);
    input.exec();
}

void TFrmZipcode::btnDeleteClick()
{
    // With no rows there is nothing to delete, so no confirmation is asked.
    if (m_table->recordCount() == 0)
        return;
    if (!Dialogs::confirmDeletion(u"선택된 우편번호가 삭제됩니다.\r\r우편번호를 삭제할까요?"_s, {},
                                  Dialogs::Kind::Warning))
        return;
    ListCommands::run([this] { m_table->remove(); });
}

void TFrmZipcode::btnSearchClick()
{
    const auto place = Dialogs::input(u"우편번호 찾기"_s, u"읍면동을 입력하세요"_s);
    // When the prompt gives no value, the table stays where it is.
    if (!place)
        return;
    ListCommands::run([&] {
        // Switching to the Idong index first makes findNearest compare the entered text with that
        // index's key.
        m_table->setIndexName(u"Idong"_s);
        m_table->findNearest({*place});
    });
}

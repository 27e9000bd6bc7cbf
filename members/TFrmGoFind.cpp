/*
 * Looks up a member by one of four conditions and, on success, leaves the shared member table
 * Dm->DbGomast positioned on that member before accepting. A number search goes straight to that
 * table through the IGono index. The other conditions fill the dialog's own query, which the grid
 * shows, and choosing a row then locates its Gono in the member table the same way. The condition
 * is restored from MemberSearch when the dialog opens and saved back in done(), whichever way it
 * closes.
 */
#include "TFrmGoFind.h"

#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "InputMode.h"
#include "KeyNavigator.h"
#include "MemberNumber.h"
#include "MemberSearch.h"
#include "TDataGridModel.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The result query is parented to the dialog and feeds the grid through a TDataSource.
TFrmGoFind::TFrmGoFind(QWidget* parent) : QDialog(parent), m_result(new TQuery(Dm->Database, this))
{
    setWindowTitle(u"고객찾기"_s);
    resize(560, 420);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_edFind = new QLineEdit;
    m_edFind->setObjectName(u"edFind"_s);
    setKoreanInput(m_edFind, true);
    top->addWidget(m_edFind, 1);
    auto* btnSearch = new QPushButton(u"검색"_s);
    auto* btnSelect = new QPushButton(u"선택"_s);
    auto* btnClose = new QPushButton(u"닫기"_s);
    // No button becomes the default, so Enter in the find field reaches eventFilter instead of
    // pressing a button.
    for (QPushButton* b : {btnSearch, btnSelect, btnClose}) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    layout->addLayout(top);

    auto* box = new QGroupBox(u"찾는 조건"_s);
    auto* row = new QHBoxLayout(box);
    m_conditions = new QButtonGroup(this);
    // Each radio's id is its index here, and condition() casts that id straight to
    // MemberSearch::Condition, so this order decides which search each button runs.
    const QStringList names{u"자택전화"_s, u"이동전화"_s, u"성명"_s, u"고객번호"_s};
    for (int i = 0; i < names.size(); ++i) {
        auto* radio = new QRadioButton(names[i]);
        m_conditions->addButton(radio, i);
        row->addWidget(radio);
    }
    layout->addWidget(box);

    m_grid = new QTableView;
    m_grid->setObjectName(u"grid"_s);
    layout->addWidget(m_grid, 1);
    auto* model = new TDataGridModel(new TDataSource(m_result, this), this);
    model->bindView(m_grid);

    connect(btnSearch, &QPushButton::clicked, this, &TFrmGoFind::btnSearchClick);
    connect(btnSelect, &QPushButton::clicked, this, &TFrmGoFind::btnSelectClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_conditions, &QButtonGroup::idClicked, this, [this] { m_edFind->setFocus(); });
    connect(m_grid, &QTableView::doubleClicked, this, &TFrmGoFind::btnSelectClick);
    // KeyNavigator's edit action selects the current row and its close action rejects, the same as
    // the buttons.
    KeyNavigator::installList(
        m_grid,
        {.add = {}, .edit = [this] { btnSelectClick(); }, .remove = {}, .close = [this] { reject(); }});
    m_edFind->installEventFilter(this);

    setCondition(MemberSearch::savedCondition());
    m_edFind->setFocus();
}

TFrmGoFind::~TFrmGoFind() = default;

int TFrmGoFind::condition() const
{
    // checkedId() is -1 when no button is checked, for instance after setCondition() got an
    // unknown id, and that falls back to condition 0.
    return std::max(0, m_conditions->checkedId());
}

void TFrmGoFind::setCondition(int condition)
{
    // An id with no button checks nothing and leaves the previous choice as it was.
    if (QAbstractButton* b = m_conditions->button(condition))
        b->setChecked(true);
}

bool TFrmGoFind::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edFind && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter searches and then empties the field for the next entry; the event is consumed so
        // it goes no further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnSearchClick();
            m_edFind->clear();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmGoFind::btnSearchClick()
{
    const QString text = MemberSearch::cleaned(m_edFind->text());
    // Text that cleans down to nothing runs no search and leaves the grid as it was.
    if (text.isEmpty())
        return;
    const auto c = MemberSearch::Condition(condition());
    try {
        if (c == MemberSearch::Number) {
            // A number that cannot be read from the typed text stops here with a message; a number
            // that is found accepts at once, without using the grid.
            const auto number = MemberNumber::fromTyped(text, MemberNumber::readEnd(*Dm));
            if (!number) {
                Dialogs::message(MemberSearch::WrongNumber);
                return;
            }
            TTable& members = *Dm->DbGomast;
            members.setIndexName(u"IGono"_s);
            if (members.findKey({*number}))
                accept();
            else
                Dialogs::message(MemberSearch::NoSuchNumber);
            return;
        }
        MemberSearch::openContaining(*m_result, c, text);
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    // Widths in characters, as the columns are read.
    const int ch = fontMetrics().averageCharWidth();
    const int widths[] = {8, 10, 15, 15};
    // Each width is the character count times the average character width plus 12 px; with a 7 px
    // average, a 15-character column comes to 15*7+12 = 117 px.
    for (int i = 0; i < 4; ++i)
        m_grid->horizontalHeader()->resizeSection(i, widths[i] * ch + 12);
    // Focus moves to the grid only when there are rows, so after an empty result typing stays in
    // the find field.
    if (m_result->recordCount() > 0)
        m_grid->setFocus();
}

void TFrmGoFind::btnSelectClick()
{
    // With no open result or no rows there is nothing to select, and the dialog stays open.
    if (!m_result->active() || m_result->recordCount() == 0)
        return;
    const QString gono = m_result->field(u"Gono"_s).asString();
    try {
        TTable& members = *Dm->DbGomast;
        members.setIndexName(u"IGono"_s);
        // A Gono no longer found in the member table leaves the dialog open.
        if (!members.findKey({gono}))
            return;
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    accept();
}

void TFrmGoFind::done(int result)
{
    // Runs for accept and reject alike, so the query is closed and the condition saved on every
    // way out.
    m_result->close();
    MemberSearch::saveCondition(MemberSearch::Condition(condition()));
    QDialog::done(result);
}

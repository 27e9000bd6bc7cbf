#include "TFrmZipcode.h"

#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "KeyNavigator.h"
#include "TDataGridModel.h"
#include "TFrmZipcodeInput.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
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
    const QList<std::pair<QString, void (TFrmZipcode::*)()>> commands{
        {u"추가"_s, &TFrmZipcode::btnAddClick},
        {u"수정"_s, &TFrmZipcode::btnEditClick},
        {u"삭제"_s, &TFrmZipcode::btnDeleteClick},
        {u"닫기"_s, nullptr},
        {u"검색"_s, &TFrmZipcode::btnSearchClick}};
    for (const auto& [caption, handler] : commands) {
        auto* b = new QPushButton(caption);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
        if (handler)
            connect(b, &QPushButton::clicked, this, handler);
        else
            connect(b, &QPushButton::clicked, this, &QDialog::reject);
    }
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
    m_grid->installEventFilter(this);
    m_grid->setFocus();
}

TFrmZipcode::~TFrmZipcode()
{
    m_table->close();
}

bool TFrmZipcode::eventFilter(QObject* watched, QEvent* event)
{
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
    try {
        m_table->append();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    TFrmZipcodeInput input(*m_table, this);
    input.exec();
}

void TFrmZipcode::btnEditClick()
{
    if (m_table->recordCount() == 0)
        return;
    try {
        m_table->edit();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    TFrmZipcodeInput input(*m_table, this);
    input.exec();
}

void TFrmZipcode::btnDeleteClick()
{
    if (m_table->recordCount() == 0)
        return;
    if (!Dialogs::confirm(Dialogs::Kind::Warning,
                          u"선택된 우편번호가 삭제됩니다.\r\r우편번호를 삭제할까요?"_s))
        return;
    try {
        m_table->remove();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
    }
}

void TFrmZipcode::btnSearchClick()
{
    const auto place = Dialogs::input(u"우편번호 찾기"_s, u"읍면동을 입력하세요"_s);
    if (!place)
        return;
    try {
        m_table->setIndexName(u"Idong"_s);
        m_table->findNearest({*place});
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
    }
}

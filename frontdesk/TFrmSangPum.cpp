#include "TFrmSangPum.h"

#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "KeyNavigator.h"
#include "SaleCatalogue.h"
#include "TDataGridModel.h"
#include "TFrmSangpumInput.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmSangPum::TFrmSangPum(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"상품등록"_s);
    resize(520, 420);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    const QList<std::pair<QString, void (TFrmSangPum::*)()>> commands{
        {u"추가"_s, &TFrmSangPum::btnAddClick},
        {u"수정"_s, &TFrmSangPum::btnEditClick},
        {u"삭제"_s, &TFrmSangPum::btnDeleteClick},
        {u"검색"_s, &TFrmSangPum::btnSearchClick},
        {u"닫기"_s, nullptr}};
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
    auto* model = new TDataGridModel(Dm->DsSangMast, this);
    model->bindView(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    KeyNavigator::installList(m_grid, {.add = [this] { btnAddClick(); },
                                       .edit = [this] { btnEditClick(); },
                                       .remove = [this] { btnDeleteClick(); },
                                       .close = [this] { reject(); }});
    m_grid->installEventFilter(this);
    m_grid->setFocus();
}

bool TFrmSangPum::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            btnSearchClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmSangPum::btnAddClick()
{
    try {
        if (!SaleCatalogue::appendNew(*Dm->DbSangMast, u"SangCode"_s))
            return;
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    TFrmSangpumInput input(this);
    input.exec();
}

void TFrmSangPum::btnEditClick()
{
    if (Dm->DbSangMast->isEmpty())
        return;
    try {
        Dm->DbSangMast->edit();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    TFrmSangpumInput input(this);
    input.exec();
}

void TFrmSangPum::btnDeleteClick()
{
    if (Dm->DbSangMast->isEmpty())
        return;
    if (!Dialogs::confirm(Dialogs::Kind::Question, u"상품을 삭제하시겠습니까?"_s))
        return;
    try {
        Dm->DbSangMast->remove();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
    }
}

void TFrmSangPum::btnSearchClick()
{
    const auto name = Dialogs::input(u"상품찾기"_s, u"상품명을 입력하세요"_s);
    if (!name)
        return;
    try {
        Dm->DbSangMast->setIndexName(u"ISangPumName"_s);
        Dm->DbSangMast->findNearest({*name});
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
    }
}

#include "TFrmGaejung.h"

#include "CashBook.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "KeyNavigator.h"
#include "TDataGridModel.h"
#include "TFrmGaejungInput.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmGaejung::TFrmGaejung(QWidget* parent) : QDialog(parent), m_codes(Dm->DbGaejung)
{
    setWindowTitle(u"계정"_s);
    resize(480, 420);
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
    const QList<std::pair<QString, void (TFrmGaejung::*)()>> commands{
        {u"추가"_s, &TFrmGaejung::btnAddClick},
        {u"수정"_s, &TFrmGaejung::btnEditClick},
        {u"삭제"_s, &TFrmGaejung::btnDeleteClick},
        {u"닫기"_s, nullptr}};
    buttons->addStretch();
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
    layout->addLayout(buttons);
    KeyNavigator::installList(m_grid, {.add = [this] { btnAddClick(); },
                                       .edit = [this] { btnEditClick(); },
                                       .remove = [this] { btnDeleteClick(); },
                                       .close = [this] { reject(); }});
    m_grid->setFocus();
}

void TFrmGaejung::btnAddClick()
{
    try {
        const QString code = CashBook::nextCode(*m_codes);
        m_codes->append();
        m_codes->field(u"GaejungCode"_s).setAsString(code);
        m_codes->field(u"InorOut"_s).setAsString(u"지출"_s);
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    TFrmGaejungInput input(*m_codes, this);
    runSubScreen(input);
    m_codes->cancel();
}

void TFrmGaejung::btnEditClick()
{
    if (m_codes->isEmpty())
        return;
    try {
        m_codes->edit();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    TFrmGaejungInput input(*m_codes, this);
    runSubScreen(input);
    m_codes->cancel();
}

void TFrmGaejung::btnDeleteClick()
{
    if (m_codes->isEmpty())
        return;
    if (!Dialogs::confirm(Dialogs::Kind::Question, u"계정코드를 삭제하시겠습니까?"_s))
        return;
    try {
        m_codes->remove();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
    }
}

/*
 * Dialog choosing a period and a program. The two date boxes are preset to the current month, and
 * a grid over the data module's program data set shows only the code, name and pay columns. The
 * chosen program is not kept in the dialog. programCode() and programName() read the current
 * record of Dm->DbProgram when called, so their answers change with anything else that moves that
 * table's current row.
 */
#include "TFrmSelectDateProgram.h"

#include "Clock.h"
#include "DateEdit.h"
#include "Dm.h"
#include "Helpers.h"
#include "InputButtons.h"
#include "KeyNavigator.h"
#include "TDataGridModel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmSelectDateProgram::TFrmSelectDateProgram(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"프로그램 등록 고객 현황 "_s);
    const QDate today = Clock::today();
    const QDate first(today.year(), today.month(), 1);
    m_edStart = new TDateEdit(this);
    m_edStart->setObjectName(u"edStart"_s);
    m_edStart->setText(DateText(first));
    m_edEnd = new TDateEdit(this);
    m_edEnd->setObjectName(u"edEnd"_s);
    // Next month's first day minus one gives the month's last day: 31 for a 31-day month, 28 or 29
    // for February.
    m_edEnd->setText(DateText(first.addMonths(1).addDays(-1)));

    auto* period = new QGroupBox(u"기간 설정"_s, this);
    auto* form = new QFormLayout(period);
    form->addRow(u"시작"_s, m_edStart);
    form->addRow(u"종료"_s, m_edEnd);

    auto* programs = new QGroupBox(u"프로그램 선택"_s, this);
    m_grid = new QTableView(programs);
    m_grid->setObjectName(u"gridProgram"_s);
    auto* model = new TDataGridModel(Dm->DsProgram, m_grid);
    model->bindView(m_grid);
    const QStringList shown{u"ProgramCode"_s, u"ProgramName"_s, u"Pay"_s};
    // Columns are matched by the field behind each one, not by position, and the match ignores
    // case. A table with more fields, or fields in another order, still shows just these three.
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString name = Dm->DbProgram->fieldDef(model->fieldIndexOfColumn(c)).name;
        m_grid->setColumnHidden(c, !shown.contains(name, Qt::CaseInsensitive));
    }
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->resizeColumnsToContents();
    auto* list = new QVBoxLayout(programs);
    list->addWidget(m_grid);

    const TInputButtons buttons;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(period);
    // Stretch factor 1 gives the program grid all extra height when the dialog grows.
    layout->addWidget(programs, 1);
    layout->addLayout(buttons.row);
    resize(480, 460);

    // The period is checked however the choice is confirmed.
    const auto confirm = [this] {
        if (TDateEdit::checkFields(this))
            accept();
    };
    connect(buttons.ok, &QPushButton::clicked, this, confirm);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Double-clicking a row confirms at once, under the same period check as the OK button.
    connect(m_grid, &QTableView::doubleClicked, this, confirm);
    KeyNavigator::install(this, KeyNavigator::EnterMovesNext);
    m_edStart->setFocus();
}

QString TFrmSelectDateProgram::startText() const
{
    return m_edStart->text();
}

QString TFrmSelectDateProgram::endText() const
{
    return m_edEnd->text();
}

QString TFrmSelectDateProgram::programCode() const
{
    TTable& t = *Dm->DbProgram;
    // A negative recNo() is taken as no current row and gives an empty string instead of reading
    // the field.
    return t.recNo() < 0 ? QString() : t.field(u"ProgramCode"_s).asString();
}

QString TFrmSelectDateProgram::programName() const
{
    TTable& t = *Dm->DbProgram;
    return t.recNo() < 0 ? QString() : t.field(u"ProgramName"_s).asString();
}

/*
 * Builds the registration dialog over the current row of Dm->DbRegistry, fills every field from
 * that row, and leaves the storing to ProgramRegistration::confirm. Enter on the program or
 * trainer field opens a choice list; ProgramRegistration writes the pick into the row, and the
 * dialog then reads the affected fields back from it. Enter on the start date derives the end
 * date, and Enter on the paid amount derives the balance. The Outpay and MiPay values read at
 * construction are kept in m_old and passed to confirm together with the typed values.
 */
#include "TFrmProRegistry.h"

#include "AmountEdit.h"
#include "DateEdit.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"
#include "InputButtons.h"
#include "InputMode.h"
#include "KeyNavigator.h"
#include "ProgramCatalog.h"
#include "TFrmChoiceList.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Lays out two widgets on one row with no margins and an optional label between them. The trailing
// stretch keeps the pair at its natural width instead of letting it spread across the grid column.
QWidget* pair(QWidget* a, QWidget* b, const QString& between = {})
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a);
    if (!between.isEmpty())
        l->addWidget(new QLabel(between));
    l->addWidget(b);
    l->addStretch();
    return w;
}

// The 99:99 mask takes only digits around a fixed colon, so a time is typed as four digits, for
// example 0930 for 09:30.
QLineEdit* timeField(const QString& name)
{
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setInputMask(u"99:99"_s);
    e->setFixedWidth(64);
    return e;
}

} // namespace

TFrmProRegistry::TFrmProRegistry(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"프로그램 등록"_s);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Adds one captioned row: the caption goes in column 0, the field in column 1 (the stretching
    // column) and an optional hint in column 2. Because row advances on each call, the order of
    // the add calls is the order on screen.
    const auto add = [&](const QString& caption, QWidget* field, QWidget* hint = nullptr) {
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(field, row, 1);
        if (hint)
            grid->addWidget(hint, row, 2);
        ++row;
    };

    edGono = new QLineEdit;
    edGono->setObjectName(u"Gono"_s);
    edName = new QLineEdit;
    edName->setObjectName(u"Name"_s);
    // Member number and name are for display only; read-only plus NoFocus also keeps them out of
    // the Tab order.
    for (QLineEdit* e : {edGono, edName}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    add(u"회원번호"_s, pair(edGono, edName));
    dtGDate = new TDateEdit;
    dtGDate->setObjectName(u"GDate"_s);
    add(u"등 록 일"_s, dtGDate);
    edProgramName = new QLineEdit;
    edProgramName->setObjectName(u"ProgramName"_s);
    edProgramName->setReadOnly(true);
    edProgramName->setMinimumWidth(200);
    add(u"프로그램"_s, edProgramName,
        new QLabel(u"<-- 공백상태에서 엔터하면\r\n      프로그램을 선택할 수 있습니다."_s));
    edDamdangName = new QLineEdit;
    edDamdangName->setObjectName(u"DamdangName"_s);
    edDamdangName->setMaxLength(20);
    setKoreanInput(edDamdangName, true);
    add(u"트레이너"_s, edDamdangName,
        new QLabel(u"<-- 공백상태에서 엔터하면\r\n      담당 트레이너를 선택할 수 있습니다."_s));
    dtStart = new TDateEdit;
    dtStart->setObjectName(u"StartDate"_s);
    dtEnd = new TDateEdit;
    dtEnd->setObjectName(u"EndDate"_s);
    for (TDateEdit* d : {dtStart, dtEnd})
        d->setMinimumWidth(120); // a blank date still shows room for one
    add(u"유효기간"_s, pair(dtStart, dtEnd, u"~"_s));
    edStartTime = timeField(u"StartTime"_s);
    edEndTime = timeField(u"EndTime"_s);
    add(u"이용시간"_s, pair(edStartTime, edEndTime, u"~"_s));
    edOutpay = new TAmountEdit;
    edOutpay->setObjectName(u"Outpay"_s);
    add(u"금액"_s, edOutpay);
    cbPayGubun = new QComboBox;
    cbPayGubun->setObjectName(u"PayGubun"_s);
    cbPayGubun->addItems({u"현금"_s, u"신용카드"_s});
    edInPay = new TAmountEdit;
    edInPay->setObjectName(u"InPay"_s);
    add(u"입금액"_s, pair(cbPayGubun, edInPay));
    edMiPay = new TAmountEdit;
    edMiPay->setObjectName(u"MiPay"_s);
    add(u"잔금"_s, edMiPay);
    layout->addLayout(grid);

    const TInputButtons buttons(TInputButtons::Keys::FieldsOnly);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    layout->addLayout(buttons.row);

    connect(btnOk, &QPushButton::clicked, this, &TFrmProRegistry::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmProRegistry::btnCancelClick);
    // Installs the input-screen keys on the dialog, routed to the same handlers as the buttons, so
    // keys and buttons apply or cancel alike.
    KeyNavigator::install(
        this, KeyNavigator::InputScreen, [this] { btnOkClick(); }, [this] { btnCancelClick(); });
    // The program and trainer callbacks return their own outcome; the start-date and paid-amount
    // callbacks always return true after deriving their value.
    KeyNavigator::setChoiceList(edProgramName, [this] { return edProgramEnter(); });
    KeyNavigator::setChoiceList(edDamdangName, [this] { return edDamdangEnter(); });
    KeyNavigator::setChoiceList(dtStart, [this] {
        dtStartEnter();
        return true;
    });
    KeyNavigator::setChoiceList(edInPay, [this] {
        edInPayEnter();
        return true;
    });
    // A start picked from the calendar sets the end as Enter does.
    connect(dtStart->calendarWidget(), &QCalendarWidget::clicked, this, &TFrmProRegistry::dtStartEnter);
    // Both clicked and activated are connected, so a single click and a confirmed pick both
    // recompute the end date.
    connect(dtStart->calendarWidget(), &QCalendarWidget::activated, this, &TFrmProRegistry::dtStartEnter);

    // Every widget is filled from the row as it stands, which is already in insert or edit state.
    TTable* reg = Dm->DbRegistry;
    edGono->setText(reg->field(u"Gono"_s).asString());
    edName->setText(reg->field(u"Name"_s).asString());
    dtGDate->setText(reg->field(u"GDate"_s).asString());
    edProgramName->setText(reg->field(u"ProgramName"_s).asString());
    edDamdangName->setText(reg->field(u"DamdangName"_s).asString());
    dtStart->setText(reg->field(u"StartDate"_s).asString());
    dtEnd->setText(reg->field(u"EndDate"_s).asString());
    edStartTime->setText(reg->field(u"StartTime"_s).asString());
    edEndTime->setText(reg->field(u"EndTime"_s).asString());
    // findText gives -1 when the stored payment kind is neither entry, including an empty one; the
    // first entry is then shown.
    const int kind = cbPayGubun->findText(reg->field(u"PayGubun"_s).asString());
    cbPayGubun->setCurrentIndex(kind >= 0 ? kind : 0);
    loadAmounts();
    // The amounts are taken from the row rather than from the widgets, so they hold the values
    // from before anything is changed on this screen.
    m_old = {reg->field(u"Outpay"_s).asFloat(), reg->field(u"MiPay"_s).asFloat()};
    dtGDate->setFocus();
}

// Fills the three amount widgets from the row; only the constructor calls it.
void TFrmProRegistry::loadAmounts()
{
    TTable* reg = Dm->DbRegistry;
    edOutpay->setValue(reg->field(u"Outpay"_s).asFloat());
    edInPay->setValue(reg->field(u"InPay"_s).asFloat());
    edMiPay->setValue(reg->field(u"MiPay"_s).asFloat());
}

// Returns false when no program is picked from the list. On a pick, chooseProgram copies it into
// the registration row, and an EngineError is shown and also gives false. Only ProgramName, Outpay
// and InPay are read back, so the balance field keeps its shown value until Enter on the paid
// amount.
bool TFrmProRegistry::edProgramEnter()
{
    if (!TFrmChoiceList::choose(Dm->DsProgram, edProgramName, ProgramCatalog::listedFields()))
        return false;
    try {
        ProgramRegistration::chooseProgram(*Dm);
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return false;
    }
    edProgramName->setText(Dm->DbRegistry->field(u"ProgramName"_s).asString());
    edOutpay->setValue(Dm->DbRegistry->field(u"Outpay"_s).asFloat());
    edInPay->setValue(Dm->DbRegistry->field(u"InPay"_s).asFloat());
    return true; // on to the trainer
}

bool TFrmProRegistry::edDamdangEnter()
{
    // A typed name stays as typed; only a blank field opens the list.
    if (!edDamdangName->text().trimmed().isEmpty())
        return true;
    // The trainer list uses the choice list's default columns; returning false leaves the field
    // blank.
    if (!TFrmChoiceList::choose(Dm->DsDamdang, edDamdangName))
        return false;
    try {
        ProgramRegistration::chooseTrainer(*Dm);
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return false;
    }
    // The name is read back from the row after chooseTrainer, not taken from the list's own write
    // into the field.
    edDamdangName->setText(Dm->DbRegistry->field(u"DamdangName"_s).asString());
    return true; // on to the start date
}

// Reads ProgramTime from the registration row as a month count and passes it, with the start date,
// to ProgramRegistration::endDate.
void TFrmProRegistry::dtStartEnter()
{
    const int months = Dm->DbRegistry->field(u"ProgramTime"_s).asInteger();
    // Without a program there are no months to count: the end stays as the operator has it.
    if (dtStart->isEmpty() || months <= 0)
        return;
    dtEnd->setText(DateText(ProgramRegistration::endDate(dtStart->date(), months)));
}

// Balance is amount minus paid, with no clamping: an amount of 150000 and a payment of 100000
// leave 50000, and overpaying gives a negative balance.
void TFrmProRegistry::edInPayEnter()
{
    edMiPay->setValue(edOutpay->value() - edInPay->value());
}

// The amounts are passed as the fields' text rather than their values, so all checking and
// conversion happen in confirm. The call runs through ApplyInput with the Stay mode chosen for
// engine errors.
void TFrmProRegistry::btnOkClick()
{
    const ProgramRegistration::Input input{
        .gDate = dtGDate->text(),
        .startDate = dtStart->text(),
        .endDate = dtEnd->text(),
        .startTime = edStartTime->text(),
        .endTime = edEndTime->text(),
        .outPay = edOutpay->text(),
        .inPay = edInPay->text(),
        .miPay = edMiPay->text(),
        .payGubun = cbPayGubun->currentText(),
        .damdangName = edDamdangName->text(),
    };
    ApplyInput(
        *this, [&] { return ProgramRegistration::confirm(*Dm, input, m_old); }, OnEngineError::Stay);
}

void TFrmProRegistry::btnCancelClick()
{
    reject();
}

// Every way of closing a QDialog ends here, so the row is cancelled after a confirmed apply as
// well as after cancel or Esc.
void TFrmProRegistry::done(int result)
{
    Dm->DbRegistry->cancel(); // a new row is not added, an edit is discarded; nothing once stored
    QDialog::done(result);
}
